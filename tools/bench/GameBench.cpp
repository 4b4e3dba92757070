// The game's figures that need a whole run: how soon the first frame shows compared with a bare
// SDL window showing one picture, what a still screen costs, how soon the lobby is ready and Play
// shows the first line, how much memory the game holds against that bare window and whether it
// stays flat over a hundred chapters, how much faster than real time the driver plays, and what the
// slot writes of a chapter cost. Each figure is measured in a fresh process; with no display the
// offscreen driver stands in for the window.
//
//   xvfb-run -a build/release/tools/bench/verelta-bench [chapter]   # chapter: the last two only

#include "Content.h"
#include "Driver.h"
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

/// The bare window's peak resident set, taken while it shows its picture.
double barePeak = 0;

/// A bare SDL window that shows one picture: the yardstick.
double BareFirstFrame() {
    auto start = Clock::now();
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
    double seconds = Since(start);
    barePeak = Kilobytes("VmHWM");
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(surface);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return seconds;
}

double GameFirstFrame(const std::filesystem::path& data) {
    auto start = Clock::now();
    Engine::HostOptions options;
    options.offscreen = Headless();
    Engine::Host host(options);
    Engine::Application application(host, {Content(), data});
    Verelta::Assemble(application, {data, Content(), data / "cloud.sqlite"});
    while (application.DrawnFrames() == 0)
        application.Frame();
    double seconds = Since(start);
    application.Kill();
    return seconds;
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
/// a wall second over that chapter, the chapter's wall seconds, and the slot writes it made: one as
/// it started and one at each line that held the story.
std::vector<double> ChapterFigures(const std::filesystem::path& data) {
    auto driver = MakeDriver(data, Content(), false);
    LaunchToLobby(driver);
    double lobbyPeak = Kilobytes("VmHWM");
    OpenFirstStory(driver);
    auto* novel = Verelta::NovelController::Instance();
    int writes = 1;
    auto settled = novel->scriptPlayer->OnSettled.Connect([&] { writes += novel->IsChapterLive(); });
    double simulated = driver.Seconds();
    auto start = Clock::now();
    Do(driver, "tap StoryMenu/play");
    PlayChapter(driver);
    double wall = Since(start);
    settled.Disconnect();
    return {lobbyPeak, Kilobytes("VmHWM"), (driver.Seconds() - simulated) / wall, wall,
            static_cast<double>(writes)};
}

/// One slot write as the reader moves on (the slot with the three lists, which have not changed),
/// about ten lines into the first chapter: the median wall and CPU seconds of 200.
std::vector<double> SlotWriteFigures(const std::filesystem::path& data) {
    auto driver = MakeDriver(data, Content(), false);
    LaunchToTheFirstLine(driver);
    for (int line = 0; line < 10; ++line) {
        driver.Execute("advance"); // a view may hide the printer for a while
        Do(driver, "wait 0.5");
    }
    auto* novel = Verelta::NovelController::Instance();
    std::vector<double> wall, cpu;
    for (int i = 0; i < 200; ++i) {
        double cpuStart = CpuSeconds();
        auto start = Clock::now();
        novel->SaveProgress();
        wall.push_back(Since(start));
        cpu.push_back(CpuSeconds() - cpuStart);
    }
    return {Median(wall), Median(cpu)};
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
    if (chapter.size() != 5) return;
    if (bareKilobytes > 0)
        std::printf(
            "peak memory: bare SDL window with one picture %.1f MB; game to the lobby %.1f MB (%.2f times), "
            "through a chapter %.1f MB (%.2f times) (limit 2 times)\n",
            bareKilobytes / 1024, chapter[0] / 1024, chapter[0] / bareKilobytes, chapter[1] / 1024,
            chapter[1] / bareKilobytes);
    std::printf("driver: %.0f times real time over a chapter (limit at least 100)\n", chapter[2]);
    auto write = FiguresInChild([&] { return SlotWriteFigures(data / "writes"); });
    if (write.size() == 2)
        std::printf(
            "slot writes over that chapter: %.0f, one %.2f ms on the wall (%.2f ms of CPU), %.0f ms in "
            "all, %.1f%% of the chapter's %.2f s on the wall\n",
            chapter[4], write[0] * 1000, write[1] * 1000, chapter[4] * write[0] * 1000,
            100 * chapter[4] * write[0] / chapter[3], chapter[3]);
}

} // namespace

/// `verelta-bench chapter` gives only the chapter's driver and slot-write figures.
int main(int argc, char** argv) {
    auto data = std::filesystem::temp_directory_path() / ("verelta-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    if (argc > 1 && std::string(argv[1]) == "chapter") {
        PrintChapterFigures(data, 0);
        std::filesystem::remove_all(data);
        return 0;
    }
    constexpr int rounds = 7;
    std::vector<double> bare, game;
    for (int i = 0; i < rounds; ++i) {
        bare.push_back(InChild(BareFirstFrame));
        game.push_back(InChild([&] { return GameFirstFrame(data); }));
    }
    double bareMedian = Median(bare), gameMedian = Median(game);
    std::printf(
        "first frame: bare SDL window with one picture %.1f ms, game %.1f ms: %.2f times (limit 1.25)%s\n",
        bareMedian * 1000, gameMedian * 1000, gameMedian / bareMedian, Headless() ? " [offscreen]" : "");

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

    double bareKilobytes = InChild([] {
        BareFirstFrame();
        return barePeak;
    });
    PrintChapterFigures(data, bareKilobytes);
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
