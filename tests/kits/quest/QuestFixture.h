// What the quest kit's tests stand on: an application over a small quest written into the test's data folder (the demo
// quest's own scripts over rectangles in place of pictures), a player profile that survives a restart, and clicks at
// points of the quest's picture.
#pragma once

#include <memory>
#include <string>

#include "kits/quest/Quest.h"
#include "kits/quest/QuestScene.h"
#include "zun/Fixture.h"

namespace kits::testing {

// A quest scene that sets nothing up itself: each test lays out its own puzzle.
class PlainQuestScene : public QuestScene {
public:
    void RecordInput(const zun::InputEvent& event) { last_input_event_ = event; }
};

class QuestTest : public zun::testing::EngineTest {
protected:
    // Scene "S/A" holds, at these offsets from the picture's centre, rectangles 40 across.
    static constexpr zun::Vector kCentre{512, 384};

    void SetUp() override;
    void TearDown() override;
    // Makes the application on the test's profile and loads the quest.
    void Start(std::optional<std::string> scene = std::nullopt);
    // Ends the application as a closed game does and starts it again on the same profile.
    void Restart();

    IQuest& Quest();
    PlainQuestScene& SceneScript();
    zun::Object& SceneObject();
    zun::ObjectPtr Child(const std::string& path);
    // A press (and its release) of the given cursor and mouse button at a point of the quest's picture.
    void ClickAt(zun::Vector point, int cursor = 0, int button = 1);
    // A press at the middle of an object.
    void Click(const std::string& path, int cursor = 0, int button = 1);
    // The quest's record as the profile holds it, "" before any save.
    std::string Saved(const std::string& model_path);

    // Ends the application and starts from a fresh profile, for a table of cases.
    void StartOver();

    std::unique_ptr<zun::testing::TemporaryFolder> profile_folder_ = std::make_unique<zun::testing::TemporaryFolder>();
    zun::ObjectPtr quest_;
};

}  // namespace kits::testing
