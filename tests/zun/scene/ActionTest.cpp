/*
 * Checks actions, the callbacks an object runs once after a delay, and how they share a frame with
 * component updates. The tests attach an object to the scene, queue callbacks, step frames and
 * compare what ran or what is still held. A default frame is a sixtieth of a second, so a due time
 * is reached by counting frames.
 */
#include <gtest/gtest.h>

#include "zun/Fixture.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/scene/Object.h"
#include "zun/scene/Scene.h"

namespace zun {
namespace {

using testing::EngineTest;
using testing::Probe;

using ActionTest = EngineTest;

TEST_F(ActionTest, ActionsRunByDueTimeThenInTheOrderAddedAndOnlyOnce) {
    ObjectPtr object = Attached("object");
    std::vector<std::string> calls;
    object->AddAction(0.1, [&] { calls.push_back("late"); });
    object->AddAction(0.05, [&] { calls.push_back("early"); });
    object->AddAction(0.05, [&] { calls.push_back("early, added second"); });
    // At 0.01 this one would fall due in the first frame of 0.04, ahead of the others, so the
    // empty list after that frame also shows the removal took effect. A second Remove changes
    // nothing.
    ActionHandle removed = object->AddAction(0.01, [&] { calls.push_back("removed"); });
    EXPECT_TRUE(removed.IsPending());
    removed.Remove();
    removed.Remove();
    EXPECT_FALSE(removed.IsPending());

    Frames(1, 0.04);
    EXPECT_TRUE(calls.empty());
    Frames(1, 0.1);  // all three fall due in this one frame
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "early, added second", "late"}));
    Frames(3);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ActionTest, ZeroDelayRunsAfterTheCurrentCallbackInThisFrameOrTheNext) {
    ObjectPtr object = Attached("object");
    std::vector<std::string> calls;
    object->AddComponent<Probe>("", [&, raw = object.get()](Probe& self, double) {
        // Only the first update queues anything, so the second frame shows the nested action
        // alone.
        if (self.updates > 1) return;
        raw->AddAction(0, [&, raw] {
            calls.push_back("from update");
            // Queued while an action is running, so it waits for the next frame even with no
            // delay.
            raw->AddAction(0, [&] { calls.push_back("from action"); });
        });
        calls.push_back("update done");
    });
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"update done", "from update"}));
    Frames(1);
    EXPECT_EQ(calls.back(), "from action");
}

TEST_F(ActionTest, ActionsFollowTheirObjectsGameTimeAndDieWithIt) {
    ObjectPtr parent = Attached("parent");
    ObjectPtr object = Attached("object", parent.get());
    int runs = 0;
    object->AddAction(0.5, [&] { ++runs; });
    Frames(20);  // a third of a second
    SwitchLock frozen = parent->UpdateSwitch().Lock(false);
    Frames(60);
    EXPECT_EQ(runs, 0);
    frozen.Release();
    object->Detach();
    Frames(60);  // detached and held: paused too
    EXPECT_EQ(runs, 0);
    object->AttachTo(*parent);
    // 20 + 9 frames make 29/60 = 0.483 s of counted time, short of 0.5; two more make 31/60 =
    // 0.517. The 120 frames spent frozen or detached add nothing.
    Frames(9);
    EXPECT_EQ(runs, 0);
    Frames(2);
    EXPECT_EQ(runs, 1);

    // Dropped with its object: the action never runs and its handle says so.
    ActionHandle handle = object->AddAction(0, [&] { ++runs; });
    object->Detach();
    object.reset();
    Frames(2);
    EXPECT_FALSE(handle.IsPending());
    EXPECT_EQ(runs, 1);
}

TEST_F(ActionTest, AnActionMayRemoveItsOwnObjectAndLaterActionsOfItDoNotRun) {
    // Asked for before the count, so that objects the application brings with it are in the
    // baseline.
    App();
    std::size_t before = Scene::CountLiveObjects();
    std::vector<std::string> calls;
    {
        ObjectPtr object = Attached("object");
        Object* raw = object.get();
        // A raw pointer, so that the action does not hold its own object. GetName still works
        // after Detach, though the test has let go of the object by then.
        object->AddAction(0.1, [&, raw] {
            raw->Detach();
            calls.push_back(raw->GetName() + " removed itself");
        });
        object->AddAction(0.1, [&] { calls.push_back("after removal"); });
    }
    Frames(10);
    EXPECT_EQ(calls, (std::vector<std::string>{"object removed itself"}));
    EXPECT_EQ(Scene::CountLiveObjects(), before);
}

TEST_F(ActionTest, AnUpdateWithAPeriodRunsBeforeADelayedActionOnATie) {
    ObjectPtr object = Attached("object");
    std::vector<std::string> calls;
    // Adds the action first and the update second, so the update's lead on a tie does not come
    // from the order of adding. The name is captured by value because both callbacks outlive this
    // call.
    auto tick = [&](std::string name, ObjectPtr target) {
        target->AddAction(0.25, [&calls, name] { calls.push_back(name + " action"); });
        auto update =
            target->AddComponent<CustomUpdate>("", [&calls, name](double) { calls.push_back(name + " update"); });
        update->SetUpdatePeriod(0.25);
    };
    tick("before", object);
    Frames(3);
    // Added in the middle of a frame: both count from the next one.
    object->AddComponent<testing::Probe>("", [&, raw = object.get()](testing::Probe& self, double) {
        if (self.updates == 1) tick("during", raw->GetPtr());
    });
    // The whole run is 33 frames, 0.55 s. "before" is due near frame 15 and its update again near
    // 30; "during" joins in frame 4 and is due near 19, with its second turn near 34, past the
    // end.
    Frames(30);
    EXPECT_EQ(calls, (std::vector<std::string>{"before update", "before action", "during update", "during action",
                                               "before update"}));
}

TEST_F(ActionTest, AnActionPendingWhenTheSceneEndsLetsGoOfWhatItHolds) {
    // A step that keeps the handle of its own pending retry, and whose retry holds the step: a loop that only the
    // end of the scene can break.
    struct Step {
        ActionHandle pending;
    };
    auto step = std::make_shared<Step>();
    std::weak_ptr<Step> watched = step;
    ObjectPtr object = Attached("object");
    step->pending = object->AddAction(5, [step] { step->pending = {}; });
    // From here only the pending action's capture holds the step, and five seconds is far beyond
    // the two frames run.
    step.reset();
    Frames(2);
    EXPECT_FALSE(watched.expired());
    DropApplication();
    object.reset();
    EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace zun
