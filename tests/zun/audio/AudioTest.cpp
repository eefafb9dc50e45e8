/*
 * Tests the Audio component together with a scene and a SoundManager that has no device. SetUp
 * writes a sound and a model that names it, then hands the manager to the application; Play
 * advances the scene first and the sounds after it, so a change made by an object reaches the
 * manager in the same frame. The tests follow a sound through attaching, freezing, finishing,
 * removal and failure to play.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "zun/audio/SoundManager.h"
#include "zun/data/Model.h"
#include "zun/scene/Application.h"
#include "zun/scene/Audio.h"
#include "zun/scene/Object.h"
#include "zun/scene/Scene.h"

namespace zun {
namespace {

namespace fs = std::filesystem;

// An application over a temporary data folder that holds one sound of 0.5 s, with a silent sound manager.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's files.
        folder_ = fs::temp_directory_path() / fmt::format("zun-audio-{}", ::getpid());
        fs::create_directories(folder_ / "data/Sounds");
        SF_INFO info{.samplerate = 8000, .channels = 1, .format = SF_FORMAT_WAV | SF_FORMAT_PCM_16};
        SNDFILE* out = sf_open((folder_ / "data/Sounds/click.wav").c_str(), SFM_WRITE, &info);
        ASSERT_NE(out, nullptr);
        // 4000 frames at 8000 per second make the 0.5 s that the timings below count on.
        std::vector<short> silence(4000);
        sf_writef_short(out, silence.data(), static_cast<sf_count_t>(silence.size()));
        sf_close(out);
        fs::create_directories(folder_ / "data/Test");
        std::ofstream(folder_ / "data/Test/Boom.xml")
            << R"(<Object><Audio Path="Sounds/click.wav" Volume="0.5" Group="Music" Stream="true"/></Object>)";

        application_ = std::make_unique<Application>(Application::Settings{
            .data_folder = (folder_ / "data").string(), .assets_folder = (folder_ / "assets").string()});
        ModelManager& models = application_->GetModelManager();
        auto sounds =
            std::make_unique<SoundManager>([&models](std::string_view path) { return models.FindFile(path); }, false);
        // The raw pointer is taken before the move, after which the local unique_ptr is empty. The
        // application owns the manager, so sounds_ is of use only while the manager stays set
        // there.
        sounds_ = sounds.get();
        application_->SetSoundManager(std::move(sounds));
    }
    void TearDown() override {
        // The application goes first, so that nothing in it still uses the folder when the files
        // are deleted.
        application_.reset();
        fs::remove_all(folder_);
    }
    // Frames of 1/60 s, as the host runs them: the scene, then the sound.
    void Play(double seconds) {
        for (int frame = 0; frame < std::lround(seconds * 60); ++frame) {
            application_->GetScene().Frame(1.0 / 60, nullptr);
            // Asked for anew in each frame, because one test takes the manager away and still
            // plays frames.
            if (SoundManager* sounds = application_->FindSoundManager()) sounds->Update(1.0 / 60);
        }
    }

    fs::path folder_;
    std::unique_ptr<Application> application_;
    SoundManager* sounds_ = nullptr;
};

TEST_F(AudioTest, StartsWithItsObjectPausesWithItAndFinishesOnTime) {
    ObjectPtr object = Object::Create("Bang");
    auto audio = object->AddComponent<Audio>("", "Sounds/click.wav");
    int finished = 0;
    audio->SetOnFinish([&] { ++finished; });
    // Twice the length of the sound, so it would be over by now if time counted while detached.
    Play(1);
    EXPECT_FALSE(audio->IsPlaying());  // detached: it waits for its object

    object->AttachTo(application_->GetGame());
    Play(0.2);
    EXPECT_TRUE(audio->IsPlaying());
    object->UpdateSwitch().Set(false);
    Play(2);
    EXPECT_TRUE(audio->IsPlaying());  // frozen with its object
    EXPECT_EQ(finished, 0);
    object->UpdateSwitch().Set(true);
    // Only frames with the object switched on count: 12 + 15 = 27 frames are 0.45 s, still short
    // of 0.5 s. The next 6 bring it to 0.55 s and the finish is reported once.
    Play(0.25);
    EXPECT_EQ(finished, 0);
    Play(0.1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(audio->IsPlaying());
    Play(1);
    EXPECT_EQ(finished, 1);

    audio->Play();
    Play(0.1);
    EXPECT_TRUE(audio->IsPlaying());
    // Removal in the middle of playing has to release the sound in the manager too, without
    // waiting for an update.
    audio->Remove();
    EXPECT_EQ(sounds_->CountPlaying(), 0u);
}

TEST_F(AudioTest, ReadsItsModelAndStopsWithItsObject) {
    ObjectPtr object = CreateObject("Test/Boom");
    ASSERT_TRUE(object);
    auto* audio = object->GetComponent<Audio>();
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->GetPath(), "Sounds/click.wav");
    EXPECT_EQ(audio->GetOptions().volume, 0.5);
    EXPECT_EQ(audio->GetOptions().group, SoundGroup::Music);
    EXPECT_TRUE(audio->GetOptions().stream);
    EXPECT_FALSE(audio->GetOptions().cyclic);

    object->AttachTo(application_->GetGame());
    // Made cyclic because the 2 s played next are four times the sound's length; a one-shot would
    // end by itself and prove nothing about the detaching.
    audio->SetCyclic(true);
    audio->Play();
    Play(2);
    EXPECT_TRUE(audio->IsPlaying());
    object->Detach();
    object.reset();
    Play(0.1);
    EXPECT_EQ(sounds_->CountPlaying(), 0u);
}

// A one-shot that cannot play is over in its first update, so that a sound removed at its end is not kept for good;
// a cyclic one waits to be stopped.
TEST_F(AudioTest, AOneShotThatCannotPlayFinishesAtOnce) {
    for (const bool with_manager : {true, false}) {
        SCOPED_TRACE(with_manager ? "missing file" : "no sound manager");
        if (!with_manager) application_->SetSoundManager(std::unique_ptr<SoundManager>());
        ObjectPtr object = Object::Create("Bang");
        object->AttachTo(application_->GetGame());
        // Without a manager the path names a file that exists, so the missing manager is the only
        // reason why it cannot play.
        auto missing = object->AddComponent<Audio>("", with_manager ? "Sounds/none.wav" : "Sounds/click.wav");
        auto looped = object->AddComponent<Audio>("", "Sounds/none.wav", SoundOptions{.cyclic = true});
        int finished = 0;
        missing->SetOnFinish([&] {
            ++finished;
            // Removes the component from inside its own finish callback, so the update that runs
            // the callback must cope with that.
            missing->Remove();
        });
        looped->SetOnFinish([&] { ++finished; });
        Play(0.1);
        // Both sounds count into the same variable, so 1 means that the cyclic one reported
        // nothing.
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(missing->IsRemoved());
        EXPECT_FALSE(looped->IsRemoved());
        object->Detach();
    }
}

}  // namespace
}  // namespace zun
