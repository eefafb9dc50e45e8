/*
 * Checks model loading, Extends merging, saving and text lookup against real XML files in a
 * temporary folder. A test writes its models through Package, opens a ModelManager on that folder,
 * and compares what the data views or ToXml() give. Package is declared before the manager, so the
 * folder is still there for as long as the manager may read from it. Where errors matter, an
 * ErrorLog takes over the log sink before the manager is made, so that lines logged during loading
 * are caught too.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "zun/core/Log.h"
#include "zun/data/Localization.h"
#include "zun/data/Model.h"

namespace zun {
namespace {

// A package folder of hand-written models, removed at the end.
class Package {
public:
    // The process id keeps test programs running side by side apart, and the object's address does
    // so for packages alive together in one process. A later package may get the same address
    // again, which works because the destructor has removed the folder by then.
    Package() {
        root_ = std::filesystem::temp_directory_path() /
                fmt::format("zun-models-{}-{}", ::getpid(), reinterpret_cast<std::uintptr_t>(this));
        std::filesystem::create_directories(root_);
    }
    ~Package() { std::filesystem::remove_all(root_); }
    // Takes a model path without its extension: "UI/YesNo" becomes UI/YesNo.xml under the root,
    // with the folders in between made as needed. Writing a path again replaces the file, which
    // the reload test relies on. The stream is a temporary, so the text is on disk when the call
    // returns.
    void Write(const std::string& path, std::string_view text) {
        std::filesystem::path file = root_ / (path + ".xml");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    std::string Folder() const { return root_.string(); }

private:
    std::filesystem::path root_;
};

// Collects error lines while it lives.
class ErrorLog {
public:
    ErrorLog() {
        // The sink keeps a pointer to this object, so an ErrorLog must stay where it was made.
        // Lines of other levels are dropped rather than passed on to the previous sink.
        previous_ = SetLogSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) lines.emplace_back(line);
        });
    }
    // The old sink returns before the members are destroyed, so no line can reach a dead vector.
    // Nested logs have to end in reverse order, as each restores the sink it found.
    ~ErrorLog() { SetLogSink(previous_); }
    std::vector<std::string> lines;

private:
    LogSink previous_;
};

TEST(Model, DataViewListsChildrenAndComponents) {
    Package package;
    package.Write("UI/Common/GreenButton", R"(
        <Object Script="Button"><Sprite Path="UI/Common/Green"/><Button Caption="Caption"/>
          <Object Name="Caption"><Text Key="OK" Size="40"/></Object>
        </Object>)");
    package.Write("UI/YesNo", R"(
        <Object Script="YesNoWindow" Position="1024 768">
          <Sprite Path="UI/Common/Panel" Size="900 600"/>
          <KeyChanger Cyclic="true"><Keys><Item Time="0" Alpha="0"/><Item Time="0.5" Alpha="1"/></Keys></KeyChanger>
          <Costs><Item>5</Item></Costs>
          <Object Name="Title"><Text Key="NoPlace"/></Object>
          <Object Extends="UI/Common/GreenButton" Position="0 200"/>
          <Object Name="7"/>
          <Resource Name="Row"><Text Value="row"/></Resource>
        </Object>)");
    ModelManager models({.data = package.Folder()});
    // A child can be had before its parent was loaded, and is then the same model as through the parent.
    ModelPtr caption = models.GetModel("UI/YesNo/GreenButton/Caption");
    ASSERT_TRUE(caption);
    // The tag <Text> is stored under its full type name inside "Components". The value comes from
    // GreenButton.xml, reached through the child's Extends and not written in YesNo.xml itself.
    EXPECT_EQ(caption->GetData()->GetData("Components")->GetData("Zun::Components::Text")->Get("Key"), "OK");

    ModelPtr window = models.GetModel("UI/YesNo");
    ASSERT_TRUE(window);
    // The manager gives out one shared model per path, so pointers can be compared, and a change
    // made through one holder is seen by the others.
    EXPECT_EQ(models.GetModel("UI/YesNo"), window);
    const DataPtr& data = window->GetData();
    EXPECT_EQ(data->Get("Script"), "YesNoWindow");
    EXPECT_EQ(data->Get("Position"), "1024 768");
    EXPECT_EQ(data->GetValueArray("Costs"), std::vector<std::string>{"5"});
    // Children are listed as paths, in the order written. The second child has no Name and takes
    // the last part of its Extends: "UI/Common/GreenButton" gives "GreenButton". The resource Row
    // is left out of the list, though it can still be had by its path below.
    EXPECT_EQ(data->GetValueArray("Children"),
              (std::vector<std::string>{"UI/YesNo/Title", "UI/YesNo/GreenButton", "UI/YesNo/7"}));
    DataPtr components = data->GetData("Components");
    ASSERT_TRUE(components);
    EXPECT_EQ(components->GetDataKeys(),
              (std::vector<std::string>{"Zun::Components::Sprite", "Zun::Components::KeyChanger"}));
    DataPtr key_changer = components->GetData("Zun::Components::KeyChanger");
    EXPECT_TRUE(key_changer->GetBool("Cyclic"));
    ASSERT_EQ(key_changer->GetArraySize("Keys"), 2u);
    EXPECT_DOUBLE_EQ(key_changer->GetDataArray("Keys")[1]->GetFloat("Time"), 0.5);

    ModelPtr button = models.GetModel("UI/YesNo/GreenButton");
    ASSERT_TRUE(button);
    // Script is inherited from the extended model, while Position is the child's own attribute:
    // both end up in one data view.
    EXPECT_EQ(button->GetData()->Get("Script"), "Button");
    EXPECT_EQ(button->GetData()->Get("Position"), "0 200");
    EXPECT_EQ(models.GetModel("UI/YesNo/GreenButton/Caption"), caption);
    EXPECT_EQ(models.GetModel("UI/YesNo/Row")->GetName(), "Row");
    // A missing child of a loaded model and a missing file both give an empty pointer, not an
    // empty model.
    EXPECT_FALSE(models.GetModel("UI/YesNo/Nothing"));
    EXPECT_FALSE(models.GetModel("UI/Missing"));
}

// Each case: the models of a package, the path read, and the same model written out flat.
struct ExtendsCase {
    const char* name;
    std::map<std::string, std::string> files;
    // May also name a child inside a file, as "Screen/First" does.
    std::string path;
    std::string expected;
};

TEST(Model, ExtendsMergesAsDocumented) {
    // In the second case the base order is A, B, C. B is removed, A gains Y in place, New goes to
    // the end although it is written first, and First lands before A: First, A, C, New. For "../",
    // the model's own path counts as a folder: from "Levels/Base/2", "../1" is "Levels/Base/1",
    // and from "Screen/First", "../Row" is "Screen/Row".
    const ExtendsCase cases[] = {
        {"values and storages key by key, arrays replaced",
         {{"Base", R"(<Model A="1" B="2"><Level HP="4" Armor="1"/><List><Item>1</Item><Item>2</Item></List></Model>)"},
          {"Derived", R"(<Model Extends="Base" B="3"><Level HP="5"/><List><Item>9</Item></List></Model>)"}},
         "Derived",
         R"(<Model A="1" B="3"><Level HP="5" Armor="1"/><List><Item>9</Item></List></Model>)"},
        {"children by name: changed, removed, new ones after, Before",
         {{"Base", R"(<Object><Object Name="A" X="1"/><Object Name="B"/><Object Name="C"/></Object>)"},
          {"Derived", R"(<Object Extends="Base"><Object Name="New"/><Object Name="B" Remove="true"/>
                         <Object Name="A" Y="2"/><Object Name="First" Before="A"/></Object>)"}},
         "Derived",
         R"(<Object><Object Name="First"/><Object Name="A" X="1" Y="2"/><Object Name="C"/><Object Name="New"/></Object>)"},
        {"a changed child reaches into an inherited child; components merge by type",
         {{"UI/GreenButton",
           R"(<Object><Sprite Path="Green" Size="1 1"/><Object Name="Caption"><Text Key="OK"/></Object></Object>)"},
          {"UI/Window", R"(<Object><Object Name="Yes" Extends="UI/GreenButton"><Sprite Size="2 2"/>
                          <Object Name="Caption"><Text Key="Yes"/></Object></Object></Object>)"}},
         "UI/Window",
         R"(<Object><Object Name="Yes"><Sprite Path="Green" Size="2 2"/>
              <Object Name="Caption"><Text Key="Yes"/></Object></Object></Object>)"},
        {"../ is relative to the model's own folder, and chains follow",
         {{"Levels/Base/1", R"(<Model HP="1" Speed="1"/>)"},
          {"Levels/Base/2", R"(<Model Extends="../1" HP="2"/>)"},
          {"Levels/Base/3", R"(<Model Extends="../2" Speed="3"/>)"}},
         "Levels/Base/3",
         R"(<Model HP="2" Speed="3"/>)"},
        {"a child extends a resource beside it",
         {{"Screen", R"(<Object><Resource Name="Row" H="10"/><Object Name="First" Extends="../Row" Y="0"/></Object>)"}},
         "Screen/First",
         R"(<Object H="10" Y="0"/>)"},
    };
    for (const ExtendsCase& c : cases) {
        // A new folder and manager for each case, so no file or loaded model carries over. The
        // expected model lies in the same package, so a case may not use the name "Expected"
        // itself.
        Package package;
        for (const auto& [path, text] : c.files) package.Write(path, text);
        package.Write("Expected", c.expected);
        ErrorLog errors;
        ModelManager models({.data = package.Folder()});
        ModelPtr model = models.GetModel(c.path);
        ModelPtr expected = models.GetModel("Expected");
        ASSERT_TRUE(model && expected) << c.name;
        // Both sides go through the same writer, so layout in the literals does not matter, but
        // the order of children does.
        EXPECT_EQ(model->ToXml(), expected->ToXml()) << c.name;
        // The streamed part runs only when the check fails, so front() is never called on an empty
        // list.
        EXPECT_TRUE(errors.lines.empty()) << c.name << ": " << errors.lines.front();
    }
}

TEST(Model, ExtendsCyclesAreRefusedWithAnError) {
    Package package;
    package.Write("A", R"(<Model Extends="B" A="1"/>)");
    package.Write("B", R"(<Model Extends="A" B="1"/>)");
    package.Write("Self", R"(<Object><Object Name="Inner" Extends="Self"/></Object>)");
    ErrorLog errors;
    ModelManager models({.data = package.Folder()});
    ModelPtr a = models.GetModel("A");
    ASSERT_TRUE(a);
    // The refused Extends costs the model only what it would have inherited: its own values
    // remain.
    EXPECT_EQ(a->GetData()->Get("A"), "1");
    // The second kind of cycle: a child that extends the model it sits in, which would otherwise
    // nest without end.
    EXPECT_TRUE(models.GetModel("Self/Inner"));
    ASSERT_GE(errors.lines.size(), 2u);
    // A was asked for first, so its chain is the first error, written from the model asked for
    // back to itself.
    EXPECT_NE(errors.lines[0].find("A -> B -> A"), std::string::npos) << errors.lines[0];
}

// Found by fuzzing: a few KiB of resources, each of two objects that extend the one before, resolved to a tree that
// doubles with every resource and held the reader for minutes. Past a budget, Extends are no longer followed.
TEST(Model, ExtendsThatDoubleTheTreeAtEachLevelStopAtABudget) {
    std::string xml = R"(<Object><Resource Name="R0" V="1"/>)";
    // R0 is a single object, and each further resource holds two copies of the one before plus
    // itself: R1 has 3 objects, R2 has 7, R3 has 15. In full, R40 would have 2^41 - 1, over two
    // million million.
    for (int level = 1; level <= 40; ++level) {
        xml += fmt::format(R"(<Resource Name="R{0}"><Object Name="a" Extends="Grow/R{1}"/>)"
                           R"(<Object Name="b" Extends="Grow/R{1}"/></Resource>)",
                           level, level - 1);
    }
    xml += "</Object>";
    Package package;
    package.Write("Grow", xml);
    ErrorLog errors;
    ModelManager models({.data = package.Folder()});
    ModelPtr model = models.GetModel("Grow");
    ASSERT_TRUE(model);
    // Each step goes one resource down: "a" in R3 extends R2, its "b" extends R1, and that one's
    // "a" extends R0, which holds V. It is read after the budget was passed for the large ones, so
    // the stop must not spoil small trees.
    EXPECT_EQ(models.GetModel("Grow/R3/a/b/a")->GetData()->Get("V"), "1") << "a small tree is whole";
    ASSERT_FALSE(errors.lines.empty());
    EXPECT_NE(errors.lines.front().find("grows past"), std::string::npos) << errors.lines.front();
}

TEST(Model, LoadXmlRefillsTheSameNodesAndRefusesBrokenText) {
    Package package;
    package.Write("Panel", R"(<Object Color="1"><Object Name="Inner" Size="1"/></Object>)");
    ModelManager models({.data = package.Folder()});
    ModelPtr panel = models.GetModel("Panel");
    ModelPtr inner = models.GetModel("Panel/Inner");
    DataPtr data = panel->GetData();

    std::string error;
    // The text breaks off only after Color="2" was read, so the check on Color below shows that
    // nothing is applied until the whole text has parsed.
    EXPECT_FALSE(panel->LoadXml("<Object Color=\"2\"><Object", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(data->Get("Color"), "1");

    ASSERT_TRUE(panel->LoadXml(R"(<Object Color="2"><Object Name="Inner" Size="3"/><Object Name="More"/></Object>)"));
    // A reload fills the existing storage instead of replacing it. Code that holds a DataPtr or a
    // child model, like `inner` here, sees the new values without asking again.
    EXPECT_EQ(panel->GetData(), data);
    EXPECT_EQ(data->Get("Color"), "2");
    EXPECT_EQ(inner->GetData()->Get("Size"), "3");
    EXPECT_EQ(data->GetArraySize("Children"), 2u);
    EXPECT_EQ(models.GetModel("Panel"), panel);

    // Written out and read again, a model is the same, children and resources included.
    ASSERT_TRUE(panel->LoadXml(R"(<Object A="1"><Text Key="T"/><Numbers><Item>1</Item></Numbers>
        <Object Name="C"><Object Name="D" Z="1"/></Object><Object Name="C"/><Resource Name="R" Q="2"/></Object>)"));
    // Two children share the name C. The second is told apart in its path by "#2", while its Name
    // value stays as written.
    EXPECT_EQ(models.GetModel("Panel/C#2")->GetData()->Get("Name"), "C");
    // Plain data under a component's tag name is the hard case for writing: read back naively,
    // <Sprite> would become a component. The check on the copy below expects it as plain data
    // again.
    panel->GetData()->GetOrCreateData("Sprite")->Set("Plain", "data, not a component");
    // Made without the manager, on storage of its own, so the copy can only know what the text
    // carries.
    Model copy("Copy", DataStorage::Create());
    std::string xml = panel->ToXml();
    ASSERT_TRUE(copy.LoadXml(xml));
    EXPECT_EQ(copy.ToXml(), xml);
    EXPECT_TRUE(copy.GetData()->GetData("Sprite"));
    EXPECT_NE(xml.find("<Object Name=\"D\" Z=\"1\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<Resource Name=\"R\" Q=\"2\""), std::string::npos) << xml;

    // Reloading reads the file again into the same nodes.
    package.Write("Panel", R"(<Object Color="5"/>)");
    models.ReloadAll();
    EXPECT_EQ(panel->GetData(), data);
    EXPECT_EQ(data->Get("Color"), "5");
    // A came from the LoadXml above and is not in the file. Refilling therefore drops keys that
    // the new text lacks and does not merge over the old ones.
    EXPECT_FALSE(data->Has("A"));
}

TEST(Model, SavedModelShadowsTheShippedOneAtTheNextStart) {
    Package package;
    package.Write("Records/Progress", R"(<Model Level="1"/>)");
    // Stands in for the player's profile. It is declared before the managers because their saver
    // and loader refer to it.
    std::map<std::string, std::string> profile;
    // Each call makes a manager that has loaded nothing yet, which is what a new start means here.
    // The loader answers nullopt for a path never saved, and the shipped file is then used.
    auto open = [&] {
        auto models = std::make_unique<ModelManager>(ModelManager::Folders{.data = package.Folder()});
        models->SetProfileSaver([&](const std::string& path, const std::string& xml) { profile[path] = xml; },
                                [&](const std::string& path) -> std::optional<std::string> {
                                    if (auto found = profile.find(path); found != profile.end()) return found->second;
                                    return std::nullopt;
                                });
        return models;
    };
    auto first = open();
    ModelPtr progress = first->GetModel("Records/Progress");
    progress->GetData()->Set("Level", 4);
    progress->Save();
    ASSERT_EQ(profile.count("Records/Progress"), 1u);
    // The second manager shares only the map with the first, so 4 can come only from the saved
    // text; the shipped file still says 1.
    EXPECT_EQ(open()->GetModel("Records/Progress")->GetData()->GetInt("Level"), 4);
}

TEST(ModelManager, PathsNeverLeaveTheirPackage) {
    for (const char* safe : {"UI/Common/YesNoWindow", "Sounds/click.ogg", "Levels/1", "a"}) {
        EXPECT_TRUE(IsSafeResourcePath(safe)) << safe;
    }
    // Each entry breaks a rule of its own: empty, absolute, leading "..", ".." further in, a "."
    // part, a backslash, an empty part, a trailing slash, and ".." alone.
    for (const char* unsafe : {"", "/etc/passwd", "../x", "UI/../../x", "UI/./x", "UI\\x", "UI//x", "UI/", ".."}) {
        EXPECT_FALSE(IsSafeResourcePath(unsafe)) << unsafe;
    }
    Package package;
    package.Write("Islands/Island2", "<Model/>");
    package.Write("Islands/Island1", "<Model/>");
    package.Write("Islands/Deep/Island3", "<Model/>");
    // The package is narrowed to the Islands folder, so "../Islands/Island1.xml" names a file that
    // does exist. It is refused for its form, not because nothing is there.
    ModelManager models({.data = package.Folder() + "/Islands"});
    EXPECT_TRUE(models.FindFile("Island1.xml"));
    EXPECT_FALSE(models.FindFile("../Islands/Island1.xml"));
    EXPECT_FALSE(models.GetModel("../Islands/Island1"));
    ModelManager all({.data = package.Folder()});
    // Island2 was written first, so the result is sorted. Names keep the folder, lose the
    // extension, and leave out the subfolder Deep.
    EXPECT_EQ(all.ListModels("Islands"), (std::vector<std::string>{"Islands/Island1", "Islands/Island2"}));
}

TEST(Localization, TextsByKeyAndMissingKeysReportedOnce) {
    Package package;
    package.Write("Texts/Base", R"(<Model NoPlace="There is no room." OK="OK"/>)");
    package.Write("Texts/Shop", R"(<Model Buy="Buy"><NotAText Key="x"/></Model>)");
    ErrorLog errors;
    ModelManager models({.data = package.Folder()});
    Localization texts(models);
    EXPECT_EQ(texts.GetWord("NoPlace"), "There is no room.");
    EXPECT_EQ(texts.GetWord("Buy"), "Buy");
    EXPECT_FALSE(texts.Has("NotAText"));
    // A missing key comes back as its own text, so something can still be shown. The second call
    // gives the same answer but adds no second error line.
    EXPECT_EQ(texts.GetWord("Sell"), "Sell");
    EXPECT_EQ(texts.GetWord("Sell"), "Sell");
    EXPECT_EQ(errors.lines, std::vector<std::string>{"Missing text key: Sell"});
}

}  // namespace
}  // namespace zun
