#pragma once

#include "game/core/Configs.h"
#include "game/core/SharedTypes.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Verelta {

class ConfigObject;

/// The pictures a story's image command can show.
enum class StoryImage { iPhone = 0, Rock = 1 };

template <>
struct EnumNames<StoryImage> {
    static constexpr std::pair<StoryImage, std::string_view> values[] = {{StoryImage::iPhone, "iPhone"},
                                                                         {StoryImage::Rock, "Rock"}};
};

/// A story's pictures by kind, as sprite keys.
struct StoryImagesHolder {
    std::map<StoryImage, std::string> images;

    /// Raises for a kind the story has no picture of.
    const std::string& GetImage(StoryImage image) const;
};

/// What a story's commands show: its pictures and its items.
struct StoryStorage {
    StoryImagesHolder images;
    ItemsConfig itemsConfig;

    const StoryImagesHolder& Images() const { return images; }
    const ItemsConfig& Items() const { return itemsConfig; }
};

/// The layers of one wardrobe group that a chapter's wardrobe offers.
struct WardrobeViewSetting {
    WardrobeSelectionMode mode = WardrobeSelectionMode::Race;
    std::vector<std::string> layers;
};

/// A wardrobe limited to a chapter's own items, found by its id.
struct WardrobeViewData {
    std::string id;
    WardrobeViewSetting exclusiveLayers;

    const std::string& Id() const { return id; }
    const WardrobeViewSetting& ExclusiveLayers() const { return exclusiveLayers; }
};

/// A choice as the story's author configured it, found by the identifier of its `choice` line.
class ChoiceConfig {
public:
    explicit ChoiceConfig(std::string id) : id(std::move(id)) {}
    virtual ~ChoiceConfig() = default;

    std::string id;

    virtual int Price() const { return 0; }
    virtual bool IsUnlocked() const { return true; }
    virtual void SetIsUnlocked(bool) {}
};

/// Costs nothing and is always open.
class FreeChoiceConfig final : public ChoiceConfig {
public:
    using ChoiceConfig::ChoiceConfig;
};

/// Costs Stars until it has once been taken on this device; the mark belongs to its identifier.
class PaidChoiceConfig final : public ChoiceConfig {
public:
    PaidChoiceConfig(std::string id, int price) : ChoiceConfig(std::move(id)), price(price) {}

    /// How many Stars the choice costs.
    int price = 0;
    /// Nothing reads it: the stored mark decides.
    bool isUnlocked = false;

    int Price() const override { return price; }
    bool IsUnlocked() const override;
    void SetIsUnlocked(bool value) override;
};

/// The choices of one chapter.
struct ChoicesChapterConfig {
    std::vector<std::shared_ptr<ChoiceConfig>> choices;

    /// The first choice with exactly this identifier, or null.
    std::shared_ptr<ChoiceConfig> FindById(const std::string& id) const;
};

struct ChapterConfig {
    /// The chapter's choices.
    ChoicesChapterConfig choices;
    /// The wardrobes the chapter opens, limited to its own items.
    std::vector<WardrobeViewData> wardrobeViews;
    /// The relationships that the menu shows.
    std::vector<std::string> relationshipsToShow;
    /// The languages the chapter is not available in.
    std::vector<Engine::SystemLanguage> unavilbleTranslations;
    /// The reward for a finished chapter.
    int starsReward = 0;

    /// The first wardrobe view with this id, or null.
    const WardrobeViewData* GetWardrobeData(const std::string& id) const;
};

struct BookConfig {
    std::vector<ChapterConfig> chapters;

    /// The choice `id` of the chapter at index `chapter`; raises for a chapter the book lacks.
    std::shared_ptr<ChoiceConfig> GetChoice(int chapter, const std::string& id) const;
};

/// A picture for each language, as sprite keys; a language may be listed without one.
class LocalizedImage {
public:
    std::optional<std::string> baseImage;
    std::map<Engine::SystemLanguage, std::optional<std::string>> localizedImages{
        {Engine::SystemLanguage::Russian, std::nullopt}, {Engine::SystemLanguage::English, std::nullopt}};

    const std::optional<std::string>& BaseImage() const { return baseImage; }
    /// The picture of a language; raises for a language without one.
    const std::string& Get(Engine::SystemLanguage language) const;
};

/// A story's pictures: the poster, and its title picture for each language.
class Posters : public LocalizedImage {
public:
    std::string poster;

    const std::string& Untitled() const { return poster; }
};

/// One story as its author made it, and its two stored progress values: the passed-chapter count
/// (from 1: the chapter being played or about to be is one less) and whether the chapter at that
/// count has been finished.
class StoryConfig {
public:
    StoryStorage storage;
    std::vector<BookConfig> books;
    /// The story's own id: it keys the stored progress and the story's texts.
    int id = 0;
    Posters posters;
    /// The picture of the finish screen, for each language.
    LocalizedImage endScreen;
    /// The chapters the story has in all.
    int totalChapters = 0;
    /// The chapters that are released.
    int availableChapters = 0;
    bool isInDevelopment = false;
    /// Always 1: only the first book is played.
    int passedBooksCount = 1;

    int PassedChaptersCount();
    /// Stored at once.
    void SetPassedChaptersCount(int count);
    /// Read from the save store on every call.
    bool IsChapterComplete() const;
    void SetIsChapterComplete(bool complete);

    /// The chapter at the passed-chapter count in the book being played; raises when the book has
    /// no such chapter.
    const ChapterConfig& CurrentChapter();
    std::string Title() const;
    std::string Synopsis() const;
    /// "Chapter 3 / 10 (Book 1)", in the current language.
    std::string GetProgress();

    const StoryStorage& Storage() const { return storage; }
    int Id() const { return id; }
    int TotalChapters() const { return totalChapters; }
    int AvailableChapters() const { return availableChapters; }
    bool IsInDevelopment() const { return isInDevelopment; }
    const std::vector<BookConfig>& Books() const { return books; }

    static std::string PassedChaptersKey(int storyId);
    static std::string ChapterCompleteKey(int storyId);

private:
    std::optional<int> passedChaptersCount; // the stored count, once read
};

/// Every story of the game, by story number.
struct StoriesConfig {
    std::vector<StoryConfig> stories;

    std::vector<StoryConfig>& Stories() { return stories; }
    /// Each raises for a number outside the list.
    StoryConfig& GetModel(int number);
    int GetPassedChapters(int number);
    /// The index of the story's current chapter.
    int GetLastAvailableChapter(int number);

    /// Reads `config/StoriesConfig.json` and checks it: every picture exists, every story's id is its
    /// place in the list, and the first book has at least as many chapters as are released.
    static StoriesConfig Load();
    static StoriesConfig Read(ConfigObject& object);
};

/// The stories with their chapters' choices, gathered in one asset. Nothing in the game reads it:
/// the stories configuration is what is played.
struct ChoicesConfig {
    std::vector<StoryConfig> stories;
};

/// The element at `index`, or a PreconditionError that names the list.
template <typename T>
T& ElementAt(std::vector<T>& list, int index, std::string_view what) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw Engine::PreconditionError(
            fmt::format("{} has no element {} (it has {})", what, index, list.size()));
    return list[static_cast<std::size_t>(index)];
}
template <typename T>
const T& ElementAt(const std::vector<T>& list, int index, std::string_view what) {
    return ElementAt(const_cast<std::vector<T>&>(list), index, what);
}

} // namespace Verelta
