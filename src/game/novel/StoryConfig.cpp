/*
 * Reads the stories configuration into typed objects and answers questions about a story's
 * pictures, choices and progress. Reading descends from StoriesConfig through stories, books and
 * chapters to single choices, and ReadStory cross-checks the numbers that later lookups index by.
 * Progress is not part of the configuration: it lives in the save store under keys built from the
 * story id. Book and chapter counts start at one while the lists start at zero, so lookups by
 * count subtract one.
 */
#include "game/novel/StoryConfig.h"

#include "game/core/ConfigFile.h"
#include "game/core/Localization.h"
#include "game/core/SaveLoadData.h"
#include "game/novel/ChoicesController.h"

#include <algorithm>

namespace Verelta {

// The picture must be present, since the result refers to the entry in this holder's own map; keep
// the reference no longer than the holder.
const std::string& StoryImagesHolder::GetImage(StoryImage image) const {
    auto found = images.find(image);
    Engine::Require(found != images.end(), "The story has no picture {}", Utilities::EnumName(image));
    return found->second;
}

// The unlocked state is held by ChoicesController under the choice's id; this object only forwards
// to it.
bool PaidChoiceConfig::IsUnlocked() const { return ChoicesController::Instance()->IsUnlocked(id); }

void PaidChoiceConfig::SetIsUnlocked(bool value) {
    ChoicesController::Instance()->SetChoiceUnlocked(id, value);
}

// Returns the first choice with the id, so a later duplicate is unreachable here, and null when
// none matches.
std::shared_ptr<ChoiceConfig> ChoicesChapterConfig::FindById(const std::string& id) const {
    auto found = std::find_if(choices.begin(), choices.end(),
                              [&](const std::shared_ptr<ChoiceConfig>& choice) { return choice->id == id; });
    return found == choices.end() ? nullptr : *found;
}

// The pointer leads into the wardrobeViews vector: it is null for an unknown id and stops being
// valid when the vector grows or the chapter is destroyed.
const WardrobeViewData* ChapterConfig::GetWardrobeData(const std::string& id) const {
    auto found = std::find_if(wardrobeViews.begin(), wardrobeViews.end(),
                              [&](const WardrobeViewData& view) { return view.id == id; });
    return found == wardrobeViews.end() ? nullptr : &*found;
}

// Here the chapter is a zero-based index, not a passed-chapters count; an unknown id in that
// chapter gives null.
std::shared_ptr<ChoiceConfig> BookConfig::GetChoice(int chapter, const std::string& id) const {
    return ElementAt(chapters, chapter, "The book's chapters").choices.FindById(id);
}

// Two cases fail separately: a language with no entry, and an entry that holds no picture. Neither
// falls back to baseImage, so a caller wanting that must choose it itself.
const std::string& LocalizedImage::Get(Engine::SystemLanguage language) const {
    auto found = localizedImages.find(language);
    Engine::Require(found != localizedImages.end(), "The picture has no entry for the language {}",
                    Engine::LanguageName(language));
    if (!found->second)
        throw Engine::Error(fmt::format("Запрашиваемое изображения для языка {0} не найдено",
                                        Engine::LanguageName(language)));
    return *found->second;
}

// Saved progress is found by this exact text, "Story_2_chaptersPassed" for id 2. As ids must equal
// list positions, reordering the stories would attach players' progress to different ones.
std::string StoryConfig::PassedChaptersKey(int storyId) {
    return fmt::format("Story_{0}_chaptersPassed", storyId);
}

std::string StoryConfig::ChapterCompleteKey(int storyId) {
    return fmt::format("Story_{0}_isLastChapterComplete", storyId);
}

// The first call loads the count and keeps it, so a value written to the store by another route is
// not noticed afterwards. A story with nothing saved starts at 1, which makes its first chapter
// the current one.
int StoryConfig::PassedChaptersCount() {
    if (!passedChaptersCount) passedChaptersCount = SaveLoadData::Instance()->Load(PassedChaptersKey(id), 1);
    return *passedChaptersCount;
}

// Updates the kept count along with the store; writing the store alone would leave
// PassedChaptersCount answering with the old number.
void StoryConfig::SetPassedChaptersCount(int count) {
    passedChaptersCount = count;
    SaveLoadData::Instance()->Save(PassedChaptersKey(id), count);
}

// Read from the store on each call, unlike the chapter count. The default is true, so a story not
// yet begun has no chapter in progress; starting a chapter sets it to false.
bool StoryConfig::IsChapterComplete() const {
    return SaveLoadData::Instance()->Load(ChapterCompleteKey(id), true);
}

void StoryConfig::SetIsChapterComplete(bool complete) {
    SaveLoadData::Instance()->Save(ChapterCompleteKey(id), complete);
}

// With passedBooksCount 1 and a passed count of 3, this is books[0].chapters[2]. It is not const
// because the first count lookup fills the cache.
const ChapterConfig& StoryConfig::CurrentChapter() {
    auto& book = ElementAt(books, passedBooksCount - 1, fmt::format("Story {}'s books", id));
    return ElementAt(book.chapters, PassedChaptersCount() - 1, fmt::format("Story {}'s chapters", id));
}

std::string StoryConfig::Title() const { return Localization::Get(fmt::format("story_{0}_title", id)); }

std::string StoryConfig::Synopsis() const { return Localization::Get(fmt::format("story_{0}_synopsis", id)); }

// The chapter shown is capped at the total: a count of 11 in a story of 10 chapters reads "10 /
// 10", not "11 / 10".
std::string StoryConfig::GetProgress() {
    return fmt::format("{0} {1} / {2} ({3} {4})", Localization::Get("lobby_chapter"),
                       std::min(PassedChaptersCount(), totalChapters), totalChapters,
                       Localization::Get("lobby_book"), passedBooksCount);
}

// The number is a list position, which equals the story's id because ReadStory insists on it.
StoryConfig& StoriesConfig::GetModel(int number) { return ElementAt(stories, number, "The stories list"); }

int StoriesConfig::GetPassedChapters(int number) { return GetModel(number).PassedChaptersCount(); }

// Turns the count into a zero-based chapter index: a count of 3 gives 2, and an unplayed story
// gives 0.
int StoriesConfig::GetLastAvailableChapter(int number) { return GetPassedChapters(number) - 1; }

namespace {

// Keeps the order of the names and any repeats, as the result is a plain list.
std::vector<Engine::SystemLanguage> Languages(ConfigObject& object, const std::string& field) {
    std::vector<Engine::SystemLanguage> languages;
    for (auto& name : object.Strings(field))
        languages.push_back(NamedValue<Engine::SystemLanguage>(object, field, name));
    return languages;
}

void ReadLocalizedImage(ConfigObject& object, LocalizedImage& image) {
    image.baseImage = object.OptionalPicture("baseImage");
    auto pictures = object.Object("localizedImages");
    image.localizedImages.clear();
    // The field names are themselves the languages, hence the name passed as both field and value.
    // A language may be listed without a picture; its entry is still stored, and
    // LocalizedImage::Get tells that case apart from a missing language.
    for (auto& name : pictures.FieldNames())
        image.localizedImages[NamedValue<Engine::SystemLanguage>(pictures, name, name)] =
            pictures.OptionalPicture(name);
    pictures.Done();
}

std::shared_ptr<ChoiceConfig> ReadChoice(ConfigObject& object) {
    auto id = object.String("id");
    // A price makes a choice paid; without one it is free.
    if (object.Has("price")) return std::make_shared<PaidChoiceConfig>(id, object.CountInt("price"));
    return std::make_shared<FreeChoiceConfig>(id);
}

ChapterConfig ReadChapter(ConfigObject& object) {
    ChapterConfig chapter;
    // The configuration nests a "choices" list inside a "choices" object, so the name is opened
    // twice.
    auto choices = object.Object("choices");
    choices.EachObject("choices",
                       [&](ConfigObject& choice) { chapter.choices.choices.push_back(ReadChoice(choice)); });
    choices.Done();
    object.EachObject("wardrobeViews", [&](ConfigObject& view) {
        WardrobeViewData data;
        data.id = view.String("id");
        auto layers = view.Object("exclusiveLayers");
        data.exclusiveLayers.mode = NamedValue<WardrobeSelectionMode>(layers, "mode", layers.String("mode"));
        data.exclusiveLayers.layers = layers.Strings("layers");
        layers.Done();
        chapter.wardrobeViews.push_back(std::move(data));
    });
    chapter.relationshipsToShow = object.Strings("relationshipsToShow");
    chapter.unavilbleTranslations = Languages(object, "unavilbleTranslations");
    chapter.starsReward = object.CountInt("starsReward");
    return chapter;
}

// Taking the object by value lets the caller hand over the one it has just opened.
StoryStorage ReadStorage(ConfigObject object) {
    StoryStorage storage;
    auto holder = object.Object("images");
    auto images = holder.Object("images");
    storage.images.images = NamedTexts<StoryImage>(images);
    // Pictures are checked while reading, under the field each came from, so a problem surfaces at
    // load and not when the picture is first shown.
    for (auto& [image, sprite] : storage.images.images)
        images.CheckPicture(std::string(Utilities::EnumName(image)), sprite);
    holder.Done();
    auto items = object.Object("itemsConfig");
    storage.itemsConfig = ItemsConfig::Read(items);
    // The index goes into the field name, so the third item is reported as "items[2].sprite".
    for (std::size_t i = 0; i < storage.itemsConfig.items.size(); ++i)
        items.CheckPicture(fmt::format("items[{}].sprite", i), storage.itemsConfig.items[i].sprite);
    items.Done();
    object.Done();
    return storage;
}

StoryConfig ReadStory(ConfigObject& object, int number) {
    StoryConfig story;
    story.storage = ReadStorage(object.Object("storage"));
    object.EachObject("books", [&](ConfigObject& book) {
        BookConfig config;
        book.EachObject("chapters",
                        [&](ConfigObject& chapter) { config.chapters.push_back(ReadChapter(chapter)); });
        story.books.push_back(std::move(config));
    });
    story.id = object.Int("id");
    // The lobby finds a story's page by its id, the story player its slot by its place: one number.
    if (story.id != number)
        object.Fail("id", fmt::format("is {}, but the story is number {} in the list: they must be equal",
                                      story.id, number));
    auto posters = object.Object("posters");
    story.posters.poster = posters.Picture("poster");
    // The poster and its localized versions share one object, so it is closed after both have been
    // read.
    ReadLocalizedImage(posters, story.posters);
    posters.Done();
    auto endScreen = object.Object("endScreen");
    ReadLocalizedImage(endScreen, story.endScreen);
    endScreen.Done();
    story.totalChapters = object.CountInt("totalChapters");
    story.availableChapters = object.CountInt("availableChapters");
    story.isInDevelopment = object.Bool("isInDevelopment");
    story.passedBooksCount = object.PositiveInt("passedBooksCount");
    // Fewer released chapters than planned is normal, such as 5 of 12; the reverse is refused.
    if (story.availableChapters > story.totalChapters)
        object.Fail("availableChapters", fmt::format("is {}, more than the {} chapters of totalChapters",
                                                     story.availableChapters, story.totalChapters));
    // This has to precede the indexing below: passedBooksCount 2 needs two books and selects
    // books[1].
    if (static_cast<int>(story.books.size()) < story.passedBooksCount)
        object.Fail("books", fmt::format("has {} books, but the story is played in book {}",
                                         story.books.size(), story.passedBooksCount));
    auto& played = story.books[static_cast<std::size_t>(story.passedBooksCount - 1)];
    // Only the book being played must cover the released chapters: with 5 available, 4 chapters in
    // that book are refused, whatever the other books hold.
    if (static_cast<int>(played.chapters.size()) < story.availableChapters)
        object.Fail(
            "availableChapters",
            fmt::format("is {}, but books[{}] has only {} chapters: add the chapters or release fewer",
                        story.availableChapters, story.passedBooksCount - 1, played.chapters.size()));
    return story;
}

} // namespace

StoriesConfig StoriesConfig::Read(ConfigObject& object) {
    StoriesConfig config;
    object.EachObject("stories", [&](ConfigObject& story) {
        // The size before the append is the position the story will take, so the first must have
        // id 0, the second id 1.
        config.stories.push_back(ReadStory(story, static_cast<int>(config.stories.size())));
    });
    return config;
}

StoriesConfig StoriesConfig::Load() { return ConfigFile::ReadAs<StoriesConfig>("StoriesConfig"); }

} // namespace Verelta
