/*
 * Checks the timing, looping, stopping, group volumes and error reports of SoundManager, with each
 * test run once without a device and once with one. SetUp writes two tones, redirects the log into
 * errors_ and builds the manager over a function that turns a sound's path into a file. Play
 * drives the manager's clock in fixed frames, so the tests need no real waiting and expect the
 * same results in both modes.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "zun/audio/SoundManager.h"
#include "zun/core/Log.h"

namespace zun {
namespace {

namespace fs = std::filesystem;

// Writes a tone of `seconds` into `file` in the given format.
void WriteTone(const fs::path& file, double seconds, int channels, int format) {
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = channels;
    info.format = format;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
    auto frames = static_cast<std::size_t>(seconds * info.samplerate);
    // Samples are interleaved, one per channel in each frame, while the write call below counts
    // frames. The 1.5 s stereo tune has 33075 frames and 66150 samples.
    std::vector<float> samples(frames * channels);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(0.05f * static_cast<float>(i));
    sf_writef_float(out, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(out);
}

// Sounds in a temporary folder, played silently and on a device: the clock is the same either way. The device is
// OpenAL Soft's wave writer, so that a machine without a sound card runs the device's code too.
class SoundManagerTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / fmt::format("zun-sound-{}-{}", ::getpid(), GetParam());
        fs::create_directories(folder_ / "Sounds");
        // The variable has to be set before the manager opens its device, and settings_ stays
        // empty in the silent runs, which tells TearDown that there is nothing to delete.
        if (GetParam()) {
            // The library reads its settings once per process, so the file they name outlives this test.
            settings_ = fs::temp_directory_path() / fmt::format("zun-sound-{}.conf", ::getpid());
            std::ofstream(settings_) << "[general]\ndrivers=wave\n[wave]\nfile=" << settings_.string() << ".wav\n";
            ::setenv("ALSOFT_CONF", settings_.c_str(), 1);
        }
        WriteTone(folder_ / "Sounds/click.wav", 0.5, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        WriteTone(folder_ / "Sounds/tune.ogg", 1.5, 2, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
        errors_.clear();
        // Installed before the manager is built, so errors from opening the device are collected
        // as well.
        old_sink_ = SetLogSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
        sounds_ = std::make_unique<SoundManager>(
            [this](std::string_view path) -> std::optional<std::string> {
                fs::path file = folder_ / path;
                // An empty result is how the manager learns that there is no such sound.
                if (!fs::exists(file)) return std::nullopt;
                return file.string();
            },
            GetParam());
        ASSERT_EQ(sounds_->HasDevice(), GetParam());
    }
    void TearDown() override {
        // The manager goes before the sink and the files, as it may still log or hold a sound
        // open. The sink captures this test, so the old one must be back before the test is
        // destroyed.
        sounds_.reset();
        SetLogSink(old_sink_);
        fs::remove_all(folder_);
        if (!settings_.empty()) {
            fs::remove(settings_);
            fs::remove(settings_.string() + ".wav");
        }
    }
    // Runs frames of 1/60 s for `seconds`.
    void Play(double seconds) {
        for (int frame = 0; frame < std::lround(seconds * 60); ++frame) sounds_->Update(1.0 / 60);
    }

    fs::path folder_;
    fs::path settings_;
    std::unique_ptr<SoundManager> sounds_;
    std::vector<std::string> errors_;
    LogSink old_sink_;
};

TEST_P(SoundManagerTest, OneShotsFinishOnTimeWithTheirPitchAndPauses) {
    struct Case {
        const char* path;
        SoundOptions options;
        double pause_for;  // seconds paused after the first 0.1 s
        double ends_after;
    };
    // The end is length / pitch + pause: 0.5 / 2 = 0.25 for the fast click, 0.5 + 0.4 = 0.9 for
    // the paused one. The tune is played both streamed and not, and must keep the same time.
    const Case cases[] = {
        {"Sounds/click.wav", {}, 0, 0.5},
        {"Sounds/click.wav", {.pitch = 2}, 0, 0.25},
        {"Sounds/click.wav", {.pitch = 0.5}, 0, 1.0},
        {"Sounds/click.wav", {.group = SoundGroup::Music}, 0.4, 0.9},
        {"Sounds/tune.ogg", {.stream = true}, 0, 1.5},
        {"Sounds/tune.ogg", {.stream = false}, 0.2, 1.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} pitch {} stream {}", c.path, c.options.pitch, c.options.stream));
        int finished = 0;
        std::optional<SoundId> id = sounds_->Play(c.path, c.options);
        ASSERT_TRUE(id);
        sounds_->SetOnFinish(*id, [&] { ++finished; });
        Play(0.1);
        sounds_->SetPaused(*id, true);
        Play(c.pause_for);
        EXPECT_TRUE(sounds_->IsPlaying(*id));
        sounds_->SetPaused(*id, false);
        // Stops two frames before the expected end, and the 3 frames after it go one past. For the
        // first case that is 6 + 22 = 28 frames (0.467 s, still playing), then 31 frames (0.517 s,
        // finished).
        Play(c.ends_after - c.pause_for - 0.1 - 2.0 / 60);
        EXPECT_TRUE(sounds_->IsPlaying(*id));
        EXPECT_EQ(finished, 0);
        Play(3.0 / 60);
        EXPECT_FALSE(sounds_->IsPlaying(*id));
        EXPECT_EQ(finished, 1);
        // More frames after the end must not report the finish a second time.
        Play(0.5);
        EXPECT_EQ(finished, 1);
    }
    EXPECT_EQ(sounds_->CountPlaying(), 0u);
    EXPECT_TRUE(errors_.empty());
}

TEST_P(SoundManagerTest, ManyAtOnceLoopsAndStopsWithoutFinishing) {
    int finished = 0;
    std::vector<SoundId> ids;
    for (int i = 0; i < 40; ++i) {
        // The pan runs through -1, 0 and 1, so both sides and the middle are used.
        auto id = sounds_->Play("Sounds/click.wav", {.pan = (i % 3) - 1.0});
        ASSERT_TRUE(id);
        sounds_->SetOnFinish(*id, [&] { ++finished; });
        ids.push_back(*id);
    }
    auto loop = sounds_->Play("Sounds/tune.ogg", {.group = SoundGroup::Music, .cyclic = true, .stream = true});
    ASSERT_TRUE(loop);
    EXPECT_EQ(sounds_->CountPlaying(), 41u);
    sounds_->Stop(ids[0]);
    Play(1);
    EXPECT_EQ(finished, 39);  // the stopped one does not report a finish
    // The loop has now run for 5 s, more than three lengths of 1.5 s. Its played time stays below
    // one length, so it is counted within the current pass.
    Play(4);
    EXPECT_TRUE(sounds_->IsPlaying(*loop));
    EXPECT_LT(sounds_->GetPlayedTime(*loop), 1.5);
    sounds_->Stop(*loop);
    sounds_->Stop(*loop);  // twice is harmless
    EXPECT_EQ(sounds_->CountPlaying(), 0u);
}

TEST_P(SoundManagerTest, GroupVolumesAndLengthsAndMissingFiles) {
    EXPECT_EQ(sounds_->GetGroupVolume(SoundGroup::Sound), 1);
    sounds_->SetGroupVolume(SoundGroup::Music, 0.25);
    // A volume above the range is cut to 1, not refused and not stored as it is.
    sounds_->SetGroupVolume(SoundGroup::Sound, 7);
    EXPECT_EQ(sounds_->GetGroupVolume(SoundGroup::Music), 0.25);
    EXPECT_EQ(sounds_->GetGroupVolume(SoundGroup::Sound), 1);
    EXPECT_EQ(ParseSoundGroup("Music"), SoundGroup::Music);
    // Group names are matched with their case.
    EXPECT_EQ(ParseSoundGroup("music"), std::nullopt);

    EXPECT_NEAR(*sounds_->GetLength("Sounds/tune.ogg"), 1.5, 0.01);
    EXPECT_FALSE(sounds_->Play("Sounds/none.ogg"));
    EXPECT_FALSE(sounds_->GetLength("Sounds/none.ogg"));
    // Playing and asking for the length each report the missing file, hence two errors.
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_EQ(errors_[0], "Missing sound: Sounds/none.ogg");

    // A file that is no sound is reported, not played.
    std::ofstream(folder_ / "Sounds/broken.ogg") << "not a sound";
    EXPECT_FALSE(sounds_->Play("Sounds/broken.ogg"));
    EXPECT_EQ(errors_.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Device, SoundManagerTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AudioOn" : "AudioOff"; });

}  // namespace
}  // namespace zun
