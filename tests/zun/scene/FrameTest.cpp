/*
 * Checks what one frame does and in what order: start hooks, component updates in tree order, then
 * actions, and last the freeing of what was let go. Probe components record their calls while the
 * tests change the tree between frames or from inside an update. Two rules run through the tests:
 * the walk may skip subtrees with no update switched on, which must stay right as components and
 * objects come and go, and what is removed or released in mid-frame lives until the frame ends.
 */
#include <gtest/gtest.h>

#include "zun/Fixture.h"
#include "zun/scene/Object.h"
#include "zun/scene/Scene.h"

namespace zun {
namespace {

using testing::EngineTest;
using testing::Probe;

using FrameTest = EngineTest;

// Records the order of updates by object name.
struct Trace {
    std::vector<std::string> calls;
    // Appends the object's name on each update, then runs `extra`. The probe refers to this Trace
    // and to the object without owning them, so the Trace has to outlive the frames that run it.
    // Each probe on an object adds the name once more.
    std::shared_ptr<Probe> On(Object& object, std::function<void()> extra = {}) {
        return object.AddComponent<Probe>("", [this, &object, extra](Probe&, double) {
            calls.push_back(object.GetName());
            if (extra) extra();
        });
    }
};

TEST_F(FrameTest, UpdatesRunInTreeOrderOnlyWhereTheUpdateSwitchIsOnThroughEveryAncestor) {
    Trace trace;
    ObjectPtr a = Attached("a");
    ObjectPtr a1 = Attached("a1", a.get());
    ObjectPtr a2 = Attached("a2", a.get());
    ObjectPtr b = Attached("b");
    ObjectPtr b1 = Attached("b1", b.get());
    ObjectPtr loose = Object::Create("loose");
    // Added in an order unlike the tree's, so the expected list can only come from the walk.
    // `loose` has a probe but no place in the scene, and never shows up.
    for (Object* object : {b1.get(), a2.get(), b.get(), a1.get(), a.get(), loose.get()}) trace.On(*object);
    trace.On(*a, [&] { trace.calls.push_back("a-second"); });

    Frames(1);
    // "a" stands twice because it carries two probes; the second adds its own entry after the
    // name.
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"a", "a", "a-second", "a1", "a2", "b", "b1"}));

    trace.calls.clear();
    // Switching off a silences a1 and a2 with it, though their own switches are untouched; b1 is
    // silenced by its component alone.
    a->UpdateSwitch().Set(false);
    b1->GetComponent<Probe>()->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"b"}));
}

TEST_F(FrameTest, SubtreesThatGainOrCarryUpdatingComponentsAreWalkedAgain) {
    // The walk skips subtrees with nothing to update: one must be visited again once an update arrives below it,
    // whether added there, or carried in by a moved subtree, and left alone once the last one goes.
    Trace trace;
    ObjectPtr quiet = Attached("quiet");
    ObjectPtr middle = Attached("middle", quiet.get());
    ObjectPtr deep = Attached("deep", middle.get());
    ObjectPtr elsewhere = Attached("elsewhere");
    // A frame with nothing to update, so that the walk can already have passed these subtrees over
    // before the probe arrives.
    Frames(1);
    trace.On(*deep);
    Frames(1);
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"deep"}));

    ObjectPtr carried = Object::Create("carried");
    ObjectPtr inner = Object::Create("inner");
    inner->AttachTo(*carried);
    // The probe is added while `carried` is outside the scene, so attaching it must make the
    // updates of the whole subtree known to middle and quiet above.
    trace.On(*inner);
    carried->AttachTo(*middle);
    trace.calls.clear();
    Frames(1);
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"deep", "inner"}));

    // Moving it away, and removing the other one, leaves nothing below "quiet" to update.
    carried->AttachTo(*elsewhere);
    deep->GetComponent<Probe>()->Remove();
    trace.calls.clear();
    Frames(1);
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"inner"}));
    // Takes away deep, whose probe is already gone. Then quiet gets a probe of its own and must be
    // visited again, ahead of inner, which now sits under elsewhere.
    middle->DetachChildren();
    trace.On(*quiet);
    trace.calls.clear();
    Frames(1);
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"quiet", "inner"}));
}

TEST_F(FrameTest, SwitchingUpdatesOffAndOnKeepsTheSubtreeCountRight) {
    // A switched-off update is not counted, so that the walk may skip its subtree; switching, and removing one
    // that is off, must leave the count of the others as it was.
    Trace trace;
    ObjectPtr top = Attached("top");
    ObjectPtr below = Attached("below", top.get());
    std::shared_ptr<Probe> first = trace.On(*below);
    std::shared_ptr<Probe> second = trace.On(*below);
    first->SetEnabled(false);
    // The repeated call must not count again: two updates go to 1, stay at 1, then drop to 0 with
    // `second`. Counted twice they would reach -1, and switching `second` back on would give 0, so
    // the walk would skip it.
    first->SetEnabled(false);
    second->SetEnabled(false);
    Frames(1);
    EXPECT_TRUE(trace.calls.empty());
    second->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"below"}));
    // Already off and so not counted: removing it must leave the count at 1.
    first->Remove();
    trace.calls.clear();
    Frames(1);
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"below"}));
    // One switched off before it is added counts once switched on, also after a move to another parent.
    auto late = std::make_shared<Probe>([&](Probe&, double) { trace.calls.push_back("late"); });
    late->SetEnabled(false);
    below->AddComponentPtr(late, "");
    second->Remove();
    below->AttachTo(*Attached("other"));
    trace.calls.clear();
    Frames(1);
    EXPECT_TRUE(trace.calls.empty());
    // The count now has to rise along "other", the new parent, and no longer along top.
    late->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"late"}));
}

TEST_F(FrameTest, FrameTimeIsClampedAboveZeroAndAtMostATenth) {
    std::vector<double> seen;
    ObjectPtr object = Attached("object");
    object->AddComponent<Probe>("", [&](Probe&, double dt) { seen.push_back(dt); });
    // 0.5 is cut to 0.1, and 0.02 passes unchanged. Zero and a negative time still run the update,
    // with some step above zero, so an update never sees time stand still or go back.
    for (double dt : {0.5, 0.0, -1.0, 0.02}) GetScene().Frame(dt, nullptr);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_DOUBLE_EQ(seen[0], 0.1);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_DOUBLE_EQ(seen[3], 0.02);
}

TEST_F(FrameTest, AnObjectDetachingItselfOrItsParentStopsBeingUpdatedAndIsFreedAtFrameEnd) {
    App();
    std::size_t before = Scene::CountLiveObjects();
    Trace trace;
    WeakObject weak_parent;
    WeakObject weak_self;
    {
        ObjectPtr parent = Attached("parent");
        ObjectPtr first = Attached("first", parent.get());
        ObjectPtr second = Attached("second", parent.get());
        ObjectPtr self = Attached("self");
        ObjectPtr witness = Attached("witness");
        Object* first_raw = first.get();
        Object* self_raw = self.get();
        // Detaches the parent from inside its child's update. Neither the other probe on first nor
        // the one on second may run after that, so the trace holds a single "first" and no
        // "second".
        trace.On(*first, [first_raw] { first_raw->GetParent()->Detach(); });
        trace.On(*first, [&trace] { trace.calls.push_back("first again"); });
        trace.On(*second);
        trace.On(*self, [self_raw] { self_raw->Detach(); });
        trace.On(*self, [&trace] { trace.calls.push_back("self again"); });
        trace.On(*witness, [&] {
            // Both detached trees are still alive here, though nothing but the scene holds them.
            trace.calls.push_back(weak_parent.expired() || weak_self.expired() ? "freed early" : "alive");
        });
        weak_parent = parent;
        weak_self = self;
        witness.reset();
    }
    Frames(1);
    EXPECT_EQ(trace.calls, (std::vector<std::string>{"first", "self", "witness", "alive"}));
    EXPECT_TRUE(weak_parent.expired());
    EXPECT_TRUE(weak_self.expired());
    // The witness is still in the scene; it is detached too, with one more frame to free it,
    // before the live count is compared.
    Root().DetachChildren();
    Frames(1);
    EXPECT_EQ(Scene::CountLiveObjects(), before);
}

TEST_F(FrameTest, AComponentMayReplaceOrRemoveItselfAndTheNewOneStartsNextFrame) {
    ObjectPtr object = Attached("object");
    std::vector<std::string> calls;
    auto old = object->AddComponent<Probe>("slot");
    old->on_update = [&, raw = object.get()](Probe& self, double) {
        // Using the same slot name replaces the old probe: its OnRemoved runs inside this call,
        // before the line below, while the new probe has its first update in the next frame.
        raw->AddComponent<Probe>("slot", [&](Probe&, double) { calls.push_back("new"); });
        // Still safe to use: a removed component lives until the frame ends.
        calls.push_back(self.IsRemoved() ? "old removed" : "old kept");
    };
    old->on_removed = [&](Probe&) { calls.push_back("old OnRemoved"); };
    std::weak_ptr<Component> weak_old = old;
    // The test lets go of its own pointer, so that the expired check after the frame depends on
    // the engine's holders alone.
    old.reset();
    auto quitter = object->AddComponent<Probe>("quitter", [&](Probe& self, double) {
        self.Remove();
        calls.push_back("quitter");
    });

    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"old OnRemoved", "old removed", "quitter"}));
    EXPECT_TRUE(weak_old.expired());
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
    // The test still holds `quitter`, so its counter can be read after it has left the object.
    EXPECT_EQ(quitter->updates, 1);
}

TEST_F(FrameTest, NothingIsFreedInMidFrameEvenWhenItsLastHolderLetsGo) {
    ObjectPtr holder = Attached("holder");
    bool destroyed = false;
    ObjectPtr held = Object::Create("held");
    // `held` is never attached to the scene. Its component's OnRemoved serves as the sign that the
    // object is being destroyed.
    held->AddComponent<Probe>("")->on_removed = [&](Probe&) { destroyed = true; };
    std::vector<bool> seen;
    holder->AddComponent<Probe>("", [&](Probe&, double) {
        // Drops the last pointer the test has. This callback and the one on `later` must both
        // still see false, so even an unattached object is kept to the end of the frame.
        held.reset();
        seen.push_back(destroyed);
    });
    ObjectPtr later = Attached("later");
    later->AddComponent<Probe>("", [&](Probe&, double) { seen.push_back(destroyed); });
    Frames(1);
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
    EXPECT_TRUE(destroyed);
}

TEST_F(FrameTest, FrameStartHooksRunFirstAndEveryCallbackIsGuarded) {
    std::vector<std::string> calls;
    GetScene().AddFrameStartHook([&] { calls.push_back("hook"); });
    GetScene().AddFrameStartHook([] { throw std::runtime_error("hook failed"); });
    ObjectPtr object = Attached("object");
    object->AddComponent<Probe>("", [&](Probe&, double) {
        calls.push_back("update");
        // Thrown after the call is noted. The error is logged, and the next component and the
        // action still run.
        throw std::runtime_error("update failed");
    });
    object->AddComponent<Probe>("", [&](Probe&, double) { calls.push_back("next update"); });
    // Queued before the frame and with no delay, it still waits until the updates are done.
    object->AddAction(0, [&] { calls.push_back("action"); });
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"hook", "update", "next update", "action"}));
    std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("hook failed"), std::string::npos);
    EXPECT_NE(errors[1].find("update failed"), std::string::npos);
}

}  // namespace
}  // namespace zun
