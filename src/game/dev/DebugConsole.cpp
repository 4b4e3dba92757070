/*
 * Collects log lines through a listener and shows them in a label. The listener runs on whichever
 * thread writes the log, so it only appends to the locked queue and raises `changed`. Refresh
 * rebuilds the label from that queue, on opening and in Update while the panel is visible.
 */
#include "game/dev/DebugConsole.h"

#include "engine/base/Log.h"

#include <fmt/format.h>

namespace Verelta {

namespace {

std::string_view LevelName(Engine::LogLevel level) {
    switch (level) {
    case Engine::LogLevel::Debug:
        return "debug";
    case Engine::LogLevel::Info:
        return "info";
    case Engine::LogLevel::Warning:
        return "warning";
    case Engine::LogLevel::Error:
        return "error";
    }
    return "log";
}

} // namespace

void DebugConsole::Initialize() {
    if (IsInitialized()) return;
    listener = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view text) {
        std::lock_guard lock(guard);
        kept.push_back(fmt::format("[{}] {}", LevelName(level), text));
        // The 301st line pushes out the first.
        if (kept.size() > MaxLines) kept.pop_front();
        changed = true;
    });
}

void DebugConsole::Start() {
    if (closeButton) closeButton->onClick.Connect(*this, [this] { Close(); });
}

void DebugConsole::OpenConsole() {
    if (!panel) return;
    panel->SetActive(true);
    Refresh();
    if (scroll) scroll->SetNormalizedPosition({0, 1});
}

void DebugConsole::Close() {
    if (panel) panel->SetActive(false);
}

std::string DebugConsole::Text() const {
    std::lock_guard lock(guard);
    std::string text;
    for (auto& line : kept) {
        text += line;
        text += '\n';
    }
    return text;
}

void DebugConsole::Update() {
    if (panel && panel->ActiveInHierarchy()) Refresh();
}

void DebugConsole::Refresh() {
    {
        // Text() takes this same non-recursive mutex, so the lock must end before that call. With
        // the flag cleared first, a line arriving in between raises it again and is not missed.
        std::lock_guard lock(guard);
        if (!changed) return;
        changed = false;
    }
    if (lines) lines->SetText(Text());
}

void DebugConsole::OnDestroy() {
    if (IsInitialized()) Engine::Log::RemoveListener(listener);
    // The destructor calls this again; -1 makes that second pass do nothing.
    listener = -1;
}

DebugConsole::~DebugConsole() { OnDestroy(); }

} // namespace Verelta
