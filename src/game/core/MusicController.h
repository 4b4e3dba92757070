#pragma once

#include "game/core/Singleton.h"

#include "engine/assets/Assets.h"
#include "engine/base/SystemLanguage.h"
#include "engine/tasks/Task.h"

#include <map>
#include <memory>

#include <optional>
#include <string>

namespace Verelta {

/// The music and sound switches, and the menu's music.
class MusicController final : public AutoCleanupSingleton<MusicController> {
public:
    static constexpr const char* MenuTrack = "Menu";

    bool IsMusicEnabled() const { return isMusicEnabled; }
    /// Stores the switch; switched on for the first time in a run, it starts the menu music.
    void SetIsMusicEnabled(bool enabled);
    bool IsSfxEnabled() const { return isSfxEnabled; }
    void SetIsSfxEnabled(bool enabled);

    /// When a story is left: stops the story's music and sounds, and plays the menu music again.
    Engine::Task<> Stop();

    /// Mutes or opens a mixer group ("Master/BGM", "Master/SFX") through its exposed volume.
    static void SetGroupVolume(const std::string& groupPath, const std::string& parameter, bool on);

private:
    void Start() override;
    void PlayMenuMusic();

    bool isMusicEnabled = true;
    bool isSfxEnabled = true;
    bool startedPlayingMusic = false;
};

/// The player's profile: publishes the region flag to the scripts and counts played games.
class Player final : public AutoCleanupSingleton<Player> {
public:
    /// Has no members.
    class PlayerData {};

    /// The geo-IP reply, read by field name.
    struct LookupReply {
        std::string countryName;
        /// The reply in a body; none when the body is no JSON, which counts as a failed lookup.
        static std::optional<LookupReply> CreateFromJSON(const std::string& jsonString);
    };

    bool IsRussian() const { return country && *country == "Russia"; }
    const std::optional<std::string>& Country() const { return country; }
    int GamesPlayed() const { return gamesPlayed; }
    /// The device's identifier.
    static std::string UID();

private:
    // Nothing in the game calls Quit or SetCountry; their test reaches them through this.
    friend struct PlayerTesting;

    void Start() override;
    /// Counts a played game. Nothing calls it.
    void Quit();
    /// The region lookup: the public address, then its country, within a second. Nothing starts it.
    Engine::Task<> SetCountry();

    std::optional<std::string> country;
    int gamesPlayed = 0;
};

} // namespace Verelta

namespace Verelta {

/// A picture per language.
class Poster final : public Engine::Component {
public:
    /// A setting nothing reads.
    std::shared_ptr<Engine::Sprite> posterBase;
    std::map<Engine::SystemLanguage, std::shared_ptr<Engine::Sprite>> localizedTitles{
        {Engine::SystemLanguage::Russian, nullptr}, {Engine::SystemLanguage::English, nullptr}};

    /// The picture of the language; raises when it has none.
    std::shared_ptr<Engine::Sprite> Get(Engine::SystemLanguage language) const;
};

} // namespace Verelta
