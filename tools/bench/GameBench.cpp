// The game's figures that need a whole run: how soon the first frame shows compared with a bare
// SDL window showing one picture, and what a still screen costs. Each start is measured in a
// fresh process; with no display the offscreen driver stands in for the window.

#include "app/Launch.h"
#include "engine/host/Application.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

/// Runs `measure` in a child process and reads back its seconds.
double InChild(double (*measure)(const std::filesystem::path&), const std::filesystem::path& data) {
    int pipe[2];
    if (::pipe(pipe) != 0) std::exit(1);
    pid_t child = fork();
    if (child == 0) {
        ::close(pipe[0]);
        double seconds = measure(data);
        (void)!::write(pipe[1], &seconds, sizeof seconds);
        std::_Exit(0);
    }
    ::close(pipe[1]);
    double seconds = -1;
    (void)!::read(pipe[0], &seconds, sizeof seconds);
    ::close(pipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return seconds;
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

} // namespace

int main() {
    auto data = std::filesystem::temp_directory_path() / ("verelta-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    constexpr int rounds = 7;
    std::vector<double> bare, game;
    for (int i = 0; i < rounds; ++i) {
        bare.push_back(InChild([](const std::filesystem::path&) { return BareFirstFrame(); }, data));
        game.push_back(InChild(GameFirstFrame, data));
    }
    double bareMedian = Median(bare), gameMedian = Median(game);
    std::printf(
        "first frame: bare SDL window with one picture %.1f ms, game %.1f ms: %.2f times (limit 1.25)%s\n",
        bareMedian * 1000, gameMedian * 1000, gameMedian / bareMedian, Headless() ? " [offscreen]" : "");

    {
        Engine::HostOptions options;
        options.offscreen = Headless();
        Engine::Host host(options);
        Engine::Application application(host, {Content(), data});
        Verelta::Assemble(application, {data, Content(), data / "cloud.sqlite"});
        auto settle = Clock::now();
        while (Since(settle) < 1.0) {
            application.Frame();
            host.WaitForFrame(application.TargetFrameRate());
        }
        auto drawnBefore = application.DrawnFrames();
        double cpuBefore = CpuSeconds();
        auto start = Clock::now();
        while (Since(start) < 3.0) {
            application.Frame();
            host.WaitForFrame(application.TargetFrameRate());
        }
        double wall = Since(start);
        std::printf("still screen: %lld frames drawn in %.1f s, %.2f%% of a core (limit 2%%)\n",
                    static_cast<long long>(application.DrawnFrames() - drawnBefore), wall,
                    100 * (CpuSeconds() - cpuBefore) / wall);
        application.Quit();
    }
    std::filesystem::remove_all(data);
    return 0;
}
