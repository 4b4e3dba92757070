/*
 * Runs the menu music and the stored sound switches, keeps facts about the player, and hands out a
 * poster's picture by language. At its start MusicController reads both switches, sets the mixer
 * volumes from them and plays the menu track through the story engine's commands. Player counts
 * finished runs and finds the country with two web requests in turn, the answer to the first
 * becoming part of the second's address.
 */
#include "game/core/MusicController.h"

#include "game/core/Configs.h"
#include "game/core/SaveKeys.h"

#include "engine/audio/Audio.h"
#include "engine/base/Text.h"
#include "engine/host/Application.h"
#include "engine/web/Web.h"
#include "story/commands/BuiltInCommands.h"
#include "story/services/Services.h"
#include "story/services/StoryEngine.h"

#include <arpa/inet.h>
#include <nlohmann/json.hpp>

namespace Verelta {
namespace {

Engine::Preferences& Preferences() { return Engine::Application::Current().GetPreferences(); }

// The command is a local of the coroutine, so it lives until its execution has ended even when the
// caller does not wait.
Engine::Task<> PlayMenu() {
    Story::Commands::PlayBgm play;
    play.Path.Set(MusicController::MenuTrack);
    play.Loop.Set(true);
    play.FadeInDuration.Set(0.3f);
    co_await play.ExecuteAsync({});
}

// The 16 bytes hold an IPv6 address, the larger of the two forms. inet_pton accepts only a
// complete address, so extra text such as a path makes both calls fail.
bool IsIpAddress(const std::string& text) {
    unsigned char buffer[16];
    return inet_pton(AF_INET, text.c_str(), buffer) == 1 || inet_pton(AF_INET6, text.c_str(), buffer) == 1;
}

} // namespace

void MusicController::SetGroupVolume(const std::string& groupPath, const std::string& parameter, bool on) {
    auto& audio = Engine::Application::Current().GetAudio();
    // A mixer without the group is left as it is, with no error.
    if (audio.FindGroups(groupPath).empty()) return;
    // Zero is the "on" value here, not silence.
    audio.SetParameter(parameter, on ? 0.0f : -80.0f);
}

void MusicController::Start() {
    // An absent key counts as on, so a first run starts with music and sound.
    isMusicEnabled = Preferences().GetInt(SaveKeys::Settings::MusicEnabled, 1) != 0;
    isSfxEnabled = Preferences().GetInt(SaveKeys::Settings::SoundEnabled, 1) != 0;
    // The stored switches hold from the start, not only once the settings screen is opened.
    SetGroupVolume("Master/BGM", "BGM Volume", isMusicEnabled);
    SetGroupVolume("Master/SFX", "SFX Volume", isSfxEnabled);
    if (isMusicEnabled) PlayMenuMusic();
}

void MusicController::PlayMenuMusic() {
    // Set before the track has begun, so switching the music on again during the start does not
    // launch it twice.
    startedPlayingMusic = true;
    Spawn(PlayMenu());
}

// Stores the switch and starts the track if it has not been started. The volume is
// SetGroupVolume's part: switching off here does not stop a track that is playing.
void MusicController::SetIsMusicEnabled(bool enabled) {
    isMusicEnabled = enabled;
    Preferences().SetInt(SaveKeys::Settings::MusicEnabled, enabled ? 1 : 0);
    // Covers a run that began with music off: Start skipped the track, so the first switch to on
    // has to start it.
    if (enabled && !startedPlayingMusic) PlayMenuMusic();
}

void MusicController::SetIsSfxEnabled(bool enabled) {
    isSfxEnabled = enabled;
    Preferences().SetInt(SaveKeys::Settings::SoundEnabled, enabled ? 1 : 0);
}

// Each stop is awaited before the menu track starts, so neither can cut off the new music. The
// method therefore ends with the menu track playing, not in silence.
Engine::Task<> MusicController::Stop() {
    Story::Commands::StopBgm stopMusic;
    co_await stopMusic.ExecuteAsync({});
    Story::Commands::StopSfx stopSounds;
    co_await stopSounds.ExecuteAsync({});
    co_await PlayMenu();
}

std::optional<Player::LookupReply> Player::LookupReply::CreateFromJSON(const std::string& jsonString) {
    // The body comes from a web service that may answer with anything at all.
    auto json = nlohmann::json::parse(jsonString, nullptr, false);
    // Only a body that is no JSON gives no reply. Valid JSON without a text "countryName", even an
    // array or a number, gives a reply whose name keeps its default.
    if (json.is_discarded()) return std::nullopt;
    LookupReply reply;
    if (json.contains("countryName") && json["countryName"].is_string())
        reply.countryName = json["countryName"];
    return reply;
}

std::string Player::UID() { return Engine::Application::Current().DeviceId(); }

void Player::Start() {
    Engine::World::Current().KeepAcrossLoads(Owner());
    // Without the story's variable service the variable is left unset and the start goes on.
    if (auto* variables = Story::StoryEngine::TryGetService<Story::ICustomVariableManager>())
        variables->SetVariableValue(std::string(SaveKeys::IsInRussia), IsRussian() ? "true" : "false");
    gamesPlayed = Preferences().GetInt(SaveKeys::Player::GamesPlayed, 0);
}

// The count is raised and stored here, so a run that ends without this call is not added.
void Player::Quit() {
    ++gamesPlayed;
    Preferences().SetInt(SaveKeys::Player::GamesPlayed, gamesPlayed);
}

// Failures are logged and raised again, so the caller has to handle them; only a cancelled country
// request ends quietly. The one-second limit covers the second request alone, not the first.
Engine::Task<> Player::SetCountry() {
    try {
        auto& web = Engine::Application::Current().GetWeb();
        auto& build = Configs::Instance()->buildSettings;
        auto echo = co_await web.Send({"GET", build.ipEchoService});
        if (!echo.IsSuccess()) throw Engine::Error(fmt::format("The address lookup failed: {}", echo.error));
        // The reply goes into the next address: only a plain IP address may.
        std::string ip(Engine::Trimmed(echo.body));
        // The body is trimmed first because inet_pton would refuse a trailing line break.
        if (!IsIpAddress(ip)) throw Engine::Error("The address lookup did not answer with an IP address");
        // Whichever ends first: the lookup, or a second.
        Engine::CancellationSource timeout;
        timeout.CancelAfter(1.0);
        try {
            // The IP address is joined on directly, so the configured service address has to end
            // with its own slash.
            auto reply = co_await web.Send({"GET", build.geoIpService + ip + "/json/"}, timeout.Token());
            if (!reply.IsSuccess())
                throw Engine::Error(fmt::format("The country lookup failed: {}", reply.error));
            auto lookup = LookupReply::CreateFromJSON(reply.body);
            if (!lookup) throw Engine::Error("The country lookup failed: its reply is no JSON");
            // Reached only after every check has passed, so a failed lookup leaves the earlier
            // country in place.
            country = lookup->countryName;
        } catch (const Engine::CancelledError&) {
            // Too slow: the country stays as it was.
        }
    } catch (const std::exception& error) {
        Engine::Log::Error("The region lookup failed: {}", error.what());
        throw;
    }
}

} // namespace Verelta

namespace Verelta {

// Does not return null: a language without an entry raises PreconditionError, and an entry without
// a picture raises Error, so the two cases can be told apart.
std::shared_ptr<Engine::Sprite> Poster::Get(Engine::SystemLanguage language) const {
    auto found = localizedTitles.find(language);
    if (found == localizedTitles.end())
        throw Engine::PreconditionError(
            fmt::format("Poster has no entry for {}", Engine::LanguageName(language)));
    if (!found->second)
        throw Engine::Error(fmt::format("Запрашиваемое изображения для языка {0} не найдено",
                                        Engine::LanguageName(language)));
    return found->second;
}

} // namespace Verelta
