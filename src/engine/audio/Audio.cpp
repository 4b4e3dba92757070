/*
 * Plays one music track and a set of sound effects through SDL_mixer, with volumes, fades and ends
 * worked out here from the scheduler's unscaled clock. Play and stop calls set up ramps and
 * completions, and Update then moves them on each time it runs: it ends what is over, starts a
 * queued track and hands the new gains to the mixer. Since the clock and not the mixer decides
 * when something ends, a run without a sound device keeps the same state and releases the same
 * waiting tasks.
 */
#include "engine/audio/Audio.h"

#include "engine/assets/Assets.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

Audio* current = nullptr;

struct GroupEntry {
    std::string_view path;
    std::string_view parameter;
    int parent;
};

// An entry's position is its index into `decibels`, and `parent` and MusicGroup are positions too,
// so reordering the entries means changing those with them.
constexpr GroupEntry Groups[] = {
    {"Master", "Master Volume", -1},
    {"Master/BGM", "BGM Volume", 0},
    {"Master/SFX", "SFX Volume", 0},
};
constexpr int MusicGroup = 1;

// A frame whose clock ends a hair short of a fade's end still ends it.
constexpr double Epsilon = 1e-6;

bool Reached(double now, double time) { return now >= time - Epsilon; }

// The mixer takes whole steps up to MIX_MAX_VOLUME, which is 128: a gain of 0.5 becomes 64, and
// one of 0.003 rounds to 0.
int ToMixerVolume(double gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0, 1.0) * MIX_MAX_VOLUME));
}

void RequireVolume(double volume) {
    Require(std::isfinite(volume) && volume >= 0 && volume <= 1, "A volume is from 0 to 1, not {}", volume);
}

void RequireFade(double seconds) {
    Require(std::isfinite(seconds) && seconds >= 0, "A fade lasts 0 seconds or more, not {}", seconds);
}

std::string Quoted(auto field) {
    std::string names;
    for (auto& group : Groups)
        names += fmt::format("{}\"{}\"", names.empty() ? "" : ", ", group.*field);
    return names;
}

} // namespace

// Signals by being destroyed: once its last owner lets go, the flag turns true. Whatever ends a
// fade, be it finishing, being replaced or shutdown, therefore releases the waiting task without a
// call of its own.
struct Audio::Completion {
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    ~Completion() { *done = true; }
};

namespace {
// Takes the flag and not the Completion, because a waiting task that owned the Completion would
// keep it alive and never finish.
Task<> Released(std::shared_ptr<bool> done) {
    co_await WaitUntil([done] { return *done; });
}
} // namespace

// Twenty decibels are a factor of ten, so -20 gives 0.1 and 0 gives 1. At SilentDecibels and below
// the result is exactly 0 and not a tiny remainder.
double DecibelsToGain(double decibels) {
    if (decibels <= Audio::SilentDecibels) return 0;
    return std::pow(10.0, decibels / 20);
}

double Audio::Ramp::At(double now) const {
    // Also keeps a ramp of 0 seconds away from the division below. Otherwise a ramp from 0.8 to 0
    // over 2 seconds stands at 0.6 after half a second.
    if (Done(now)) return to;
    return from + (to - from) * std::max(0.0, now - start) / seconds;
}

bool Audio::Ramp::Done(double now) const { return seconds <= 0 || Reached(now, start + seconds); }

Audio::Audio(Assets& assets) : assets(assets), decibels(std::size(Groups), 0.0) {
    // Checked before `current` is set, so a refused second Audio leaves the first one in place.
    Require(current == nullptr, "Only one Audio can run at a time: the sound device belongs to the process");
    current = this;
    OpenDevice();
}

Audio::~Audio() {
    if (mixerOpen) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    // Whoever waits on a fade is released rather than left hanging.
    sounds.clear();
    // Tracks and clips are freed while the mixer is still open, as SDL_mixer expects, so these
    // lines stay ahead of Mix_CloseAudio.
    music.reset();
    queued.reset();
    clips.clear();
    if (mixerOpen) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    current = nullptr;
}

Audio& Audio::Current() {
    Require(current != nullptr, "No audio is running");
    return *current;
}

bool Audio::HasCurrent() { return current != nullptr; }

// Leaves one of three states: audible and decoding, decoding only through the dummy output, or
// neither. Code that plays or sets mixer volumes asks `audible`; code that loads files asks
// `decoding`.
void Audio::OpenDevice() {
    auto reason = OpenMixer();
    if (reason.empty()) {
        audible = decoding = true;
        return;
    }
    Log::Warning("No sound device: playing silently: {}", reason);
    // SDL's dummy output opens without hardware. Nothing is played into it, but through it files
    // decode and their lengths are known, so a game without sound runs as one with it.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    reason = OpenMixer();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    decoding = reason.empty();
    if (!decoding) Log::Warning("Sound files are not decoded: {}", reason);
}

std::string Audio::OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return fmt::format("SDL audio did not start: {}", SDL_GetError());
    // 1024 frames a buffer: about 23 ms from a call to the ear.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, 1024) != 0) {
        std::string reason = Mix_GetError();
        // Balances the start above, so that the next attempt starts the subsystem afresh and can
        // pick another driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return reason;
    }
    mixerOpen = true;
    Mix_AllocateChannels(MaxSounds);
    return {};
}

double Audio::Now() const { return Scheduler::Current().Time(TimeKind::Unscaled); }

// The mixer.

int Audio::GroupIndex(std::string_view path) const {
    for (int i = 0; i < static_cast<int>(std::size(Groups)); ++i)
        if (Groups[i].path == path) return i;
    throw PreconditionError(
        fmt::format("No mixer group \"{}\": the groups are {}", path, Quoted(&GroupEntry::path)));
}

int Audio::ParameterIndex(std::string_view name) const {
    for (int i = 0; i < static_cast<int>(std::size(Groups)); ++i)
        if (Groups[i].parameter == name) return i;
    throw PreconditionError(fmt::format("No exposed mixer parameter \"{}\": the parameters are {}", name,
                                        Quoted(&GroupEntry::parameter)));
}

std::vector<MixerGroup> Audio::FindGroups(std::string_view path) const {
    Require(!path.empty(), "A mixer group path is empty");
    std::vector<MixerGroup> found;
    for (auto& group : Groups) {
        // The character after the prefix must be a slash: "Master" finds all three groups, while
        // "Master/B" finds none.
        bool below =
            group.path.size() > path.size() && group.path.starts_with(path) && group.path[path.size()] == '/';
        if (group.path == path || below)
            found.push_back({std::string(group.path), std::string(group.parameter)});
    }
    return found;
}

void Audio::SetParameter(std::string_view name, double value) {
    int index = ParameterIndex(name);
    Require(std::isfinite(value) && value <= 0,
            "\"{}\" is set in decibels from -80 to 0, not {}: the mixer cannot amplify", name, value);
    // Lower values are stored as SilentDecibels, which is what GetParameter then returns.
    decibels[index] = std::max(value, SilentDecibels);
    // Without a scheduler there is no time to evaluate the fades at; the stored value takes effect
    // at the next ApplyVolumes.
    if (Scheduler::HasCurrent()) ApplyVolumes(Now());
}

double Audio::GetParameter(std::string_view name) const { return decibels[ParameterIndex(name)]; }

double Audio::GroupGain(std::string_view path) const { return GroupGain(GroupIndex(path)); }

// Multiplies the gains up the parent chain: with Master at -20 dB and BGM at -20 dB, music gets
// 0.1 * 0.1 = 0.01.
double Audio::GroupGain(int group) const {
    double gain = 1;
    for (int at = group; at >= 0; at = Groups[at].parent)
        gain *= DecibelsToGain(decibels[at]);
    return gain;
}

// Loading.

std::filesystem::path Audio::PathOf(const std::string& key) const {
    if (std::filesystem::path(key).extension().empty()) return assets.PathOf(key + ".ogg");
    return assets.PathOf(key);
}

Audio::Track Audio::LoadTrack(const std::string& key, bool loop, double volume) {
    Track track{key, loop, volume, std::nullopt, nullptr};
    // Resolved before the decoding check, so a missing file raises an error in a silent run too.
    auto path = PathOf(key);
    if (!decoding) return track;
    Mix_Music* native = Mix_LoadMUS(path.c_str());
    if (!native) throw Error(fmt::format("Could not decode the music {}: {}", path.string(), Mix_GetError()));
    track.native = std::shared_ptr<Mix_Music>(native, Mix_FreeMusic);
    // A length that the mixer cannot tell stays unset, and UpdateMusic then never ends the track
    // by time.
    if (double length = Mix_MusicDuration(native); length > 0) track.length = length;
    return track;
}

const Audio::Clip& Audio::LoadClip(const std::string& key) {
    if (auto found = clips.find(key); found != clips.end()) return found->second;
    auto path = PathOf(key);
    static const Clip undecoded;
    if (!decoding) return undecoded;
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) throw Error(fmt::format("Could not read the sound {}: {}", path.string(), SDL_GetError()));
    // Closed here: SDL_mixer leaves a file too short for a header open when it owns it.
    Mix_Chunk* native = Mix_LoadWAV_RW(file, 0);
    SDL_RWclose(file);
    if (!native) throw Error(fmt::format("Could not decode the sound {}: {}", path.string(), Mix_GetError()));
    Clip clip{std::shared_ptr<Mix_Chunk>(native, Mix_FreeChunk), 0};
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
        double bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        // The mixer has converted the samples to the device's format, so the length follows from
        // that: 88200 bytes at 44100 Hz, stereo, 16 bits (176400 bytes a second) last 0.5 seconds.
        clip.length = native->alen / bytesPerSecond;
    }
    return clips.emplace(key, std::move(clip)).first->second;
}

// Music.

Task<> Audio::PlayMusic(std::string key, bool loop, double fadeInSeconds, double volume) {
    RequireVolume(volume);
    RequireFade(fadeInSeconds);
    // Loaded first, so that a track that cannot play leaves the one playing alone.
    auto track = LoadTrack(key, loop, volume);
    double now = Now();
    auto fadeIn = std::make_shared<Completion>();
    auto done = fadeIn->done;
    // The same track playing on with the same looping is not restarted: it only ramps from its
    // present level to the new volume. Replacing its completion releases whoever waited on the
    // earlier fade.
    if (music && !music->stopping && !queued && music->track.key == key && music->track.loop == loop) {
        music->track.volume = volume;
        music->level = {music->level.At(now), volume, now, fadeInSeconds};
        music->fadeIn = std::move(fadeIn);
    } else if (!music) {
        StartTrack(std::move(track), fadeInSeconds, std::move(fadeIn));
    } else {
        // There is room for one waiting track, so a newer request replaces it and releases its
        // waiter. The old track fades out over the same time that the new one fades in: with 2
        // seconds, the caller waits about 4.
        queued = Queued{std::move(track), fadeInSeconds, std::move(fadeIn)};
        FadeMusicOut(now, fadeInSeconds);
    }
    // Run at once and not left to the next Update, so that a fade of 0 seconds switches tracks
    // within this call.
    UpdateMusic(now);
    ApplyVolumes(now);
    co_await Released(std::move(done));
}

Task<> Audio::StopMusic(double fadeOutSeconds) {
    RequireFade(fadeOutSeconds);
    // Dropped even when nothing is left to fade, or the waiting track would start once the present
    // one ends.
    queued.reset();
    if (!music) co_return;
    double now = Now();
    auto silenced = std::make_shared<Completion>();
    auto done = silenced->done;
    music->silenced.push_back(std::move(silenced));
    FadeMusicOut(now, fadeOutSeconds);
    UpdateMusic(now);
    ApplyVolumes(now);
    co_await Released(std::move(done));
}

// Names the track that was asked for last, even while its predecessor is still fading out; music
// that fades to nothing counts as none.
std::string Audio::CurrentMusic() const {
    if (queued) return queued->track.key;
    if (music && !music->stopping) return music->track.key;
    return {};
}

void Audio::StartTrack(Track track, double fadeInSeconds, std::shared_ptr<Completion> fadeIn) {
    double now = Now();
    double volume = track.volume;
    music = Music{std::move(track), now, {0, volume, now, fadeInSeconds}, false, 0, std::move(fadeIn), {}};
    ApplyVolumes(now); // before it is heard, so that a fade starts from silence
    if (audible && music->track.native &&
        Mix_PlayMusic(music->track.native.get(), music->track.loop ? -1 : 1) != 0)
        Log::Warning("Could not play the music \"{}\": {}", music->track.key, Mix_GetError());
}

void Audio::FadeMusicOut(double now, double seconds) {
    music->stopping = true;
    music->fadeIn.reset();
    // Starts at the present level, so cutting into a fade that is still running causes no jump in
    // volume.
    music->level = {music->level.At(now), 0, now, seconds};
}

void Audio::EndMusic() {
    if (audible) Mix_HaltMusic();
    // Destroying the music also drops its completions, which releases the tasks waiting in
    // StopMusic.
    music.reset();
    if (!queued) return;
    auto next = std::move(*queued);
    queued.reset();
    StartTrack(std::move(next.track), next.fadeInSeconds, std::move(next.fadeIn));
}

void Audio::UpdateMusic(double now) {
    if (!music) return;
    auto& track = music->track;
    // Applies during a fade-out as well: a track that reaches its end early makes way for the
    // queued one at once.
    bool ended = !track.loop && track.length && Reached(now, music->started + *track.length);
    if (ended || (music->stopping && music->level.Done(now))) EndMusic();
    // Checked after EndMusic too: the track that follows may be at its volume from the start.
    if (music && !music->stopping && music->level.Done(now)) music->fadeIn.reset();
}

// Sound effects.

SoundId Audio::PlaySound(std::string key, double volume, std::string group) {
    RequireVolume(volume);
    int groupIndex = GroupIndex(group);
    const Clip& clip = LoadClip(key);
    SoundId id = nextSound++;
    // Without a decoder its length is unknown: it is over as soon as it starts.
    if (clip.length <= 0) return id;
    // The vector is in starting order, so index 0 is the oldest sound. Making room first also
    // means that FreeChannel finds a channel below.
    while (sounds.size() >= static_cast<std::size_t>(MaxSounds))
        RemoveSound(0);
    double now = Now();
    Sound sound;
    sound.id = id;
    sound.group = groupIndex;
    sound.volume = volume;
    sound.ends = now + clip.length;
    sound.fade = {1, 1, now, 0};
    // Shares ownership of the samples, so the sound does not depend on the clip cache to keep
    // them.
    sound.native = clip.native;
    if (audible) sound.channel = FreeChannel();
    sounds.push_back(std::move(sound));
    // The channel gets its volume before it plays, so the sound is not heard at the level its
    // predecessor left there.
    ApplyVolumes(now);
    if (audible && Mix_PlayChannel(sounds.back().channel, clip.native.get(), 0) < 0)
        Log::Warning("Could not play the sound \"{}\": {}", key, Mix_GetError());
    return id;
}

Task<> Audio::StopSounds(double fadeOutSeconds) {
    RequireFade(fadeOutSeconds);
    if (sounds.empty()) co_return;
    double now = Now();
    auto silenced = std::make_shared<Completion>();
    auto done = silenced->done;
    for (auto& sound : sounds) {
        sound.fade = {sound.fade.At(now), 0, now, fadeOutSeconds};
        sound.stopping = true;
        // All the sounds share one completion, so the caller is released when the last of them is
        // gone, whether it faded out or simply ended.
        sound.silenced.push_back(silenced);
    }
    // The coroutine's own reference has to go before the wait, or the flag would never turn true.
    silenced.reset();
    UpdateSounds(now);
    ApplyVolumes(now);
    co_await Released(std::move(done));
}

double Audio::SoundGain(SoundId id) const {
    auto* sound = FindSound(id);
    return sound ? sound->gain : 0;
}

const Audio::Sound* Audio::FindSound(SoundId id) const {
    auto found = std::find_if(sounds.begin(), sounds.end(), [id](auto& sound) { return sound.id == id; });
    return found == sounds.end() ? nullptr : &*found;
}

int Audio::FreeChannel() const {
    for (int channel = 0; channel < MaxSounds; ++channel) {
        bool taken = std::any_of(sounds.begin(), sounds.end(),
                                 [channel](auto& sound) { return sound.channel == channel; });
        if (!taken) return channel;
    }
    return -1;
}

void Audio::RemoveSound(std::size_t index) {
    if (audible && sounds[index].channel >= 0) Mix_HaltChannel(sounds[index].channel);
    sounds.erase(sounds.begin() + static_cast<std::ptrdiff_t>(index));
}

void Audio::UpdateSounds(double now) {
    // Goes backwards, since erasing an entry shifts only those after it, which have been visited
    // already.
    for (std::size_t i = sounds.size(); i-- > 0;) {
        auto& sound = sounds[i];
        if (Reached(now, sound.ends) || (sound.stopping && sound.fade.Done(now))) RemoveSound(i);
    }
}

// Every frame.

void Audio::Update() {
    double now = Now();
    UpdateMusic(now);
    UpdateSounds(now);
    ApplyVolumes(now);
}

// Gains are worked out even when nothing is audible, so SoundGain gives the same answers in a
// silent run.
void Audio::ApplyVolumes(double now) {
    if (music) {
        music->gain = music->level.At(now) * GroupGain(MusicGroup);
        if (audible) Mix_VolumeMusic(ToMixerVolume(music->gain));
    }
    for (auto& sound : sounds) {
        sound.gain = sound.volume * sound.fade.At(now) * GroupGain(sound.group);
        if (audible && sound.channel >= 0) Mix_Volume(sound.channel, ToMixerVolume(sound.gain));
    }
}

} // namespace Engine
