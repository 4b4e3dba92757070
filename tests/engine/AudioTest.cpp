/*
 * Plays generated sounds through Audio and checks gains, completion of fades, and what is reported
 * as playing, once with SDL's audio driver as the environment sets it and once with a driver that
 * cannot open. The fixture writes the files, builds the Audio over them and steps a scheduler by
 * quarter seconds, so fades and lengths can be worked out exactly: a fade of 0.5 s takes two
 * frames. Where there is a device, the mixer's own volumes are compared with the reported gains.
 * The decibel conversion is tested separately, without a fixture.
 */
#include "engine/audio/Audio.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "support/Stage.h"

#include <SDL_mixer.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace Engine;

namespace {

/// Writes a mono 16-bit WAV file of a quiet square wave.
void WriteWav(const std::filesystem::path& path, double seconds) {
    const std::uint32_t rate = 22050;
    // A length of 0.5 s gives 11025 frames, and 10 s gives 220500.
    const auto frames = static_cast<std::uint32_t>(std::lround(seconds * rate));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    // Writes the lowest bytes first, as WAV requires, whatever the machine's own byte order: 22050
    // is 0x5622, so it goes out as 22, 56, 00, 00.
    auto word = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file.put(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    file << "RIFF";
    // The size counts what follows this field: 36 bytes of headers and two bytes per frame, so
    // 44136 for one second.
    word(36 + frames * 2, 4);
    file << "WAVEfmt ";
    word(16, 4);
    word(1, 2); // PCM
    word(1, 2); // mono
    word(rate, 4);
    // Bytes per second: 22050 frames of two bytes make 44100.
    word(rate * 2, 4);
    word(2, 2);
    word(16, 2);
    file << "data";
    word(frames * 2, 4);
    // The sign flips after 25 samples, so a full wave takes 50 and sounds at 22050 / 50 = 441 Hz.
    // The cast keeps the two's complement bits of -1500, of which word writes the low two bytes.
    for (std::uint32_t i = 0; i < frames; ++i)
        word(static_cast<std::uint16_t>(i / 25 % 2 ? 1500 : -1500), 2);
}

enum class Device { Dummy, Unavailable };

/// An Audio on SDL's dummy device, or with every device failing to open, over a content folder of
/// generated sounds, driven by frames of a quarter second on the unscaled clock.
class AudioTest : public testing::TestWithParam<Device> {
protected:
    AudioTest() {
        WriteWav(content.Path() / "audio/Menu.wav", 1);
        WriteWav(content.Path() / "audio/Story.wav", 1);
        WriteWav(content.Path() / "sfx/Click.wav", 0.5);
        WriteWav(content.Path() / "sfx/Rain.wav", 10);
        // The folder exists by now because WriteWav created it for the music above.
        std::ofstream(content.Path() / "audio/Broken.wav") << "not a sound";
        // The time scale is 0 so that only the unscaled clock moves.
        scheduler.SetTimeScale(0);
        // Added before the Audio is built, so that a warning raised during its construction is
        // counted as well.
        listener = Log::AddListener([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Warning && text.starts_with("No sound device: playing silently: "))
                ++warnings;
        });
        // Copied into a string, because the pointer from getenv may no longer be valid once setenv
        // has run.
        std::optional<std::string> driver;
        if (const char* set = std::getenv("SDL_AUDIODRIVER")) driver = set;
        if (GetParam() == Device::Unavailable) setenv("SDL_AUDIODRIVER", "unavailable", 1);
        // The driver variable is changed only around this construction and then put back, or
        // removed if it was not set, so that later tests see the environment they started with.
        audio = std::make_unique<Audio>(assets);
        if (driver)
            setenv("SDL_AUDIODRIVER", driver->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    ~AudioTest() override {
        // The Audio goes first, while the listener is still in place; the listener goes next,
        // because it captures this fixture and must not be called after it.
        audio.reset();
        Log::RemoveListener(listener);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock moves first, so Update works with the new time; due work runs last, after
            // the audio has been brought up to that time.
            scheduler.BeginFrame(0.25);
            audio->Update();
            scheduler.RunDue();
        }
    }

    /// With a device, what the mixer applies is what the audio reports.
    void ExpectMixerMusicVolume() {
        // Passing -1 reads the volume without changing it. The mixer works in whole steps up to
        // MIX_MAX_VOLUME, which is 128, so a gain of 0.4 becomes 51.2 and is rounded to 51.
        if (GetParam() == Device::Dummy)
            EXPECT_EQ(Mix_VolumeMusic(-1), std::lround(audio->MusicGain() * MIX_MAX_VOLUME));
    }
    // The caller must know which channel the sound was given, which follows from the order in
    // which the test started its effects.
    void ExpectMixerChannelVolume(int channel, SoundId sound) {
        if (GetParam() == Device::Dummy)
            EXPECT_EQ(Mix_Volume(channel, -1), std::lround(audio->SoundGain(sound) * MIX_MAX_VOLUME));
    }

    Testing::TempFolder content;
    Scheduler scheduler;
    // Built from the content folder's path and then handed to the Audio, so these members must
    // stay declared in this order.
    Assets assets{content.Path(), nullptr};
    std::unique_ptr<Audio> audio;
    int listener = 0;
    int warnings = 0;
};

INSTANTIATE_TEST_SUITE_P(Audio, AudioTest, testing::Values(Device::Dummy, Device::Unavailable),
                         [](const auto& info) {
                             return info.param == Device::Dummy ? "Dummy" : "Unavailable";
                         });

} // namespace

TEST(AudioGain, DecibelsToGain) {
    struct Case {
        double decibels, gain;
    };
    // The gain is 10^(dB / 20), so -20 dB gives 0.1. At -80 dB it drops to exactly 0, where the
    // formula would still give 0.0001; the tolerance of 1e-6 is fine enough to tell the two apart.
    for (auto [decibels, gain] : {Case{0, 1}, Case{-20, 0.1}, Case{-40, 0.01}, Case{-6.0206, 0.5},
                                  Case{-79.9, 1.0116e-4}, Case{-80, 0}, Case{-200, 0}})
        EXPECT_NEAR(DecibelsToGain(decibels), gain, 1e-6) << decibels << " dB";
}

TEST_P(AudioTest, WarnsOnceAndOnlyWithoutADevice) {
    auto play = audio->PlayMusic("audio/Menu.wav", true, 0.5);
    audio->PlaySound("sfx/Click.wav");
    audio->SetParameter("SFX Volume", -80);
    // Four frames are one second, enough for the 0.5 s fade to finish before the music is stopped.
    Frames(4);
    auto stop = audio->StopMusic(0.5);
    Frames(4);
    EXPECT_EQ(audio->IsSilent(), GetParam() == Device::Unavailable);
    // Playing music, playing an effect, changing a parameter and stopping add up to a single
    // warning.
    EXPECT_EQ(warnings, GetParam() == Device::Unavailable ? 1 : 0);
}

TEST_P(AudioTest, GroupsAreFoundByPathAndTheirGainsMultiply) {
    auto paths = [this](std::string_view query) {
        std::vector<std::string> found;
        for (auto& group : audio->FindGroups(query))
            found.push_back(group.path + ":" + group.parameter);
        return found;
    };
    EXPECT_EQ(paths("Master/BGM"), std::vector<std::string>{"Master/BGM:BGM Volume"});
    // A path finds its group and the groups below it, parent first.
    EXPECT_EQ(paths("Master"), (std::vector<std::string>{"Master:Master Volume", "Master/BGM:BGM Volume",
                                                         "Master/SFX:SFX Volume"}));
    // Whole path segments must match, starting from the root: neither part of a name nor a child's
    // name alone finds anything.
    EXPECT_TRUE(paths("Master/BG").empty());
    EXPECT_TRUE(paths("BGM").empty());

    audio->SetParameter("Master Volume", -20);
    audio->SetParameter("BGM Volume", -6.0206);
    // Master at -20 dB gives 0.1 and BGM at -6.0206 dB gives 0.5, so together 0.05. SFX is still
    // at 0 dB and keeps the master's 0.1.
    EXPECT_NEAR(audio->GroupGain("Master/BGM"), 0.05, 1e-6);
    EXPECT_NEAR(audio->GroupGain("Master/SFX"), 0.1, 1e-6);
    audio->SetParameter("SFX Volume", -120);
    // A value below the range is raised to -80, whereas one above 0 is refused, as the next test
    // shows.
    EXPECT_EQ(audio->GetParameter("SFX Volume"), -80);
    EXPECT_EQ(audio->GroupGain("Master/SFX"), 0);
}

TEST_P(AudioTest, BadArgumentsAreRefusedWithTheirReason) {
    struct Case {
        std::function<void()> call;
        std::string says;
    };
    // Names are case-sensitive, so "bgm volume" is unknown. NaN needs a case of its own because it
    // compares false with both ends of a range.
    std::vector<Case> cases{
        {[&] { audio->SetParameter("Voice Volume", 0); }, "\"Voice Volume\""},
        {[&] { audio->SetParameter("BGM Volume", 6); }, "cannot amplify"},
        {[&] { audio->SetParameter("BGM Volume", std::nan("")); }, "from -80 to 0"},
        {[&] { (void)audio->GetParameter("bgm volume"); }, "\"bgm volume\""},
        {[&] { audio->PlaySound("sfx/Click.wav", 1, "Master/Voice"); }, "No mixer group \"Master/Voice\""},
        {[&] { audio->PlaySound("sfx/Click.wav", 1.5); }, "from 0 to 1"},
        {[&] { (void)audio->FindGroups(""); }, "empty"},
    };
    for (auto& [call, says] : cases) {
        try {
            call();
            ADD_FAILURE() << "accepted, though it should say " << says;
        } catch (const PreconditionError& error) {
            EXPECT_NE(std::string(error.what()).find(says), std::string::npos) << error.what();
        }
    }
    // A task reports its refusal instead of raising it.
    auto fade = audio->StopMusic(-1);
    ASSERT_TRUE(fade.IsFaulted());
    EXPECT_THROW(fade.Result(), PreconditionError);
    // The refused values, 6 and NaN, left the parameter as it was.
    EXPECT_EQ(audio->GetParameter("BGM Volume"), 0);
}

TEST_P(AudioTest, MusicFadesInAndOutOnTheUnscaledClock) {
    auto fadeIn = audio->PlayMusic("audio/Menu.wav", true, 1.0, 0.8);
    EXPECT_EQ(audio->CurrentMusic(), "audio/Menu.wav");
    EXPECT_TRUE(audio->IsMusicPlaying());
    // The track starts silent as soon as it is asked for, before a frame has run.
    EXPECT_EQ(audio->MusicGain(), 0);
    ExpectMixerMusicVolume();
    Frames(2);
    // Two frames are 0.5 s, half of the fade towards 0.8.
    EXPECT_NEAR(audio->MusicGain(), 0.4, 1e-9);
    ExpectMixerMusicVolume();
    EXPECT_FALSE(fadeIn.IsCompleted());
    Frames(2);
    EXPECT_NEAR(audio->MusicGain(), 0.8, 1e-9);
    EXPECT_TRUE(fadeIn.IsSucceeded());

    // It loops past its length; stopping clears it at once and silences it over the fade.
    Frames(8);
    // Three seconds have passed since the start of a file one second long.
    EXPECT_NEAR(audio->MusicGain(), 0.8, 1e-9);
    auto fadeOut = audio->StopMusic(0.5);
    // The current track is what was last asked for, while IsMusicPlaying tells what can still be
    // heard, so the two differ during a fade-out.
    EXPECT_EQ(audio->CurrentMusic(), "");
    EXPECT_TRUE(audio->IsMusicPlaying());
    Frames(1);
    EXPECT_NEAR(audio->MusicGain(), 0.4, 1e-9);
    ExpectMixerMusicVolume();
    EXPECT_FALSE(fadeOut.IsCompleted());
    Frames(1);
    EXPECT_TRUE(fadeOut.IsSucceeded());
    EXPECT_FALSE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->MusicGain(), 0);

    // Without a fade, both complete at once.
    EXPECT_TRUE(audio->PlayMusic("audio/Menu.wav").IsSucceeded());
    EXPECT_EQ(audio->MusicGain(), 1);
    EXPECT_TRUE(audio->StopMusic().IsSucceeded());
    EXPECT_FALSE(audio->IsMusicPlaying());
}

TEST_P(AudioTest, AnotherTrackWaitsForTheOldOneToFadeOut) {
    Forget(audio->PlayMusic("audio/Menu.wav"));
    // The given 0.5 s is spent twice: two frames to fade the old track out, then two to fade the
    // new one in. The task completes only after the second fade.
    auto next = audio->PlayMusic("audio/Story.wav", true, 0.5);
    EXPECT_EQ(audio->CurrentMusic(), "audio/Story.wav");
    Frames(1);
    EXPECT_NEAR(audio->MusicGain(), 0.5, 1e-9); // the old track, halfway out
    Frames(1);
    EXPECT_EQ(audio->MusicGain(), 0); // the new one, starting from silence
    Frames(1);
    EXPECT_NEAR(audio->MusicGain(), 0.5, 1e-9);
    EXPECT_FALSE(next.IsCompleted());
    Frames(1);
    EXPECT_TRUE(next.IsSucceeded());
    EXPECT_EQ(audio->MusicGain(), 1);

    // Stopping while a switch is under way drops the track that was to follow.
    Forget(audio->PlayMusic("audio/Menu.wav", true, 0.5));
    auto stop = audio->StopMusic(0.5);
    EXPECT_EQ(audio->CurrentMusic(), "");
    Frames(2);
    EXPECT_TRUE(stop.IsSucceeded());
    // Long enough for the dropped track to have started and faded in, had it been kept.
    Frames(4);
    EXPECT_FALSE(audio->IsMusicPlaying());
}

TEST_P(AudioTest, ATrackThatDoesNotLoopEndsAfterItsLengthAndTheSameTrackIsNotRestarted) {
    Forget(audio->PlayMusic("audio/Menu.wav", false));
    Frames(2);
    // Asking for the track that is playing only moves its volume, from the present gain of 1
    // towards 0.5, so one frame later it is at 0.75.
    auto softer = audio->PlayMusic("audio/Menu.wav", false, 0.5, 0.5);
    Frames(1);
    EXPECT_NEAR(audio->MusicGain(), 0.75, 1e-9);
    EXPECT_EQ(audio->CurrentMusic(), "audio/Menu.wav");
    // Had the second request restarted the track, it would have played until 1.5 s.
    Frames(2); // 1.25 s after it started: over, though asked for again at 0.5 s
    EXPECT_TRUE(softer.IsSucceeded());
    EXPECT_FALSE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->CurrentMusic(), "");
}

TEST_P(AudioTest, ParameterChangesApplyToWhatPlaysAtOnce) {
    Forget(audio->PlayMusic("audio/Menu.wav"));
    SoundId rain = audio->PlaySound("sfx/Rain.wav", 0.5); // the first effect takes the first channel
    audio->SetParameter("BGM Volume", -6.0206);
    EXPECT_NEAR(audio->MusicGain(), 0.5, 1e-6);
    EXPECT_EQ(audio->SoundGain(rain), 0.5);
    ExpectMixerMusicVolume();
    audio->SetParameter("SFX Volume", -80);
    EXPECT_EQ(audio->SoundGain(rain), 0);
    // No frame has run since the change, so the mixer must have been given the new volume by
    // SetParameter itself.
    ExpectMixerChannelVolume(0, rain);
    audio->SetParameter("SFX Volume", 0);
    audio->SetParameter("Master Volume", -20);
    // The effect's own 0.5 times the master's 0.1; the music reaches the same 0.05 through its
    // group's 0.5.
    EXPECT_NEAR(audio->SoundGain(rain), 0.05, 1e-6);
    EXPECT_NEAR(audio->MusicGain(), 0.05, 1e-6);
    ExpectMixerChannelVolume(0, rain);
    ExpectMixerMusicVolume();
    // A muted group keeps what plays going, silently.
    audio->SetParameter("BGM Volume", -80);
    Frames(1);
    EXPECT_EQ(audio->CurrentMusic(), "audio/Menu.wav");
    EXPECT_EQ(audio->MusicGain(), 0);
    ExpectMixerMusicVolume();
}

TEST_P(AudioTest, EffectsPlayTogetherEndByThemselvesAndFadeOutWhenStopped) {
    SoundId click = audio->PlaySound("sfx/Click.wav");
    SoundId rain = audio->PlaySound("sfx/Rain.wav", 0.8);
    SoundId other = audio->PlaySound("sfx/Click.wav", 0.5);
    EXPECT_EQ(audio->PlayingSoundCount(), 3u);
    EXPECT_EQ(audio->SoundGain(other), 0.5);
    Frames(1);
    EXPECT_TRUE(audio->IsSoundPlaying(click));
    // Now at 0.75 s, past the clicks' 0.5 s. The exact moment of their end, at the second frame,
    // is not checked.
    Frames(2);
    EXPECT_FALSE(audio->IsSoundPlaying(click));
    EXPECT_FALSE(audio->IsSoundPlaying(other));
    // The id of a sound that has ended may still be asked about and reads as silent.
    EXPECT_EQ(audio->SoundGain(click), 0);

    auto stopped = audio->StopSounds(0.5);
    SoundId after = audio->PlaySound("sfx/Click.wav"); // not touched by the earlier stop
    Frames(1);
    EXPECT_NEAR(audio->SoundGain(rain), 0.4, 1e-9);
    EXPECT_EQ(audio->SoundGain(after), 1);
    // Rain was the second effect started, so it holds channel 1.
    ExpectMixerChannelVolume(1, rain);
    EXPECT_FALSE(stopped.IsCompleted());
    Frames(1);
    EXPECT_TRUE(stopped.IsSucceeded());
    EXPECT_FALSE(audio->IsSoundPlaying(rain));
    EXPECT_TRUE(audio->StopSounds().IsSucceeded());
    EXPECT_EQ(audio->PlayingSoundCount(), 0u);

    // Past the channels' number, the oldest effect gives way.
    std::vector<SoundId> many;
    // The loop runs one time more than there are channels. Rain lasts 10 s and no frame runs here,
    // so an effect can only stop by being pushed out.
    for (int i = 0; i <= Audio::MaxSounds; ++i)
        many.push_back(audio->PlaySound("sfx/Rain.wav"));
    EXPECT_EQ(audio->PlayingSoundCount(), static_cast<std::size_t>(Audio::MaxSounds));
    EXPECT_FALSE(audio->IsSoundPlaying(many.front()));
    EXPECT_TRUE(audio->IsSoundPlaying(many.back()));
}

TEST_P(AudioTest, FilesThatAreMissingOrCannotBeDecodedAreNamedAndStopNothing) {
    Forget(audio->PlayMusic("audio/Menu.wav"));
    auto missing = audio->PlayMusic("audio/Theme");
    // The task must have failed before Result is called below; otherwise the catch block could be
    // passed by without checking anything.
    ASSERT_TRUE(missing.IsFaulted());
    try {
        missing.Result();
    } catch (const Error& error) {
        // The key has no extension, and the message names the full path with .ogg added.
        EXPECT_NE(std::string(error.what()).find((content.Path() / "audio/Theme.ogg").string()),
                  std::string::npos)
            << error.what();
    }
    auto broken = audio->PlayMusic("audio/Broken.wav");
    ASSERT_TRUE(broken.IsFaulted());
    try {
        broken.Result();
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what())
                      .find("Could not decode the music " + (content.Path() / "audio/Broken.wav").string()),
                  std::string::npos)
            << error.what();
    }
    // Both failures came before the running track was touched: it is still current, at full gain,
    // with no fade begun.
    EXPECT_EQ(audio->CurrentMusic(), "audio/Menu.wav");
    EXPECT_EQ(audio->MusicGain(), 1);

    EXPECT_THROW(audio->PlaySound("sfx/Missing.wav"), Error);
    try {
        audio->PlaySound("audio/Broken.wav");
        ADD_FAILURE() << "a broken file played";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find((content.Path() / "audio/Broken.wav").string()),
                  std::string::npos);
    }
    EXPECT_EQ(audio->PlayingSoundCount(), 0u);
}
