/*
 * Builds an appearance string from the wardrobe's last dressing and applies it by two routes:
 * directly while the host object is created, and through a ModifyCharacter command once a later
 * SetDressing finds the actor visible. ApplyAppearance widens a string with matching back and ear
 * layers before the base class gets it. SetDressing can still be waiting when the actor is
 * disposed of, so both sides share the alive flag.
 */
#include "game/novel/MainCharacter.h"

#include "game/wardrobe/WardrobeController.h"

#include "engine/base/Log.h"
#include "engine/scene/Object.h"
#include "engine/tasks/TaskCombinators.h"
#include "engine/ui/Animator.h"
#include "story/commands/BuiltInCommands.h"

#include <fmt/format.h>

namespace Verelta {

MainCharacter::MainCharacter(std::string id, const Story::ActorMetadata& metadata)
    : LayeredCharacter(std::move(id), metadata) {}

Engine::Task<> MainCharacter::InitializeAsync() { co_await LayeredCharacter::InitializeAsync(); }

// The flag drops before the base class disposes of anything, so a SetDressing still waiting ends
// without revealing.
void MainCharacter::Dispose() {
    *alive = false;
    LayeredCharacter::Dispose();
}

std::string MainCharacter::DressingAppearance() {
    auto* wardrobe = Wardrobe::WardrobeController::Instance();
    // With no wardrobe or no wardrobe data, a default DressingData supplies the three values.
    Wardrobe::DressingData dressing =
        wardrobe && wardrobe->Data() ? wardrobe->Data()->LastDressing() : Wardrobe::DressingData();
    return fmt::format("person/race_{}>,", dressing.GetVar(WardrobeSelectionMode::Race)) +
           fmt::format("hair>hairstyle_{},", dressing.GetVar(WardrobeSelectionMode::Hairstyle)) +
           fmt::format("look>outfit_{}", dressing.GetVar(WardrobeSelectionMode::Outfit));
}

Engine::Object* MainCharacter::CreateHostObject(Engine::Object& parent) {
    auto* host = LayeredCharacter::CreateHostObject(parent);
    // Dressed before she is first seen: a new chapter shows her as the wardrobe has her.
    ApplyAppearance(DressingAppearance());
    return host;
}

bool MainCharacter::HasLayer(const std::string& path) const {
    for (auto& layer : Metadata().layers)
        if (layer.first == path) return true;
    return false;
}

void MainCharacter::ApplyAppearance(const std::string& appearance) {
    std::string full = appearance;
    // Copies a group's chosen layer to its companion group if the metadata has that layer:
    // "hair>hairstyle_5" adds ",hairBack>hairstyle_5". The group must open the string or follow a
    // comma, so a longer name ending in "hair" does not match.
    auto follow = [&](const std::string& group, const std::string& companion) {
        auto at = appearance.find(group + ">");
        if (at == std::string::npos || (at > 0 && appearance[at - 1] != ',')) return;
        auto start = at + group.size() + 1;
        auto layer = appearance.substr(start, appearance.find(',', start) - start);
        if (!layer.empty() && HasLayer(companion + "/" + layer)) full += "," + companion + ">" + layer;
    };
    follow("hair", "hairBack");
    follow("look", "lookBack");
    // "person/race_2>": the ears of that race.
    if (auto at = appearance.find("person/race_"); at != std::string::npos) {
        // Skipping the seven characters of "person/" leaves "race_2", the layer name sought under
        // "ears/".
        auto end = appearance.find('>', at);
        auto race = appearance.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7);
        if (race.find('/') == std::string::npos && HasLayer("ears/" + race)) full += ",ears>" + race;
    }
    LayeredCharacter::ApplyAppearance(full);
}

Engine::Task<> MainCharacter::SetDressing() {
    Engine::Log::Info("SetDressing");
    // The coroutine's own copy of the pointer outlives the actor; testing it first keeps Visible()
    // from running on a disposed one.
    auto token = alive;
    co_await Engine::WaitUntil([this, token] { return !*token || Visible(); });
    if (!*token) co_return;
    RevealDressing();
}

void MainCharacter::RevealDressing() {
    auto command = std::make_shared<Story::Commands::ModifyCharacter>();
    command->Id.Set(Id());
    command->Appearance.Set(DressingAppearance());
    // The command is a parameter, not a capture, so the coroutine frame owns it after the lambda
    // is gone.
    Engine::Forget([](std::shared_ptr<Story::Commands::ModifyCharacter> modify) -> Engine::Task<> {
        co_await modify->ExecuteAsync({});
    }(command));
    Engine::Log::Info("RevealLayeredCharacter");
}

void Eyes::OnAppearanceChanged(const std::string&) {
    if (auto* animator = Get<Engine::Animator>()) animator->SetTrigger("Close");
}

} // namespace Verelta
