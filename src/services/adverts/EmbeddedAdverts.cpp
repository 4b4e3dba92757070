#include "services/adverts/EmbeddedAdverts.h"

#include "services/Reply.h"
#include "services/ServiceError.h"

#include "engine/base/Log.h"
#include "engine/tasks/Scheduler.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace Services {
namespace {

constexpr Sheets::Phrase Title{"Advert", "Реклама"};
constexpr Sheets::Phrase TestTitle{"Test advert", "Тестовая реклама"};
constexpr Sheets::Phrase Note{"Nothing real is shown: this card stands in for an advert.",
                              "Ничего настоящего не показывается: эта карточка заменяет рекламу."};
constexpr Sheets::Phrase Remaining{"Your reward in {} s", "Награда через {} с"};
constexpr Sheets::Phrase Close{"Close", "Закрыть"};
const glm::vec4 CardBackdrop{0.05f, 0.06f, 0.09f, 1};

bool IsAppKey(const std::string& key) {
    return key.size() == 48 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string Names(const std::vector<AdvertPlacement>& placements) {
    std::vector<std::string> names;
    for (auto& placement : placements)
        names.push_back(placement.name);
    return names.empty() ? std::string("none") : fmt::format("{}", fmt::join(names, ", "));
}

} // namespace

void AdvertSheet::Update() {
    remaining -= Engine::Scheduler::Current().DeltaTime(Engine::TimeKind::Active);
    if (remaining <= 0) return Answer(true);
    ShowRemaining();
}

void AdvertSheet::ShowRemaining() {
    int seconds = static_cast<int>(std::ceil(remaining));
    if (seconds == shownSeconds || !countdown) return;
    shownSeconds = seconds;
    countdown->SetText(fmt::format(fmt::runtime(Remaining.In(language)), seconds));
}

EmbeddedAdverts::EmbeddedAdverts(const Faults& faults, AdvertsOptions advertsOptions)
    : faults(faults), options(std::move(advertsOptions)) {
    Engine::Require(options.length > 0, "An advert must last longer than 0 s, not {}", options.length);
}

void EmbeddedAdverts::Trace(std::string_view what) const {
    if (debug) Engine::Log::Info("Adverts: {}", what);
}

void EmbeddedAdverts::Initialize(std::string appKey, std::vector<AdvertKind> kinds) {
    Engine::Require(IsAppKey(appKey),
                    "The adverts' application key \"{}\" is not 48 lower-case hexadecimal digits", appKey);
    initialized = true;
    rewardedVideos = std::find(kinds.begin(), kinds.end(), AdvertKind::RewardedVideo) != kinds.end();
    Trace("initialising");
    running.Add(Announce([this] { onInitialized(); }));
}

Engine::Task<> EmbeddedAdverts::Announce(std::function<void()> raise) {
    co_await Engine::Delay(faults.Latency(), Engine::TimeKind::Active);
    raise();
}

void EmbeddedAdverts::Cache(AdvertKind kind) {
    Engine::Require(initialized, "The adverts are cached after Initialize");
    Engine::Require(kind == AdvertKind::RewardedVideo && rewardedVideos,
                    "The adverts were started without that kind: only rewarded videos are cached");
    running.Add(Load());
}

bool EmbeddedAdverts::IsLoaded(AdvertKind kind) const {
    return kind == AdvertKind::RewardedVideo && loaded && !showing;
}

Engine::Task<> EmbeddedAdverts::Load() {
    if (loading || loaded) co_return;
    loading = true;
    while (true) {
        auto refused = ErrorOf([this] {
            FailIfOn(faults, Fault::Network, "Caching a rewarded video");
            FailIfOn(faults, Fault::Adverts, "Caching a rewarded video");
        });
        co_await Engine::Delay(faults.Latency(), Engine::TimeKind::Active);
        if (!refused) break;
        try {
            std::rethrow_exception(refused);
        } catch (const std::exception& error) {
            Trace(error.what());
            onRewardedVideoFailed("", error.what());
        }
        co_await Engine::Delay(RetrySeconds, Engine::TimeKind::Active);
    }
    loading = false;
    loaded = true;
    Trace("a rewarded video is loaded");
    onRewardedVideoLoaded();
}

void EmbeddedAdverts::ShowRewardedVideo(std::string placement) {
    auto found = std::find_if(options.placements.begin(), options.placements.end(),
                              [&](const AdvertPlacement& known) { return known.name == placement; });
    auto fail = [this, placement](std::string why) {
        Trace(why);
        running.Add(Announce([this, placement, why] { onRewardedVideoFailed(placement, why); }));
    };
    if (found == options.placements.end())
        return fail(fmt::format("No placement is named \"{}\"; the placements are {}", placement,
                                Names(options.placements)));
    if (!IsLoaded(AdvertKind::RewardedVideo)) return fail("No rewarded video is loaded");
    if (faults.On(Fault::Adverts)) {
        loaded = false;
        fail("The rewarded video failed to play");
        running.Add(Load());
        return;
    }
    loaded = false;
    running.Add(Play(*found));
}

Engine::Task<> EmbeddedAdverts::Play(AdvertPlacement placement) {
    showing = true;
    auto sheet = ShowSheet();
    auto answer = sheet->answer.GetTask();
    co_await Engine::NextFrame();
    Trace("showing a rewarded video");
    onRewardedVideoShown(placement.name);
    bool finished = false;
    try {
        finished = co_await answer;
    } catch (const Engine::CancelledError&) {
        // The card went away unanswered: the same as closing it.
    }
    co_await Engine::Delay(faults.Latency(), Engine::TimeKind::Active);
    showing = false;
    if (finished) {
        Trace("the rewarded video finished");
        onRewardedVideoFinished(placement.name, placement.reward);
        co_return;
    }
    Trace("the rewarded video was skipped");
    onRewardedVideoSkipped(placement.name);
    running.Add(Load());
}

Engine::Ref<AdvertSheet> EmbeddedAdverts::ShowSheet() const {
    auto sheet = Sheets::Open("AdvertSheet");
    sheet.root.Require<Engine::Image>().SetColor(CardBackdrop);
    auto& card = sheet.root.Add<AdvertSheet>();
    card.remaining = options.length;
    card.language = options.language;
    Sheets::Text(sheet.panel, "title", Sheets::TextKind::Title,
                 (testing ? TestTitle : Title).In(options.language));
    Sheets::Text(sheet.panel, "note", Sheets::TextKind::Note, Note.In(options.language));
    card.countdown = Sheets::Text(sheet.panel, "countdown", Sheets::TextKind::Body, "");
    card.ShowRemaining();
    card.close =
        Sheets::Button(sheet.panel, "close", Sheets::ButtonKind::Secondary, Close.In(options.language));
    card.close->onClick.Connect(card, [&card] { card.Answer(false); });
    return card;
}

} // namespace Services
