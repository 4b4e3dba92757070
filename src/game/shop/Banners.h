#pragma once

#include "game/core/Localization.h"

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Image.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Verelta {

class PanginationBanner;
class ShopController;

/// One banner: its picture and what a tap on it does.
struct BannerModel {
    BannerModel(std::function<void()> onClick, std::shared_ptr<Engine::Sprite> sprite)
        : OnClick(std::move(onClick)), sprite(std::move(sprite)) {}

    std::function<void()> OnClick;
    std::shared_ptr<Engine::Sprite> sprite;
};

/// A banner on the shop's carousel; it uses the picture and the button of its own object.
class BannerView final : public Engine::Component {
public:
    void SetSprite(std::shared_ptr<Engine::Sprite> sprite);
    void SetAction(std::function<void()> action);

private:
    Engine::Connection clicked;
};

/// The carousel at the top of the shop: the one-time offer until it is bought, and the post on the
/// game's page, in pictures of the interface's language.
class Banners final : public Engine::Component, public IRelocalizable {
public:
    /// The banner the carousel rests on; nothing listens.
    Engine::Event<int> OnPreviewUpdated;
    Engine::Ref<PanginationBanner> pangination;
    Engine::Template bannerPrefab;
    Engine::Ref<Engine::Object> previewParent;
    Engine::Ref<Engine::Carousel> scrollSnap;

    /// The link of the post on the game's page.
    static std::string VkPostUrl();

    /// The banners' pictures, at the store's start; a banner whose flag or picture fails to load is
    /// left out.
    Engine::Task<> Initialize(ShopController& shop);
    /// Builds the banners the first time the shop opens.
    void Show();
    /// Loads the pictures of the new language; the old ones stay until they have come.
    void Relocalize() override;

    const std::vector<BannerModel>& Models() const { return bannerModels; }
    const std::vector<Engine::Ref<BannerView>>& Views() const { return views; }
    int CurrentPreviewId() const { return currentPreviewId; }

private:
    Engine::Task<std::vector<BannerModel>> Load();
    Engine::Task<std::shared_ptr<Engine::Sprite>> LoadAndGetSprite(int number);
    /// A banner's picture, or none (logged) when it cannot be loaded.
    Engine::Task<std::shared_ptr<Engine::Sprite>> TryLoadSprite(int number);
    Engine::Task<bool> IsOfferPurchased();
    Engine::Task<> Reload();
    void BuildViews();
    void ClearViews();
    void UpdateCurrentPreview(int index);

    int currentPreviewId = 0;
    std::vector<BannerModel> bannerModels;
    Engine::Ref<ShopController> controller;
    bool isSetUp = false;
    bool isLoaded = false;
    bool showAsked = false;
    int reloads = 0; // only the latest language's pictures are taken
    std::vector<Engine::Ref<BannerView>> views;
};

} // namespace Verelta
