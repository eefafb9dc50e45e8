/*
 * Checks where an ObjectContainer puts its children and how a ComponentHeader arranges its text,
 * underline and level badge. The container tests hand the demo container a Layout, add empty
 * objects and compare the results with worked-out numbers. The header test reads the positions of
 * the single letters, since the underline and the badge are measured from them.
 */
#include "game/ui/UiFixture.h"
#include "game/ui/kit/ComponentHeader.h"
#include "game/ui/kit/ObjectContainer.h"

namespace game::ui {
namespace {

class LayoutWidgetsTest : public testing::UiTest {
protected:
    // The demo's squad container, laid out afresh.
    ObjectContainer& Container(ObjectContainer::Layout layout) {
        container_ = Make("Test/UiKit/Squad/Container");
        auto* script = container_->GetScript<ObjectContainer>();
        script->SetLayout(layout);
        return *script;
    }
    std::vector<zun::Vector> AddObjects(ObjectContainer& container, int count) {
        std::vector<zun::ObjectPtr> objects;
        for (int n = 0; n < count; ++n) {
            objects.push_back(zun::Object::Create());
            container.Add(objects.back());
        }
        // Read after the last Add, because a centred row shifts as it grows: the first child
        // stands at 190 with two in the row and at 70 with four.
        std::vector<zun::Vector> positions;
        for (const zun::ObjectPtr& object : objects) positions.push_back(object->GetPosition());
        return positions;
    }

    zun::ObjectPtr container_;
};

constexpr ObjectContainer::Layout kRows{
    .container_size_x = 500, .container_size_y = 400, .child_spacing = 20, .child_size_x = 100, .child_size_y = 100};

TEST_F(LayoutWidgetsTest, RowsHoldWhatFitsAndTheFirstIsCentred) {
    struct Case {
        ObjectContainer::Layout layout;
        int count;
        std::vector<zun::Vector> positions;
    };
    ObjectContainer::Layout left = kRows;
    left.horizontal_alignment = ObjectContainer::Alignment::Left;
    left.offset_direction = {-1, -1};
    ObjectContainer::Layout right = kRows;
    right.horizontal_alignment = ObjectContainer::Alignment::Right;
    ObjectContainer::Layout wide = kRows;
    wide.child_size_x = 600;
    ObjectContainer::Layout columns = kRows;
    columns.axis = ObjectContainer::Axis::Vertical;  // 400 high: three to a column
    // Four fit a row, as 4 * 100 + 3 * 20 = 460 stays within 500 and a fifth would need 580. For a
    // centred row of two the first child stands at (500 - 220) / 2 + 50 = 190. A second row starts
    // under the first one instead of being centred by itself, and a child wider than the container
    // still gets a line of its own.
    const Case cases[] = {
        {kRows, 2, {{190, 0}, {310, 0}}},
        {kRows, 6, {{70, 0}, {190, 0}, {310, 0}, {430, 0}, {70, 120}, {190, 120}}},
        {left, 5, {{0, 0}, {-120, 0}, {-240, 0}, {-360, 0}, {0, -120}}},
        // The right start halves the row's width.
        {right, 2, {{390, 0}, {510, 0}}},
        {wide, 2, {{250, 0}, {250, 120}}},
        {columns, 4, {{130, 0}, {130, 120}, {130, 240}, {250, 0}}},
    };
    for (const Case& c : cases) {
        ObjectContainer& container = Container(c.layout);
        EXPECT_EQ(AddObjects(container, c.count), c.positions) << c.count;
        // Make attached the container to the root, so reassigning container_ alone would leave the
        // old one on the scene.
        container_->Detach();
    }
}

TEST_F(LayoutWidgetsTest, TheLineCountFollowsTheSpacingRule) {
    ObjectContainer& container = Container(kRows);
    EXPECT_EQ(container.GetPerLineCount(), 4);
    AddObjects(container, 5);
    // Five children take two rows, so the size across the rows is two heights and one gap, 220.
    EXPECT_DOUBLE_EQ(container.GetContainerSizeOfRelativeAxis(), 2 * 100 + 20);
    ObjectContainer::Layout empty = kRows;
    empty.child_size_x = 0;
    container.SetLayout(empty);
    container.Sort();  // no room along the axis: nothing moves, and no endless line
    EXPECT_EQ(container_->GetChildren()[4]->GetPosition(), (zun::Vector{70, 120}));
}

TEST_F(LayoutWidgetsTest, TheHeaderUnderlinesTheNameAndPutsTheBadgeAfterIt) {
    zun::ObjectPtr object = Make(kComponentHeaderModel);
    auto* header = object->GetScript<ComponentHeader>();
    ASSERT_TRUE(header);
    EXPECT_FALSE(object->GetChild("Level")->RenderSwitch().GetSetValue());
    header->SetComponentName("Capacity");
    auto characters = object->GetChild("Text")->GetComponent<zun::Text>()->GetCharacterObjects();
    ASSERT_EQ(characters.size(), 8u);
    const zun::Vector first = characters.front()->GetGlobalPosition();
    const zun::Vector last = characters.back()->GetGlobalPosition();
    EXPECT_DOUBLE_EQ(object->GetChild("Underline")->GetScale().x, (last.x - first.x) * 1.4);
    EXPECT_DOUBLE_EQ(object->GetChild("Underline")->GetScale().y, 6);

    header->SetComponentLevel(3);
    zun::ObjectPtr badge = object->GetChild("Level");
    EXPECT_TRUE(badge->RenderSwitch().GetSetValue());
    EXPECT_EQ(TextOf(*badge), "3");
    EXPECT_EQ(badge->GetGlobalPosition(), (zun::Vector{last.x + 90, last.y}));

    // Setting a name again replaces the letters: after two more names of two letters each, two are
    // left, not four or twelve.
    header->SetComponentName("HP");
    header->SetComponentName("OK");
    characters = object->GetChild("Text")->GetComponent<zun::Text>()->GetCharacterObjects();
    ASSERT_EQ(characters.size(), 2u);
}

}  // namespace
}  // namespace game::ui
