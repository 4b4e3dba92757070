#pragma once

#include "game/core/Singleton.h"

#include <set>
#include <string>

namespace Verelta {

/// The characters the story has introduced to the player, whom the relationships popup lists. The
/// set is stored whenever it grows, so that a phone that never quits the game keeps it.
class CharactersIntroductor final : public AutoCleanupSingleton<CharactersIntroductor> {
public:
    const std::set<std::string>& Characters();
    void Add(const std::string& character);
    /// Empties the set, and the stored one.
    void ResetAll();

private:
    void Start() override { Load(); }
    void OnApplicationQuit() override;
    /// Reads the stored set, once a run, before anything changes it.
    void Load();
    void Store() const;

    std::set<std::string> characters;
    bool loaded = false;
};

} // namespace Verelta
