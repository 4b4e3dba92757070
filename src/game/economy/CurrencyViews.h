#pragma once

#include "game/core/SharedTypes.h"
#include "game/core/Singleton.h"
#include "game/core/ui/UiBases.h"

#include "engine/scene/Container.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Particles.h"

#include <glm/vec2.hpp>
#include <map>

namespace Verelta {

class LobbyUI;
enum class NavigationMode;

/// A count of one currency with a plus button to the store; a count that grows punches its label.
class CurrencyView final : public Engine::Component {
public:
    CurrencyType currency = CurrencyType::Star;
    Engine::Ref<Engine::Label> text;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Button> plus;
    glm::vec2 maxScale{1.2f, 1.2f};

private:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void Bind();
    void CountUpdated(int count, int delta);
    /// Shows a new count: at once for a decrease, with a punch for an increase.
    void SetText(int count, int delta);
    void ShowCount(int count);
    void ShowCurrentCount();

    Engine::Sequence counterSeq;
    Engine::Connection countUpdated;
    Engine::Connection walletInitialized;
};

/// Holds the currency counters; shown only in some of the lobby's navigation modes.
class CurrenciesPanel final : public ScriptableUI {
public:
    /// Modes without an entry (a story) hide the panel.
    std::map<NavigationMode, bool> showMode;
    Engine::Ref<LobbyUI> UI;

    CurrenciesPanel();
    void Construct(LobbyUI& lobby);
    void ModeChanged(NavigationMode mode);

private:
    void Inject(Engine::Container& container) override;
    // At start and destruction rather than enable and disable: the panel deactivates itself.
    void Start() override;
    void OnDestroy() override;

    Engine::Connection modeSwitched;
};

/// The time to the next Ticket, while one is coming back.
class TicketsTimerUI final : public Engine::Component {
public:
    Engine::Ref<Engine::Label> text;

private:
    void Start() override;
    void Update() override;

    Engine::Task<> WaitForTickets();
    void Tick();

    bool isInitialized = false;
};

/// The Stars that fly when the advert's reward is received.
class ParticlesUI final : public AutoCleanupSingleton<ParticlesUI> {
public:
    Engine::Ref<Engine::Particles> starsParticles;
    Engine::Ref<Engine::Object> starsAttractor;

    void FlyStars();
};

} // namespace Verelta
