/*
 * Lays out a small quest as model files, loads it into an application and drives it with pushed
 * input events. SetUp only writes the models, so a test may still change the global settings
 * before Start opens the profile and loads the quest. The accessors and clicks need a successful
 * Start first. Restart and StartOver both let go of the quest, empty the root and drop the
 * application before calling Start, but only StartOver swaps the profile folder.
 */
#include "QuestFixture.h"

#include "kits/quest/QuestSettings.h"
#include "zun/data/Profile.h"
#include "zun/input/InputSystem.h"

namespace kits::testing {

ZUN_SCRIPT(PlainQuestScene)

namespace {

// The box reaches 20 to each side of its object's position, so a click at that position lands in
// its middle.
constexpr const char* kBox = R"(<Rectangle Rect="-20 -20 40 40"/>)";

std::string Box(const std::string& name, const std::string& position, const std::string& extra = "") {
    return "<Object Name=\"" + name + "\" Position=\"" + position + "\"" + extra + ">" + kBox + "</Object>";
}

}  // namespace

void QuestTest::SetUp() {
    // The settings are global: they are reset here and in TearDown, so one test's changes don't
    // leak into the next.
    GetQuestSettings() = {};
    WriteModel("Quest/Quest", R"(<Object Script="DemoQuest" Position="0 0" FirstScene="S/A"/>)");
    WriteModel("Gameplays/Scene/Fade", R"(<Object><Rectangle Rect="0 0 1 1"/></Object>)");
    WriteModel("Inventory", R"(<Object Script="DemoInventory"><Tools _array="values"/></Object>)");
    WriteModel("Kits/Quest/Tools/Key", std::string("<Object ApplyCount=\"1\">") + kBox + "</Object>");
    WriteModel("Kits/Quest/Tools/Saw", std::string("<Object ApplyCount=\"3\" Count=\"2\">") + kBox + "</Object>");
    WriteModel("Kits/Quest/Inventory/Picked", "<Object/>");
    // Lock and Latch stand 60 apart and are 40 across, so a click on the middle of one misses the
    // other.
    WriteModel("S/A", "<Object Script=\"PlainQuestScene\">" + Box("Key", "-300 0") + Box("Opener", "-200 0") +
                          Box("Opener2", "-100 0") + "<Object Name=\"Zoom\" Script=\"Zoom\">" + Box("Lock", "0 0") +
                          Box("Latch", "-60 0") + "</Object><Object Name=\"Zoom2\" Script=\"Zoom\">" +
                          Box("Pin", "100 100") + "</Object>" + Box("Apple", "200 200") + Box("Basket", "300 200") +
                          Box("Link", "400 0") + "</Object>");
    WriteModel("S/B", "<Object Script=\"PlainQuestScene\">" + Box("Back", "-400 0") + "</Object>");
}

void QuestTest::TearDown() {
    quest_.reset();
    GetQuestSettings() = {};
    EngineTest::TearDown();
}

void QuestTest::Start(std::optional<std::string> scene) {
    auto opened = zun::Profile::Open(profile_folder_->GetPath());
    // ASSERT_TRUE returns without a value, so this function must stay void; quest_ carries the
    // result.
    ASSERT_TRUE(opened.profile) << opened.error;
    App().SetProfile(std::move(opened.profile));
    quest_ = LoadQuest(std::move(scene));
    ASSERT_TRUE(quest_);
    Frames(1);
}

void QuestTest::Restart() {
    quest_.reset();
    // The flush must come before the application goes, because Start reads the same folder again.
    if (zun::Profile* profile = App().GetProfile()) profile->Flush();
    Root().DetachChildren();
    Frames(1);
    DropApplication();
    Start();
}

void QuestTest::StartOver() {
    quest_.reset();
    Root().DetachChildren();
    Frames(1);
    DropApplication();
    // The old folder is deleted only here, after the application that used it was dropped.
    profile_folder_ = std::make_unique<zun::testing::TemporaryFolder>();
    Start();
}

IQuest& QuestTest::Quest() {
    return *quest_->GetScript<IQuest>();
}

// The reference belongs to the current scene: fetch it again after a move or a restart.
PlainQuestScene& QuestTest::SceneScript() {
    return *dynamic_cast<PlainQuestScene*>(Quest().GetSceneScript());
}

zun::Object& QuestTest::SceneObject() {
    return *Quest().GetScene();
}

// The path starts at the scene object, and "->" steps down a level, as in "Zoom->Lock".
zun::ObjectPtr QuestTest::Child(const std::string& path) {
    return SceneObject().GetChild(path);
}

// Press and release share one frame, which counts towards any delay a test measures in frames.
void QuestTest::ClickAt(zun::Vector point, int cursor, int button) {
    zun::InputSystem& input = App().GetInputSystem();
    input.Push({.kind = zun::InputEvent::Kind::MouseDown, .cursor = cursor, .position = point, .button = button});
    input.Push({.kind = zun::InputEvent::Kind::MouseUp, .cursor = cursor, .position = point, .button = button});
    Frames(1);
}

void QuestTest::Click(const std::string& path, int cursor, int button) {
    zun::ObjectPtr object = Child(path);
    ASSERT_TRUE(object) << path;
    ClickAt(object->GetGlobalPosition(), cursor, button);
}

std::string QuestTest::Saved(const std::string& model_path) {
    zun::Profile* profile = App().GetProfile();
    if (!profile) return "";
    // Flushing writes out what the quest has already saved; it doesn't ask the quest to save.
    profile->Flush();
    return profile->LoadModel(model_path).value_or("");
}

}  // namespace kits::testing
