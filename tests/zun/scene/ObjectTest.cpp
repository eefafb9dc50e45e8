/*
 * Builds small object trees under the fixture's root and checks what moving, scaling, hiding,
 * locking or removing one object does to the others. Each test makes objects with `Attached` or
 * `Object::Create`, changes one of them and reads the answer from a relative, so parent links and
 * combined values are tested together. Some checks depend on the frame: an object let go may stay
 * parked until `Frames(1)` has run. The `ObjectPtr` locals keep their objects alive, so the tests
 * about lifetime open inner scopes to drop them at a known point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "zun/Fixture.h"
#include "zun/core/Debug.h"
#include "zun/scene/Object.h"
#include "zun/scene/Scene.h"

namespace zun {
namespace {

using testing::EngineTest;

// A drawable picture of a fixed box, for sizes.
class Box : public Component {
public:
    explicit Box(Rect box) : box_(box) {}
    std::string_view GetTypeName() const override { return "Test::Box"; }

protected:
    // Only drawable components count for an object's sizes, so this must be true for the box to
    // show up in `GetSize`.
    bool IsDrawable() const override { return true; }
    std::optional<Rect> GetLocalBounds() const override { return box_; }

private:
    Rect box_;
};

// Lists the children in their stored order, so one comparison checks both who is there and in what
// order.
std::vector<std::string> Names(const Object& parent) {
    std::vector<std::string> names;
    for (const auto& child : parent.GetChildren()) names.push_back(child->GetName());
    return names;
}

// Compares with a tolerance, as turning by an angle leaves rounding errors: the cosine of pi/2 in
// doubles is about 6e-17, not 0.
void ExpectNear(Vector actual, Vector expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9) << ToString(actual) << " vs " << ToString(expected);
    EXPECT_NEAR(actual.y, expected.y, 1e-9) << ToString(actual) << " vs " << ToString(expected);
}

using ObjectTest = EngineTest;

TEST_F(ObjectTest, AttachMovesToTheEndKeepsTheLocalTransformAndDetachTwiceIsHarmless) {
    ObjectPtr parent = Attached("parent");
    ObjectPtr other = Attached("other");
    ObjectPtr a = Attached("a", parent.get());
    ObjectPtr b = Attached("b", parent.get());
    ObjectPtr c = Attached("c", parent.get());
    a->SetPosition({10, 20});
    other->SetPosition({100, 0});

    // Attaching to the parent it already has is a move, not a no-op: a, b, c becomes b, c, a.
    a->AttachTo(*parent);
    EXPECT_EQ(Names(*parent), (std::vector<std::string>{"b", "c", "a"}));
    a->AttachBefore(*parent, *b);
    EXPECT_EQ(Names(*parent), (std::vector<std::string>{"a", "b", "c"}));

    // The local position (10, 20) is kept across the move, so the global one changes with the new
    // parent: 100 + 10 and 0 + 20.
    a->AttachTo(*other);
    EXPECT_EQ(a->GetParent(), other.get());
    EXPECT_EQ(Names(*parent), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(a->GetPosition(), Vector(10, 20));
    ExpectNear(a->GetGlobalPosition(), {110, 20});

    b->Detach();
    // The second call finds no parent left and must change nothing; c, still attached, shows that
    // its sibling's leaving does not touch it.
    b->Detach();
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_FALSE(b->IsOnScene());
    EXPECT_TRUE(c->IsOnScene());

    // An object cannot go below itself.
    SetDebugMode(false);
    // c is a child of parent, so this would close a loop. The call is refused and parent stays
    // below the root.
    parent->AttachTo(*c);
    EXPECT_EQ(parent->GetParent(), &Root());
}

TEST_F(ObjectTest, GetChildFollowsPathsAndGivesTheFirstMatchHiddenOrNot) {
    ObjectPtr top = Attached("top");
    ObjectPtr first = Attached("7", top.get());
    // Shares the name "7" with the object before it, so the lookups below show that the earlier
    // child wins.
    ObjectPtr second = Attached("7", top.get());
    ObjectPtr deep = Attached("deep", first.get());
    ObjectPtr hidden = Attached("hidden", deep.get());
    hidden->SetVisible(false);

    struct Case {
        std::string path;
        Object* expected;
    };
    // "->" separates the steps and ".." goes up one level. "7->deep->..->.." visits first, deep,
    // first again and ends at top. An empty path, or an empty last step as in "7->", finds
    // nothing.
    for (const Case& lookup : std::vector<Case>{
             {"7", first.get()},
             {"7->deep", deep.get()},
             {"7->deep->hidden", hidden.get()},
             {"7->deep->..->..", top.get()},
             {"..", &Root()},
             {"7->missing", nullptr},
             {"missing->deep", nullptr},
             {"deep", nullptr},  // only children, not grandchildren
             {"", nullptr},
             {"7->", nullptr},
         }) {
        ObjectPtr found = top->GetChild(lookup.path);
        EXPECT_EQ(found.get(), lookup.expected) << "path \"" << lookup.path << "\"";
    }
    // The root has no parent, so going up from it gives null.
    EXPECT_EQ(Root().GetChild("..").get(), nullptr);
    (void)second;
}

TEST_F(ObjectTest, GlobalTransformsHoldForZeroNegativeAndNonUniformScales) {
    struct Case {
        Scale parent_scale;
        double parent_angle;
        Vector child_position;
        Vector expected_global;
    };
    const double quarter = std::numbers::pi / 2;
    // The parent stands at (100, 50), and a child's position is scaled, then turned, then shifted.
    // With scale (2, 3) the child at (10, 5) lands on 100 + 20, 50 + 15. With scale 2 and a
    // quarter turn, (10, 0) becomes (20, 0), then (0, 20), which gives (100, 70).
    for (const Case& test : std::vector<Case>{
             {{2, 2}, 0, {10, 5}, {120, 60}},
             {{2, 3}, 0, {10, 5}, {120, 65}},
             {{-1, 1}, 0, {10, 5}, {90, 55}},
             {{1, -2}, 0, {10, 5}, {110, 40}},
             {{2, 2}, quarter, {10, 0}, {100, 70}},
             {{0, 0}, 0, {10, 5}, {100, 50}},
             {{0, 2}, 0, {10, 5}, {100, 60}},
         }) {
        ObjectPtr parent = Attached("parent");
        parent->SetPosition({100, 50});
        parent->SetScale(test.parent_scale);
        parent->SetAngle(test.parent_angle);
        ObjectPtr child = Attached("child", parent.get());
        child->SetPosition(test.child_position);
        // Uneven on purpose, so that a mix-up of the two axes shows in the global scale.
        child->SetScale({3, 1});
        SCOPED_TRACE("parent scale " + ToString(test.parent_scale));

        ExpectNear(child->GetGlobalPosition(), test.expected_global);
        ExpectNear(child->GetGlobalScale(), test.parent_scale * Scale{3, 1});
        // One zero axis is enough: with scale (0, 2) the y axis could still be solved, yet the
        // setters leave both local coordinates as they were.
        bool singular = test.parent_scale.x == 0 || test.parent_scale.y == 0;
        child->SetGlobalPosition({130, 80});
        child->SetGlobalScale({6, 6});
        if (singular) {
            // No local value reaches these: the local ones stay, and nothing turns into NaN.
            EXPECT_EQ(child->GetPosition(), test.child_position);
            EXPECT_EQ(child->GetScale(), Scale(3, 1));
            ExpectNear(child->GlobalToLocal({5, 5}), {0, 0});
        } else {
            ExpectNear(child->GetGlobalPosition(), {130, 80});
            ExpectNear(child->GetGlobalScale(), {6, 6});
            // Going out to global and back must return the starting point, also through mirrored
            // and turned parents.
            ExpectNear(child->GlobalToLocal(child->LocalToGlobal({7, -3})), {7, -3});
        }
        parent->Detach();
    }
}

TEST_F(ObjectTest, GlobalValuesWorkDetachedAndHiddenAndAlphaMultiplies) {
    // Neither object is ever attached to the root, so global values have to come from the parent
    // chain alone.
    ObjectPtr top = Object::Create("top");
    top->SetPosition({5, 5});
    top->SetAlpha(0.5);
    top->SetAngle(1);
    top->RenderSwitch().Set(false);
    ObjectPtr child = Object::Create("child");
    child->AttachTo(*top);
    child->SetAlpha(0.5);
    child->SetAngle(0.5);
    ExpectNear(child->GetGlobalPosition(), {5, 5});
    // Alpha multiplies down the chain (0.5 * 0.5) while angles add up (1 + 0.5). The switched-off
    // rendering of top affects neither.
    EXPECT_DOUBLE_EQ(child->GetGlobalAlpha(), 0.25);
    EXPECT_DOUBLE_EQ(child->GetGlobalAngle(), 1.5);
    // The parent is turned by 1 radian and shifted by (5, 5), so the setter must undo both to
    // reach the origin.
    child->SetGlobalPosition({0, 0});
    ExpectNear(child->GetGlobalPosition(), {0, 0});
}

TEST_F(ObjectTest, AnchorShiftsTheSubtreePictureButNotThePosition) {
    ObjectPtr parent = Attached("parent");
    parent->SetPosition({100, 100});
    parent->SetScale(2);
    parent->SetAnchor({10, 0});
    ObjectPtr child = Attached("child", parent.get());
    child->SetPosition({10, 0});

    ExpectNear(parent->GetGlobalPosition(), {100, 100});
    // The anchor is in unscaled units and applies before the scale: the child lands on the parent's position.
    ExpectNear(child->GetGlobalPosition(), {100, 100});
    // The anchor is subtracted before scaling: 100 + 2 * (0 - 10) = 80. For the child at x 10 the
    // same sum gives 100 + 2 * (10 - 10) = 100.
    ExpectNear(parent->LocalToGlobal({0, 0}), {80, 100});
}

TEST_F(ObjectTest, SizesComeFromDrawableComponentsAndTheSubtreeFreeOfAncestorsScale) {
    ObjectPtr grand = Attached("grand");
    grand->SetScale(10);
    ObjectPtr object = Attached("object", grand.get());
    object->SetScale(3);
    // With nothing to draw the size is zero, while the bounds are absent rather than an empty box
    // at the origin.
    EXPECT_EQ(object->GetSize(), Vector(0, 0));
    EXPECT_EQ(object->GetBoundsWithChildren(), std::nullopt);

    object->AddComponent<Box>("", Rect{-50, -25, 100, 50});
    ObjectPtr child = Attached("child", object.get());
    child->AddComponent<Box>("", Rect{0, 0, 10, 10});
    child->SetPosition({100, 0});
    child->SetScale({2, -1});
    ObjectPtr hidden = Attached("hidden", object.get());
    hidden->AddComponent<Box>("", Rect{0, 0, 5000, 5000});
    // Its 5000 by 5000 box would swamp the result if objects switched off from rendering were
    // counted.
    hidden->RenderSwitch().Set(false);

    // Only the object's own box counts here, and its own scale of 3 is left out as well.
    EXPECT_EQ(object->GetSize(), Vector(100, 50));
    // The child's box (0..20 by -10..0 after its own scale) reaches out to x 120; its own scale counts, the
    // ancestors' scales (3 and 10) do not.
    EXPECT_EQ(object->GetBoundsWithChildren(), Rect(-50, -25, 170, 50));
    EXPECT_EQ(object->GetSizeWithChildren(), Vector(170, 50));
}

TEST_F(ObjectTest, SwitchesCombineDownTheTreeAndLocksHoldUntilTheLastGoes) {
    ObjectPtr parent = Attached("parent");
    ObjectPtr child = Attached("child", parent.get());
    parent->InputSwitch().Set(false);
    EXPECT_FALSE(child->IsInputEnabled());
    // The parent's switch lowers the combined answer but never writes into the child's own switch.
    EXPECT_TRUE(child->InputSwitch().Get());
    parent->InputSwitch().Set(true);

    Switch& render = child->RenderSwitch();
    SwitchLock off = render.Lock(false);
    SwitchLock on = render.Lock(true);
    EXPECT_TRUE(render.Get());  // the newest lock speaks
    // Under a lock `Set` only stores the value; it speaks again once no lock is left.
    render.Set(false);
    EXPECT_TRUE(render.Get());
    // With the newest lock gone the older one, `off`, decides again.
    on.Release();
    EXPECT_FALSE(render.Get());
    {
        SwitchLock copy = off;
        copy.Release();  // any copy releases the lock
    }
    EXPECT_FALSE(off.IsHeld());
    EXPECT_FALSE(render.Get());  // the set value is back
    render.Set(true);
    {
        SwitchLock scoped = render.Lock(false);
        EXPECT_FALSE(child->IsShown());
    }
    EXPECT_TRUE(child->IsShown());  // the last copy's end released it

    // A lock may outlive its switch.
    SwitchLock orphan;
    {
        ObjectPtr gone = Object::Create("gone");
        orphan = gone->UpdateSwitch().Lock(false);
    }
    // Runs a frame so that an object still parked until the frame's end is gone before the lock is
    // released.
    Frames(1);
    orphan.Release();
    EXPECT_FALSE(orphan.IsHeld());
}

TEST_F(ObjectTest, UpdateSwitchTellsComponentsWhenTheyPauseAndResume) {
    ObjectPtr parent = Attached("parent");
    ObjectPtr child = Object::Create("child");
    // Added before the child is attached, so the first change it records is the attaching itself.
    auto probe = child->AddComponent<testing::Probe>("");
    child->AttachTo(*parent);
    SwitchLock paused = parent->UpdateSwitch().Lock(false);
    paused.Release();
    child->Detach();
    // The four entries are attach, lock on the parent's switch, release of it, and detach. Adding
    // the component to a detached object recorded nothing.
    EXPECT_EQ(probe->active_changes, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(child->IsActive());
}

TEST_F(ObjectTest, ComponentsAreFoundByTypeAndNameAndATakenNameIsReplaced) {
    ObjectPtr object = Attached("object");
    int removed = 0;
    auto first = object->AddComponent<testing::Probe>("slot");
    first->on_removed = [&](testing::Probe&) { ++removed; };
    auto unnamed_a = object->AddComponent<testing::Probe>("");
    auto unnamed_b = object->AddComponent<testing::Probe>("");
    // Taking the name "slot" again removes the first holder. Empty names do not clash, so both
    // unnamed components stay and the count is 3.
    auto second = object->AddComponent<testing::Probe>("slot");

    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(first->IsRemoved());
    EXPECT_EQ(first->GetObject(), nullptr);
    EXPECT_EQ(object->GetComponentByName("slot"), second.get());
    // The lookup by type gives the earliest one left: first is gone, and its replacement comes
    // after the unnamed ones.
    EXPECT_EQ(object->GetComponent<testing::Probe>(), unnamed_a.get());
    EXPECT_EQ(object->GetComponents().size(), 3u);
    EXPECT_EQ(object->GetComponentByType("Test::Probe", "slot"), second.get());
    EXPECT_EQ(object->GetComponentByType("Test::Other"), nullptr);
    object->RemoveComponents<testing::Probe>();
    EXPECT_FALSE(object->HasComponent<testing::Probe>());
    (void)unnamed_b;
}

// An object with many components finds them by name through an index: the answers are those of a few components,
// through replacing, removing and adding again.
TEST_F(ObjectTest, NamesAndPrefixesAreFoundAlikeAmongFewAndManyComponents) {
    // Five is the smallest count that still has "Shot4", the highest name used below.
    for (const int count : {5, 200}) {
        SCOPED_TRACE(count);
        ObjectPtr object = Attached("object");
        std::vector<std::shared_ptr<testing::Probe>> probes;
        for (int k = 0; k < count; ++k)
            probes.push_back(object->AddComponent<testing::Probe>(fmt::format("Shot{}", k)));
        object->AddComponent<testing::Probe>("");
        object->AddComponent<testing::Probe>("Other");
        EXPECT_EQ(object->GetComponentByName("Shot3"), probes[3].get());
        // A lookup by name needs the whole name; a mere prefix finds nothing.
        EXPECT_EQ(object->GetComponentByName("Shot"), nullptr);

        probes[2]->Remove();
        EXPECT_EQ(object->GetComponentByName("Shot2"), nullptr);
        auto again = object->AddComponent<testing::Probe>("Shot2");
        EXPECT_EQ(object->GetComponentByName("Shot2"), again.get());
        auto replacing = object->AddComponent<testing::Probe>("Shot4");
        EXPECT_TRUE(probes[4]->IsRemoved());
        EXPECT_EQ(object->GetComponentByName("Shot4"), replacing.get());

        std::set<std::string> prefixed;
        object->ForEachComponentWithNamePrefix(
            "Shot", [&](Component& component) { EXPECT_TRUE(prefixed.insert(component.GetName()).second); });
        // "Shot2" was removed and added again and "Shot4" replaced, so the total is still `count`.
        // The insert check above also fails if a component is visited twice.
        EXPECT_EQ(prefixed.size(), static_cast<std::size_t>(count));
        EXPECT_TRUE(prefixed.contains("Shot2"));
        EXPECT_FALSE(prefixed.contains("Other"));
        object->Detach();
    }
}

TEST_F(ObjectTest, IdsDifferAndTheLiveCountFollowsObjects) {
    // Called before counting, so that objects it may create are already part of `before`.
    App();
    std::size_t before = Scene::CountLiveObjects();
    {
        ObjectPtr tree = Attached("tree");
        for (int i = 0; i < 10; ++i) Attached("leaf", tree.get());
        EXPECT_NE(tree->GetId(), tree->GetChildren()[0]->GetId());
        // One tree plus ten leaves. The leaves have no other owner here than their parent.
        EXPECT_EQ(Scene::CountLiveObjects(), before + 11);
        tree->Detach();
    }
    EXPECT_EQ(Scene::CountLiveObjects(), before + 11);  // parked until the frame ends
    Frames(1);
    EXPECT_EQ(Scene::CountLiveObjects(), before);

    // A held child outlives its parent, which clears the child's link to it.
    ObjectPtr held;
    {
        ObjectPtr parent = Object::Create("parent");
        held = Object::Create("held");
        held->AttachTo(*parent);
    }
    // Checked without running a frame: the link is cleared as soon as the parent's last pointer
    // goes, and the global position then falls back to the local one.
    EXPECT_EQ(held->GetParent(), nullptr);
    EXPECT_EQ(held->GetGlobalPosition(), Vector(0, 0));
}

}  // namespace
}  // namespace zun
