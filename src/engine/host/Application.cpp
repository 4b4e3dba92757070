/*
 * Owns the subsystems of one run and drives them frame by frame. Each frame takes the host's
 * events, advances time, updates the subsystems in a fixed order and draws if the world is dirty.
 * The running, paused and focused flags guard the lifecycle methods, so a repeated call does
 * nothing and the world gets its focus, pause and quit messages in order.
 */
#include "engine/host/Application.h"

#include "engine/base/Log.h"

#include <fstream>
#include <uuid/uuid.h>

namespace Engine {
Application::Application(Host& host, Options runOptions) : host(host), options(std::move(runOptions)) {
    scheduler = std::make_unique<Scheduler>();
    tweens = std::make_unique<TweenManager>();
    world = std::make_unique<World>();
    world->SetCanvasSize(host.CanvasSize());
    interface = std::make_unique<Interface>(*world);
    // Moves the list out of the options, so it can't be read from there afterwards.
    assets = std::make_unique<Assets>(options.content, &host.GetRenderer(), std::move(options.picturesAhead));
    disk = std::make_shared<Disk>();
    web = std::make_unique<Web>();
    preferences = std::make_unique<Preferences>(options.data, disk);
    // A run given no faults gets its own object, so ApplyFaults needs no null check.
    if (!options.faults) options.faults = std::make_shared<Faults>();
    faultsChanged = options.faults->onChanged.Connect([this] { ApplyFaults(); });
    // The switches may already be on before this run, and the event reports only later changes.
    // Needs web and disk to exist.
    ApplyFaults();
    // Taken last, so that the time spent building the subsystems does not count towards the first
    // frame.
    lastFrame = host.Seconds();
}

// Quits first, while every subsystem still exists for the world's last messages. The faults may
// outlive this object, so the listener goes before the web and disk it uses. The interface then
// goes before the world, and audio before the assets, since each was built on the other.
Application::~Application() {
    if (running) Quit();
    faultsChanged.Disconnect();
    interface.reset();
    world.reset();
    KillAllTasks();
    tweens.reset();
    web.reset();
    preferences.reset();
    disk.reset();
    audio.reset();
    assets.reset();
    scheduler.reset();
}

const std::string& Application::DeviceId() {
    if (!deviceId.empty()) return deviceId;
    auto path = options.data / "device-id";
    // A stored text that isn't 36 characters long, the length of a written UUID, counts as missing
    // and is replaced by a new id.
    if (auto stored = Disk::Read(path); stored && stored->size() == 36) {
        deviceId = *stored;
        return deviceId;
    }
    uuid_t id;
    uuid_generate_random(id);
    // 36 characters and the terminating null.
    char text[37];
    uuid_unparse_lower(id, text);
    deviceId = text;
    disk->Replace(path, deviceId);
    return deviceId;
}

std::string Application::AppVersion() { return VERELTA_VERSION; }

void Application::ApplyFaults() {
    web->SetNetworkFault(options.faults->On("network"));
    web->SetLatency(options.faults->Latency());
    disk->SetWriteFault(options.faults->On("disk-write"));
}

void Application::Run() {
    while (running) {
        Frame();
        host.WaitForFrame(targetFrameRate);
    }
}

// Pointer events are dropped while paused, but focus, size and quit events still count. Quit only
// sets a flag here, so the remaining events are handled before Frame acts on it.
void Application::HandleEvents() {
    for (auto& event : host.PollEvents()) {
        switch (event.kind) {
        case HostEvent::Kind::PointerDown:
            if (!paused) interface->PointerDown(event.pointer, host.WindowToCanvas(event.position));
            break;
        case HostEvent::Kind::PointerMove:
            if (!paused) interface->PointerMove(event.pointer, host.WindowToCanvas(event.position));
            break;
        case HostEvent::Kind::PointerUp:
            if (!paused) interface->PointerUp(event.pointer, host.WindowToCanvas(event.position));
            break;
        case HostEvent::Kind::FocusGained:
            GainFocus();
            break;
        case HostEvent::Kind::FocusLost:
            LoseFocus();
            break;
        case HostEvent::Kind::Minimised:
            Pause();
            break;
        case HostEvent::Kind::Restored:
            Resume();
            break;
        case HostEvent::Kind::Resized:
            world->SetCanvasSize(host.CanvasSize());
            world->MarkDirty();
            break;
        case HostEvent::Kind::Quit:
            quitRequested = true;
            break;
        }
    }
}

void Application::Frame() {
    if (!running) return;
    // Audio waits until a frame has been drawn, unless GetAudio is called sooner.
    if (!audio && drawnFrames > 0) GetAudio();
    HandleEvents();
    double now = host.Seconds();
    double elapsed = now - lastFrame;
    lastFrame = now;
    if (quitRequested) {
        Quit();
        return;
    }
    if (paused) {
        // Time spent paused is gathered here and handed over by the first frame after it: 5 s
        // paused and a frame of 0.02 s give BeginFrame 5.02 and 5.
        suspended += elapsed;
        return;
    }
    scheduler->BeginFrame(elapsed + suspended, suspended);
    suspended = 0;
    if (audio) audio->Update();
    assets->Poll(host.SimulatedClock());
    web->Poll();
    world->Update();
    scheduler->RunDue();
    tweens->Update(scheduler->DeltaTime(TimeKind::Scaled), scheduler->DeltaTime(TimeKind::Unscaled));
    world->EndFrame();
    // Catches a request made during the updates above, so that nothing is drawn after quitting.
    if (quitRequested) {
        Quit();
        return;
    }
    DrawIfChanged();
}

void Application::DrawIfChanged() {
    interface->Layout();
    // The first dirty frame is drawn even in this mode. Later ones return before TakeDirty, so the
    // world stays marked as dirty.
    if (options.drawOnlyScreenshots && drawnFrames > 0) return;
    if (world->TakeDirty()) {
        ++drawnFrames;
        interface->Draw(host.GetRenderer(), ClearColor);
        host.GetRenderer().End();
    }
}

Audio& Application::GetAudio() {
    if (!audio) audio = std::make_unique<Audio>(*assets);
    return *audio;
}

// Draws whether or not the world is dirty, then clears the mark so that the next frame doesn't
// repeat the same picture. It leaves drawnFrames alone.
void Application::Screenshot(const std::filesystem::path& path) {
    interface->Layout();
    interface->Draw(host.GetRenderer(), ClearColor);
    host.GetRenderer().SavePng(path);
    host.GetRenderer().End();
    (void)world->TakeDirty();
}

void Application::LoseFocus() {
    if (!running || !focused) return;
    focused = false;
    interface->CancelPointers();
    world->SendFocus(false);
}

void Application::GainFocus() {
    if (!running || focused) return;
    focused = true;
    world->SendFocus(true);
}

// Focus is lost before the pause is sent, and Resume goes the other way round: first the end of
// the pause, then the focus.
void Application::Pause() {
    if (!running || paused) return;
    LoseFocus();
    paused = true;
    world->SendPause(true);
}

void Application::Resume() {
    if (!running || !paused) return;
    paused = false;
    world->SendPause(false);
    GainFocus();
}

// Sends what is still due of focus loss and pause, then quit. `running` turns false before
// Shutdown, so a call to Quit or Pause from there returns at once.
void Application::Quit() {
    if (!running) return;
    LoseFocus();
    if (!paused) {
        paused = true;
        world->SendPause(true);
    }
    world->SendQuit();
    running = false;
    world->Shutdown();
}

// Ends the run without focus, pause or quit messages. With `running` false the destructor won't
// send them either.
void Application::Kill() {
    if (!running) return;
    running = false;
    world->Abandon();
}

} // namespace Engine
