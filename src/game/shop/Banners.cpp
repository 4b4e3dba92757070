/*
 * Loads the shop's banners for the interface language, builds their views and page dots, and
 * reloads them when the language changes. Loading and showing may come in either order: Initialize
 * and Show note their part in isLoaded and showAsked, and whichever comes second builds the views.
 * Once built, views and bannerModels share the same order and length, which Reload depends on. A
 * banner whose picture fails to load is left out, and the other can still appear.
 */
#include "game/shop/Banners.h"

#include "game/core/Configs.h"
#include "game/core/Settings.h"
#include "game/lobby/StorySelection.h"
#include "game/online/BackendController.h"
#include "game/online/Database.h"
#include "game/shop/ShopController.h"
#include "game/util/StringExtensions.h"
#include "game/util/Unicode.h"

#include "engine/assets/Assets.h"
#include "engine/base/SystemLanguage.h"
#include "engine/host/Application.h"

namespace Verelta {

namespace {

constexpr int OfferBanner = 1;
constexpr int PostBanner = 2;

/// The first two letters of the interface language's name: "en", "ru".
std::string LanguageCode() {
    std::string name(Engine::LanguageName(Settings::CurrentLanguage()));
    return Unicode::ToLower(name.substr(0, 2), Unicode::Culture::Invariant);
}

} // namespace

void BannerView::SetSprite(std::shared_ptr<Engine::Sprite> sprite) {
    if (auto* image = Get<Engine::Image>()) image->SetSprite(std::move(sprite));
}

void BannerView::SetAction(std::function<void()> action) {
    // The old connection goes first, so a view carries one action at most, and an empty action
    // leaves the button with none.
    clicked.Disconnect();
    auto* button = Get<Engine::Button>();
    if (button && action) clicked = button->onClick.Connect(*this, std::move(action));
}

std::string Banners::VkPostUrl() { return Configs::Instance()->buildSettings.postLink; }

Engine::Task<> Banners::Initialize(ShopController& shop) {
    controller = shop;
    bannerModels = co_await Load();
    isLoaded = true;
    if (showAsked) Show();
}

Engine::Task<bool> Banners::IsOfferPurchased() {
    // A purchase already known to the shop spares the cloud read; without a database the offer
    // counts as not bought.
    if (ShopController::IsMostProfitableProductPurchased()) co_return true;
    auto* backend = BackendController::Instance();
    auto* database = backend ? backend->GetDatabase() : nullptr;
    if (!database) co_return false;
    co_return co_await database->IsProfitablePurchased();
}

Engine::Task<std::vector<BannerModel>> Banners::Load() {
    bool offerShown = false;
    try {
        offerShown = !co_await IsOfferPurchased();
    } catch (const Engine::CancelledError&) {
        // Cancellation is passed on, so an ended load does not go on to build banners as it does
        // after a failed query.
        throw;
    } catch (const std::exception& error) {
        // Not knowing whether it was bought, the offer is better left out than sold twice.
        Engine::Log::Error("Whether the one-time offer was bought is not known, its banner is left out: {}",
                           error.what());
    }
    auto post = co_await TryLoadSprite(PostBanner);
    std::vector<BannerModel> models;
    // The offer goes in before the post, so with both loaded it is page 0 and the post page 1;
    // once it is bought, the post moves to page 0.
    if (offerShown) {
        if (auto offer = co_await TryLoadSprite(OfferBanner)) {
            // The handler keeps its own reference and tests it at each tap, instead of reaching
            // through this object.
            Engine::Ref<ShopController> shop = controller;
            models.emplace_back(
                [shop] {
                    if (shop) shop->PurchaseMostProfitableProduct();
                },
                std::move(offer));
        }
    }
    if (post)
        models.emplace_back([] { Engine::Application::Current().GetHost().OpenLink(VkPostUrl()); },
                            std::move(post));
    co_return models;
}

// With number 2 and the Russian interface the path is Banners/2_ru.png, so each language needs its
// own pictures.
Engine::Task<std::shared_ptr<Engine::Sprite>> Banners::LoadAndGetSprite(int number) {
    // Decoded here rather than on a worker: a banner is small, and the loading step that waits for
    // it then ends at the same frame however busy the machine is.
    co_return Engine::Assets::Current().LoadSpriteNow(
        fmt::format("Banners/{0}_{1}.png", number, LanguageCode()));
}

Engine::Task<std::shared_ptr<Engine::Sprite>> Banners::TryLoadSprite(int number) {
    try {
        co_return co_await LoadAndGetSprite(number);
    } catch (const Engine::CancelledError&) {
        throw;
    } catch (const std::exception& error) {
        Engine::Log::Error("The banner {} did not load and is left out: {}", number, error.what());
    }
    co_return nullptr;
}

void Banners::Show() {
    showAsked = true;
    if (isSetUp || !isLoaded) return;
    BuildViews();
    // The handler below is not connected yet when BuildViews goes to page 0, so the first page is
    // announced by hand.
    currentPreviewId = 0;
    OnPreviewUpdated(0);
    if (scrollSnap)
        scrollSnap->onPageChanged.Connect(*this, [this](int page) { UpdateCurrentPreview(page); });
    isSetUp = true;
}

void Banners::BuildViews() {
    if (pangination) pangination->Initialize(static_cast<int>(bannerModels.size()));
    auto& world = Engine::World::Current();
    for (auto& model : bannerModels) {
        auto& made = world.Instantiate(bannerPrefab, *previewParent);
        auto* view = made.GetInChildren<BannerView>(true);
        Engine::Require(view != nullptr, "{}: the banner template has no BannerView", Path());
        if (model.sprite) view->SetSprite(model.sprite);
        if (model.OnClick) view->SetAction(model.OnClick);
        views.emplace_back(view);
    }
    if (scrollSnap) {
        scrollSnap->pagination.clear();
        if (pangination)
            for (auto& dot : pangination->Dots())
                if (dot) scrollSnap->pagination.emplace_back(dot->GetToggle());
        scrollSnap->GoToPage(0, false);
    }
}

void Banners::ClearViews() {
    for (auto& view : views)
        if (view) view->Owner().Destroy();
    views.clear();
    if (pangination) pangination->Clear();
}

void Banners::UpdateCurrentPreview(int index) {
    currentPreviewId = index;
    OnPreviewUpdated(index);
}

void Banners::Relocalize() {
    if (controller) Spawn(Reload());
}

Engine::Task<> Banners::Reload() {
    int reload = ++reloads;
    auto models = co_await Load();
    // Two quick language changes take numbers 1 and 2; when the first load ends, 1 no longer
    // equals 2 and its banners are dropped.
    if (reload != reloads) co_return;
    bool sameCount = models.size() == bannerModels.size();
    bannerModels = std::move(models);
    // Not shown yet: the new models are kept, and Show builds from them later.
    if (!isSetUp) co_return;
    if (!sameCount) {
        // The offer was bought meanwhile: the views and their dots follow the new banners.
        ClearViews();
        BuildViews();
        UpdateCurrentPreview(0);
        co_return;
    }
    // With equal counts there is a model for each view, so only the pictures change and the views
    // keep their actions and the current page.
    for (std::size_t i = 0; i < views.size(); ++i) {
        if (!views[i]) continue;
        views[i]->SetSprite(nullptr);
        views[i]->SetSprite(bannerModels[i].sprite);
    }
}

} // namespace Verelta
