// The game's figures that need a whole run: how soon the first frame shows compared with a bare
// SDL window showing one picture, what a still screen costs, how soon the lobby is ready and Play
// shows the first line, how much memory the game holds against that bare window and whether it
// stays flat over a hundred chapters, how much faster than real time the driver plays, and what the
// slot writes of a chapter cost. Each figure is measured in a fresh process. The first frame is
// watched from outside on an X display, as a player sees it; the others run offscreen when there is
// no display.
//
//     verelta-bench [--first-frame | --chapter]   (only the first frame's figure, or only the
//                                                  chapter's driver and slot-write figures)

#include "Content.h"
#include "Driver.h"
#include "ScreenWatch.h"
#include "app/Launch.h"
#include "engine/host/Application.h"
#include "game/core/ui/UiBases.h"
#include "game/economy/DailyReward.h"
#include "game/novel/NovelController.h"
#include "game/startup/GameLifeCycle.h"
#include "game/startup/LoadingMenu.h"
#include "story/playback/ScriptPlayer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

bool Headless() { return !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"); }

std::filesystem::path Content() { return VERELTA_CONTENT_DIR; }

/// A line of /proc/self/status in kilobytes: "VmRSS" now, "VmHWM" at its peak.
double Kilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field + ":")) return std::stod(line.substr(field.size() + 1));
    return -1;
}

/// The peak resident set of a bare SDL window while it shows one picture: the memory's yardstick.
double BarePeakKilobytes() {
    if (Headless()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Surface* surface = IMG_Load((Content() / "Backgrounds/Loading.png").c_str());
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    double peak = Kilobytes("VmHWM");
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(surface);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return peak;
}

/// Runs `measure` in a child process and reads back its figures.
std::vector<double> FiguresInChild(const std::function<std::vector<double>()>& measure) {
    int pipe[2];
    if (::pipe(pipe) != 0) std::exit(1);
    // What is printed so far goes out once, not again from the child's copy of the buffer.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        ::close(pipe[0]);
        auto figures = measure();
        for (double figure : figures)
            (void)!::write(pipe[1], &figure, sizeof figure);
        std::_Exit(0);
    }
    ::close(pipe[1]);
    std::vector<double> figures;
    for (double figure = 0; ::read(pipe[0], &figure, sizeof figure) == sizeof figure;)
        figures.push_back(figure);
    ::close(pipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return figures;
}

double InChild(const std::function<double()>& measure) {
    auto figures = FiguresInChild([&] { return std::vector<double>{measure()}; });
    return figures.empty() ? -1 : figures.front();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

/// The three load averages of the machine, as /proc/loadavg gives them.
std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

/// The middle of the values, and their least and most.
struct Spread {
    double median, least, most;
};

Spread SpreadOf(const std::vector<double>& values) {
    auto [least, most] = std::minmax_element(values.begin(), values.end());
    return {Median(values), *least, *most};
}

/// The first frame as a player meets it: each program executed afresh, in turns, and watched on
/// the X screen from just before its exec to the first pixel of its window that is not black. The
/// game starts twice a round: as a returning player's, on a data folder that it has started on
/// before, and as a new player's first start, on an empty one. Prints the figures; without a
/// display there is nothing to watch.
void FirstFrameFigure(const std::filesystem::path& data) {
    if (!std::getenv("DISPLAY")) {
        std::printf("first frame: not measured: it is watched on an X display (run under xvfb-run -a)\n");
        return;
    }
    Verelta::Bench::ScreenWatch watch;
    auto game = [&](const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        return std::vector<std::string>{VERELTA_GAME, "--data", folder.string(), "--content",
                                        Content().string()};
    };
    auto look = [&](const std::vector<std::string>& program) {
        auto seen = watch.Measure(program);
        if (!seen.seconds) {
            std::fprintf(stderr, "verelta-bench: %s\n", seen.failure.c_str());
            std::_Exit(2);
        }
        return *seen.seconds;
    };
    const std::vector<std::string> bareProgram{VERELTA_BARE_WINDOW,
                                               (Content() / "Backgrounds/Loading.png").string()};
    auto returningProgram = game(data / "returning");
    auto loadBefore = LoadAverage();
    constexpr int rounds = 15;
    std::vector<double> bare, returning, first;
    // The first round is not counted: it reads the programs and their libraries into the page
    // cache, and gives the returning player's folder its first start.
    for (int round = -1; round < rounds; ++round) {
        double bareSeconds = look(bareProgram);
        double returningSeconds = look(returningProgram);
        double firstSeconds = look(game(data / fmt::format("first{}", round + 1)));
        if (round < 0) continue;
        bare.push_back(bareSeconds);
        returning.push_back(returningSeconds);
        first.push_back(firstSeconds);
    }
    auto yardstick = SpreadOf(bare);
    // A figure after the yardstick's, against it, and `limit` after that.
    auto print = [&](const char* what, const Spread& spread, const char* limit) {
        std::printf("  %s %.0f ms (%.0f to %.0f)", what, spread.median * 1000, spread.least * 1000,
                    spread.most * 1000);
        if (limit) std::printf(": %.2f times%s", spread.median / yardstick.median, limit);
        std::printf("\n");
    };
    std::printf("first frame, from exec to the first pixel on the X screen, medians of %d rounds in turns "
                "(load average %s, then %s):\n",
                rounds, loadBefore.c_str(), LoadAverage().c_str());
    print("bare SDL window (sound device, one 1080x1920 picture):", yardstick, nullptr);
    print("game, a returning player's start:", SpreadOf(returning), " (limit 1.25)");
    print("game, a new player's first start on an empty data folder:", SpreadOf(first), "");
    std::fflush(stdout);
}

// The driven figures: the real game through the play-through driver, on the host's clock for wall
// times and on the simulated clock for the rest.

using Verelta::Drive::Driver;

/// The start-up's last step waits a second for the store before it lets the lobby in; the lobby's
/// figure counts what the game does, not that wait.
constexpr double StartUpWait = 1;

Driver MakeDriver(const std::filesystem::path& data, const std::filesystem::path& content, bool realTime) {
    std::filesystem::create_directories(data);
    Verelta::Drive::Options options{{data, content, data / "cloud.sqlite"}, "2026-03-01T10:00:00Z", "en"};
    options.realTime = realTime;
    return Driver(options);
}

/// Runs a command that must succeed; a figure taken past a failed one would mean nothing.
nlohmann::json Do(Driver& driver, const std::string& command) {
    auto answer = driver.Execute(command);
    if (!answer.value("ok", false)) {
        std::fprintf(stderr, "verelta-bench: %s: %s\n", command.c_str(), answer.dump().c_str());
        std::_Exit(2);
    }
    return answer;
}

/// The lobby takes taps: the game is in it and the loading screen has gone.
bool LobbyReady() {
    auto& world = Engine::World::Current();
    auto* lifeCycle = world.FindFirst<Verelta::GameLifeCycle>();
    auto* menu = world.FindFirst<Verelta::LoadingMenu>();
    return lifeCycle && lifeCycle->State() == Verelta::GameLifeCycle::GameState::Lobby &&
           (!menu || !menu->canvas.Get() || !menu->canvas.Get()->Enabled());
}

/// Launches and plays until the lobby is ready, at most a minute of frames; the first frame is
/// drawn when launch answers. Returns the seconds from that frame to the ready lobby.
double LaunchToLobby(Driver& driver) {
    Do(driver, "launch");
    auto start = Clock::now();
    for (int frame = 0; !LobbyReady(); ++frame) {
        if (frame > 3600) {
            std::fprintf(stderr, "verelta-bench: the lobby never came\n");
            std::_Exit(2);
        }
        driver.RunFrames(1);
    }
    return Since(start);
}

/// From the ready lobby to the first story's page, the day's reward popup put away unpaid.
void OpenFirstStory(Driver& driver) {
    if (driver.Execute("expect DailyRewardUI/receiveButton").value("ok", false))
        Engine::World::Current()
            .FindFirst<Verelta::DailyRewardUI>(true)
            ->Get<Verelta::ScriptableCanvas>()
            ->ChangeVisibility(false);
    Do(driver, "tap StoryPreviewUI/card/playButton");
    Do(driver, "until StoryMenu/play");
    Do(driver, "wait 1");
}

/// From the launch to the first line of the first chapter.
void LaunchToTheFirstLine(Driver& driver) {
    LaunchToLobby(driver);
    OpenFirstStory(driver);
    Do(driver, "tap StoryMenu/play");
    Do(driver, "until StoryOverlay/eyeButton");
}

double LobbyReadySeconds(const std::filesystem::path& data) {
    auto driver = MakeDriver(data, Content(), true);
    return LaunchToLobby(driver) - StartUpWait;
}

double PlayToFirstLineSeconds(const std::filesystem::path& data) {
    auto driver = MakeDriver(data, Content(), true);
    LaunchToLobby(driver);
    OpenFirstStory(driver);
    auto start = Clock::now();
    Do(driver, "tap StoryMenu/play");
    for (int frame = 0; driver.Line().is_null() || driver.Line().get<std::string>().empty(); ++frame) {
        if (frame > 3600) {
            std::fprintf(stderr, "verelta-bench: no line came\n");
            std::_Exit(2);
        }
        driver.RunFrames(1);
    }
    return Since(start);
}

/// Plays a chapter that has just been started to its finish and back into the lobby, as a reader
/// who takes the first choice that she can afford: each line is read for half a second, a view
/// is taken or closed, the wardrobe's first look is worn. Returns the lines read.
int PlayChapter(Driver& driver) {
    Do(driver, "until StoryOverlay/eyeButton");
    // What a tap is preferred on, in order: a refused choice's notice, a view's own buttons, the
    // wardrobe, then a choice, then the finish.
    static const std::vector<std::string> preferred{"SubmissionMenu/panel/cancel",
                                                    "card/accept",
                                                    "applyButton",
                                                    "closeButton",
                                                    "ChoiceButton",
                                                    "continueButton"};
    std::set<std::string> refused;
    int lines = 0;
    for (int step = 0; step < 5000; ++step) {
        auto state = Do(driver, "state");
        if (state["state"] == "Lobby") return lines;
        std::string tap;
        for (auto& name : preferred)
            for (auto& control : state["controls"]) {
                std::string path = control["path"], label = control["label"];
                if (!tap.empty() || !path.ends_with(name)) continue;
                if (name != "ChoiceButton")
                    tap = path;
                else if (!refused.contains(label))
                    tap = "\"" + label + "\"";
            }
        if (tap.starts_with("\"")) refused.insert(tap.substr(1, tap.size() - 2));
        if (!tap.empty()) {
            Do(driver, "tap " + tap);
        } else if (!state["line"].is_null()) {
            Do(driver, "advance");
            ++lines;
        }
        Do(driver, "wait 0.5");
    }
    std::fprintf(stderr, "verelta-bench: the chapter never finished\n");
    std::_Exit(2);
}

/// Peak resident set at the ready lobby and after a shipped chapter, the driver's simulated seconds
/// a wall second over that chapter, and the chapter's wall seconds.
std::vector<double> ChapterFigures(const std::filesystem::path& data) {
    auto driver = MakeDriver(data, Content(), false);
    LaunchToLobby(driver);
    double lobbyPeak = Kilobytes("VmHWM");
    OpenFirstStory(driver);
    double simulated = driver.Seconds();
    auto start = Clock::now();
    Do(driver, "tap StoryMenu/play");
    PlayChapter(driver);
    double wall = Since(start);
    return {lobbyPeak, Kilobytes("VmHWM"), (driver.Seconds() - simulated) / wall, wall};
}

/// What the slot writes of that chapter cost: the slot is written as the chapter starts and at each
/// line that holds the story. Each of those lines writes it once more, from the same state, timed:
/// the wall and CPU seconds of those writes in all, their count, and the chapter's wall seconds
/// without them.
std::vector<double> SlotWriteFigures(const std::filesystem::path& data) {
    auto driver = MakeDriver(data, Content(), false);
    LaunchToLobby(driver);
    OpenFirstStory(driver);
    auto* novel = Verelta::NovelController::Instance();
    double wallSpent = 0, cpuSpent = 0;
    int writes = 0;
    auto settled = novel->scriptPlayer->OnSettled.Connect([&] {
        if (!novel->IsChapterLive()) return;
        double cpuStart = CpuSeconds();
        auto at = Clock::now();
        novel->SaveProgress();
        wallSpent += Since(at);
        cpuSpent += CpuSeconds() - cpuStart;
        ++writes;
    });
    auto start = Clock::now();
    Do(driver, "tap StoryMenu/play");
    PlayChapter(driver);
    double wall = Since(start) - wallSpent;
    settled.Disconnect();
    return {wallSpent, cpuSpent, static_cast<double>(writes), wall};
}

/// A still screen: the first line of the first chapter once it has shown whole, with the lobby
/// hidden beneath it (the lobby itself is never still: its advert button pulses). Frames drawn,
/// wall seconds and the share of a core over three seconds.
std::vector<double> StillScreen(const std::filesystem::path& data) {
    auto driver = MakeDriver(data, Content(), true);
    LaunchToTheFirstLine(driver);
    Do(driver, "wait 3");
    auto drawn = driver.DrawnFrames();
    double cpu = CpuSeconds();
    auto start = Clock::now();
    Do(driver, "wait 3");
    double wall = Since(start);
    return {static_cast<double>(driver.DrawnFrames() - drawn), wall, 100 * (CpuSeconds() - cpu) / wall};
}

/// A short chapter for the hundred: a scene, a speaker, a free choice and the finish.
Verelta::Drive::Scripts ShortChapters() {
    return {{"Story0", R"(@background Bar
Tom: Evening. What will it be?
@character Maren pos:0.5
Maren: Something warm, and the news.
@choice "Ask for the news" id:c1_pocket goto:.news
@stop
== news
Tom: The bell rang thirteen again.
@hide Maren
The night goes on.
@showUI FinishMenu
@stop
)"},
            {"Story1", R"(@background Harbour
The tide is out.
@showUI FinishMenu
@stop
)"}};
}

/// The resident set after the 10th and the 100th of a hundred chapters: one played, then
/// restarted from the restart list and played again, on enough Tickets for all.
std::vector<double> HundredChapters(const std::filesystem::path& data) {
    auto content = Verelta::Drive::ContentWith(
        Content(), data / "content", {{"WalletConfig", {{"initialTicketsCount", 200}}}}, ShortChapters());
    auto driver = MakeDriver(data / "data", content, false);
    LaunchToLobby(driver);
    OpenFirstStory(driver);
    Do(driver, "tap StoryMenu/play");
    std::vector<double> resident;
    for (int chapter = 1; chapter <= 100; ++chapter) {
        if (chapter > 1) {
            Do(driver, "tap Navigation/tabs/restart");
            Do(driver, "wait 0.5");
            Do(driver, "tap chapter1/restartButton");
            Do(driver, "tap SubmissionMenu/panel/accept");
        }
        PlayChapter(driver);
        Do(driver, "wait 0.5");
        if (chapter == 10 || chapter == 100) resident.push_back(Kilobytes("VmRSS"));
    }
    return resident;
}

/// The chapter's figures; the memory's only against the bare window's peak, when it is given.
void PrintChapterFigures(const std::filesystem::path& data, double bareKilobytes) {
    auto chapter = FiguresInChild([&] { return ChapterFigures(data / "chapter"); });
    if (chapter.size() != 4) return;
    if (bareKilobytes > 0)
        std::printf(
            "peak memory: bare SDL window with one picture %.1f MB; game to the lobby %.1f MB (%.2f times), "
            "through a chapter %.1f MB (%.2f times) (limit 2 times)\n",
            bareKilobytes / 1024, chapter[0] / 1024, chapter[0] / bareKilobytes, chapter[1] / 1024,
            chapter[1] / bareKilobytes);
    std::printf("driver: %.0f times real time over a chapter (limit at least 100)\n", chapter[2]);
    auto write = FiguresInChild([&] { return SlotWriteFigures(data / "writes"); });
    if (write.size() == 4 && write[2] > 0)
        std::printf("slot writes over that chapter: %.0f and the one at its start, %.2f ms on the wall each "
                    "(%.2f ms of CPU), %.0f ms in all, %.1f%% of the chapter's %.2f s on the wall\n",
                    write[2], write[0] / write[2] * 1000, write[1] / write[2] * 1000, write[0] * 1000,
                    100 * write[0] / write[3], write[3]);
}

} // namespace

/// `--first-frame` gives only the first frame's figure, `--chapter` only the chapter's driver and
/// slot-write figures.
int main(int argc, char** argv) {
    std::string only = argc == 2 ? argv[1] : "";
    if (argc > 2 || (argc == 2 && only != "--first-frame" && only != "--chapter")) {
        std::fprintf(stderr, "usage: verelta-bench [--first-frame | --chapter]\n");
        return 2;
    }
    auto data = std::filesystem::temp_directory_path() / ("verelta-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    if (only == "--chapter") {
        PrintChapterFigures(data, 0);
        std::filesystem::remove_all(data);
        return 0;
    }
    FirstFrameFigure(data);
    if (only == "--first-frame") {
        std::filesystem::remove_all(data);
        return 0;
    }

    constexpr int rounds = 7;
    // Each round a new player on a data folder of her own, in a process of its own.
    std::vector<double> lobby, play;
    for (int i = 0; i < rounds; ++i) {
        lobby.push_back(InChild([&] { return LobbyReadySeconds(data / fmt::format("lobby{}", i)); }));
        play.push_back(InChild([&] { return PlayToFirstLineSeconds(data / fmt::format("play{}", i)); }));
    }
    std::printf(
        "lobby ready after the first frame, less the start-up's %.0f s wait: %.0f ms (limit 500 ms)\n",
        StartUpWait, Median(lobby) * 1000);
    std::printf("Play to the first line: %.0f ms (limit 200 ms)\n", Median(play) * 1000);

    PrintChapterFigures(data, InChild(BarePeakKilobytes));
    auto hundred = FiguresInChild([&] { return HundredChapters(data / "hundred"); });
    if (hundred.size() == 2)
        std::printf(
            "memory over 100 chapters: resident %.1f MB after the 10th, %.1f MB after the 100th (%+.1f%%)\n",
            hundred[0] / 1024, hundred[1] / 1024, 100 * (hundred[1] / hundred[0] - 1));

    auto still = FiguresInChild([&] { return StillScreen(data / "still"); });
    if (still.size() == 3)
        std::printf("still screen: %.0f frames drawn in %.1f s, %.2f%% of a core (limit 2%%)\n", still[0],
                    still[1], still[2]);
    std::filesystem::remove_all(data);
    return 0;
}
