#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"

#include <deque>
#include <mutex>
#include <string>

namespace Verelta {

/// The developer's window onto the log: the latest lines, newest at the bottom, in a view that
/// scrolls. It listens from its initialisation until it is destroyed.
class DebugConsole final : public Engine::Component {
public:
    /// How many lines it keeps; older ones go.
    static constexpr std::size_t MaxLines = 300;

    Engine::Ref<Engine::Object> panel;
    Engine::Ref<Engine::ScrollView> scroll;
    Engine::Ref<Engine::Label> lines;
    Engine::Ref<Engine::Button> closeButton;

    ~DebugConsole() override;

    /// Starts keeping the log's lines; a second call does nothing.
    void Initialize();
    bool IsInitialized() const { return listener >= 0; }
    /// Shows the panel on its console, scrolled to the newest line.
    void OpenConsole();
    void Close();
    /// The lines kept, oldest first, one a line.
    std::string Text() const;

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Refresh();

    mutable std::mutex guard; // the log may be written from a worker thread
    std::deque<std::string> kept;
    bool changed = true;
    int listener = -1;
};

} // namespace Verelta
