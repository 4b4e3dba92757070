/*
 * Keeps the set of introduced characters in memory, read from storage on first use and written
 * back when it grows, is emptied or the game quits.
 */
#include "game/novel/CharactersIntroductor.h"

#include "game/core/SaveKeys.h"
#include "game/core/SaveLoadData.h"

namespace Verelta {

const std::set<std::string>& CharactersIntroductor::Characters() {
    Load();
    return characters;
}

void CharactersIntroductor::Load() {
    if (loaded) return;
    loaded = true;
    SaveLoadData::Instance()->TryLoad(SaveKeys::IntroducedCharacters, characters);
}

void CharactersIntroductor::Store() const {
    SaveLoadData::Instance()->Save(SaveKeys::IntroducedCharacters, characters);
}

void CharactersIntroductor::Add(const std::string& character) {
    Load();
    if (characters.insert(character).second) Store();
}

void CharactersIntroductor::ResetAll() {
    loaded = true;
    characters.clear();
    Store();
}

void CharactersIntroductor::OnApplicationQuit() {
    AutoCleanupSingleton::OnApplicationQuit();
    // A set that was not read yet is empty here, and storing it would wipe the saved one.
    if (loaded && AutoCleanupSingleton<SaveLoadData>::Exists()) Store();
}

} // namespace Verelta
