#pragma once

#include "engine/tasks/Task.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _Mix_Music;
struct Mix_Chunk;

namespace Engine {

class Assets;

/// A mixer group: a path of names below "Master", and the exposed parameter that sets its volume.
struct MixerGroup {
    std::string path;
    std::string parameter;
};

/// The linear gain of a level in decibels: 10^(dB/20), with -80 dB and below silent.
double DecibelsToGain(double decibels);

/// Identifies one playing sound effect.
using SoundId = int;

/// Music and sound effects, mixed through groups whose volumes are exposed parameters in decibels.
/// One per run, on the main thread; Current() finds it. It starts SDL's audio itself. It keeps its
/// own timeline on the unscaled clock, so what plays, the fades and the volumes are the same whether
/// or not a sound device is there: without one it plays silently. A fade that a later call replaces
/// or drops completes at that call, and every fade completes when the Audio goes.
class Audio {
public:
    explicit Audio(Assets& assets);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    static Audio& Current();
    static bool HasCurrent();

    /// Whether nothing is heard because no sound device could be opened.
    bool IsSilent() const { return !audible; }

    // The mixer.

    /// The group at `path` and the groups below it, parents first: "Master/BGM" finds that one.
    std::vector<MixerGroup> FindGroups(std::string_view path) const;
    /// Sets an exposed volume ("Master Volume", "BGM Volume", "SFX Volume") in decibels, at most 0;
    /// anything at or below -80 is stored as -80, silence. What plays follows at once.
    void SetParameter(std::string_view name, double decibels);
    double GetParameter(std::string_view name) const;
    /// The gain of a group: its own times its parents'.
    double GroupGain(std::string_view path) const;

    // Music: one track at a time, in "Master/BGM".

    /// Starts a track by asset key (".ogg" assumed without an extension), fading in from silence.
    /// A different track that plays fades out first over the same time; the same track plays on
    /// and only moves to the new volume. Completes when the new track has faded in. A file that is
    /// missing or does not decode faults the task, naming its path, and leaves what plays alone.
    Task<> PlayMusic(std::string key, bool loop = true, double fadeInSeconds = 0, double volume = 1);
    /// Fades the track out and stops it; completes when it is silent.
    Task<> StopMusic(double fadeOutSeconds = 0);
    /// The track that plays or is about to, empty when none; not one that is fading out to stop.
    std::string CurrentMusic() const;
    /// Whether a track plays, one fading out included.
    bool IsMusicPlaying() const { return music.has_value(); }
    /// The gain applied to the music now: its fade and volume times its group's gain.
    double MusicGain() const { return music ? music->gain : 0; }

    // Sound effects: several at once, each in a group.

    /// Plays an effect by asset key once, in the group at that full path; the oldest stops when too
    /// many play. Decoded effects are kept for the run. Raises for a file that is missing or does
    /// not decode, naming its path.
    SoundId PlaySound(std::string key, double volume = 1, std::string group = "Master/SFX");
    /// Fades out every effect that plays and stops them; completes when all are silent.
    Task<> StopSounds(double fadeOutSeconds = 0);
    bool IsSoundPlaying(SoundId id) const { return FindSound(id) != nullptr; }
    std::size_t PlayingSoundCount() const { return sounds.size(); }
    /// The gain applied to an effect now, 0 once it has ended.
    double SoundGain(SoundId id) const;

    /// Moves the fades on and ends what has played out. The frame loop calls it once a frame, after
    /// the clocks have moved and before the waits are resumed.
    void Update();

    static constexpr int MaxSounds = 16;
    static constexpr double SilentDecibels = -80;

private:
    /// A level that moves in a straight line from one value to another over some seconds.
    struct Ramp {
        double from = 0, to = 0, start = 0, seconds = 0;
        double At(double now) const;
        bool Done(double now) const;
    };
    /// Held by what a caller awaits; the wait ends when the last holder lets go.
    struct Completion;
    struct Track {
        std::string key;
        bool loop = true;
        double volume = 1;
        std::optional<double> length; // unknown without a decoder
        std::shared_ptr<_Mix_Music> native;
    };
    struct Music {
        Track track;
        double started = 0;
        Ramp level;
        bool stopping = false; // fading to silence, then gone
        double gain = 0;
        std::shared_ptr<Completion> fadeIn;
        std::vector<std::shared_ptr<Completion>> silenced;
    };
    /// The track that starts when the one playing has faded out.
    struct Queued {
        Track track;
        double fadeInSeconds = 0;
        std::shared_ptr<Completion> fadeIn;
    };
    struct Clip {
        std::shared_ptr<Mix_Chunk> native;
        double length = 0;
    };
    struct Sound {
        SoundId id = 0;
        int group = 0;
        double volume = 1;
        double ends = 0;
        int channel = -1;
        Ramp fade;
        bool stopping = false;
        double gain = 0;
        std::shared_ptr<Mix_Chunk> native;
        std::vector<std::shared_ptr<Completion>> silenced;
    };

    void OpenDevice();
    std::string OpenMixer();
    double Now() const;
    std::filesystem::path PathOf(const std::string& key) const;
    Track LoadTrack(const std::string& key, bool loop, double volume);
    const Clip& LoadClip(const std::string& key);
    int GroupIndex(std::string_view path) const;
    int ParameterIndex(std::string_view name) const;
    double GroupGain(int group) const;

    void StartTrack(Track track, double fadeInSeconds, std::shared_ptr<Completion> fadeIn);
    void FadeMusicOut(double now, double seconds);
    void EndMusic();
    void UpdateMusic(double now);
    void UpdateSounds(double now);
    void RemoveSound(std::size_t index);
    const Sound* FindSound(SoundId id) const;
    int FreeChannel() const;
    void ApplyVolumes(double now);

    Assets& assets;
    bool mixerOpen = false;
    bool audible = false;  // a device plays what is mixed
    bool decoding = false; // files decode, with or without a device

    std::vector<double> decibels;

    std::optional<Music> music;
    std::optional<Queued> queued;

    std::vector<Sound> sounds; // oldest first
    SoundId nextSound = 1;
    std::map<std::string, Clip> clips;
};

} // namespace Engine
