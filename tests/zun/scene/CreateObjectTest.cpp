/*
 * Checks how CreateObject turns a model into a tree of objects with their placement, switches,
 * components and scripts. The fixture writes the models as XML, and a recording script notes its
 * Init calls in a shared list, which shows the order of initialisation and how much of the tree
 * was in place by then. Faults in a model are checked through the errors they log.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "zun/Fixture.h"
#include "zun/data/Model.h"
#include "zun/scene/Button.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace zun {
namespace {

using testing::EngineTest;

// Static because the scripts are made from their name in a model and are handed nothing of the
// fixture. The list outlives a test, so SetUp empties it.
std::vector<std::string>& Inits() {
    static std::vector<std::string> inits;
    return inits;
}

// Notes the order of Init calls, and what the object looks like then.
class InitRecorder : public Script {
public:
    // The note is the name, then the parent if there is one, then the model's Note, as in "7 in
    // List seven". A parent in the note means the child was already attached when Init ran.
    void Init(Object& object) override {
        Script::Init(object);
        std::string note = object.GetName();
        if (object.GetParent()) note += " in " + object.GetParent()->GetName();
        if (ModelPtr model = object.GetModel()) note += " " + model->GetData()->Get("Note");
        Inits().push_back(note);
    }
};

// Makes the class known by its name, which is how Script="InitRecorder" in a model finds it.
ZUN_SCRIPT(InitRecorder)

class CreateObjectTest : public EngineTest {
protected:
    void SetUp() override {
        Inits().clear();
        WriteModel("Test/Panel", R"(
<Object Script="InitRecorder" Note="panel" Position="10 20" Scale="2" Rotation="90" Alpha="0.5" Anchor="1 2"
        Input="false">
  <Button Enabled="false"/>
  <Object Name="Caption"/>
  <Object Name="List" Script="InitRecorder" Note="list" Scale="1 3">
    <Object Name="7" Script="InitRecorder" Note="seven" Visible="false"/>
  </Object>
</Object>)");
        WriteModel("Test/Broken", R"(<Object Script="NoSuchScript"/>)");
        App();
    }
};

TEST_F(CreateObjectTest, AModelTreeBecomesObjectsWithChildrenInitialisedFirst) {
    ObjectPtr panel = CreateObject("Test/Panel");
    ASSERT_NE(panel, nullptr);
    // Children come before their parent, so a script's Init finds its children initialised.
    // Caption has no script and leaves no note, and Panel names no parent because CreateObject
    // returns it unattached.
    EXPECT_EQ(Inits(), (std::vector<std::string>{"7 in List seven", "List in Panel list", "Panel panel"}));

    EXPECT_EQ(panel->GetName(), "Panel");
    EXPECT_EQ(panel->GetModelPath(), "Test/Panel");
    EXPECT_EQ(panel->GetParent(), nullptr);
    EXPECT_EQ(panel->GetPosition(), Vector(10, 20));
    EXPECT_EQ(panel->GetScale(), Scale(2, 2));
    // Degrees in the model, radians in the object: 90 becomes pi / 2.
    EXPECT_DOUBLE_EQ(panel->GetAngle(), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(panel->GetAlpha(), 0.5);
    EXPECT_EQ(panel->GetAnchor(), Vector(1, 2));
    // Input="false" turns off input alone, while Visible="false" on the child "7" turns off
    // rendering, updating and input together.
    EXPECT_FALSE(panel->InputSwitch().Get());
    EXPECT_TRUE(panel->RenderSwitch().Get());
    Button* button = panel->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_NE(panel->GetScript<InitRecorder>(), nullptr);

    std::vector<std::string> names;
    for (const auto& child : panel->GetChildren()) names.push_back(child->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Caption", "List"}));
    ObjectPtr seven = panel->GetChild("List->7");
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->GetModelPath(), "Test/Panel/List/7");
    EXPECT_FALSE(seven->RenderSwitch().Get() || seven->UpdateSwitch().Get() || seven->InputSwitch().Get());
    EXPECT_EQ(panel->GetChild("List")->GetScale(), Scale(1, 3));

    // A child's model makes an object alone, named by its last segment.
    Inits().clear();
    ObjectPtr list = CreateObject("Test/Panel/List");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetName(), "List");
    // List has no " in Panel" this time, as no parent was made for it.
    EXPECT_EQ(Inits(), (std::vector<std::string>{"7 in List seven", "List list"}));
}

TEST_F(CreateObjectTest, MissingModelsUnknownScriptsAndComponentTypesAreLoggedErrors) {
    EXPECT_EQ(CreateObject("Test/Missing"), nullptr);
    EXPECT_FALSE(ModelExists("Test/Missing"));
    EXPECT_TRUE(ModelExists("Test/Panel"));
    // An unknown script or component type costs only that part: the object itself is still made.
    ObjectPtr broken = CreateObject("Test/Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetScript(), nullptr);

    DataPtr data = DataStorage::Create();
    data->GetOrCreateData("Components")->GetOrCreateData("Zun::Components::NoSuchThing");
    ObjectPtr made = CreateObject(std::make_shared<Model>("Test/ByHand", data));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "ByHand");

    std::vector<std::string> errors = TakeErrors();
    // One each for the missing model, the script and the component, so asking ModelExists about a
    // missing model logs nothing. A different count ends the test here, before the indexing below.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("Test/Missing"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("NoSuchScript"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("NoSuchThing"), std::string::npos) << errors[2];
}

}  // namespace
}  // namespace zun
