/*
 * Checks DataStorage, a tree that keeps values, child storages and arrays under string keys, and
 * its XML form. The tests read a sample text, write and reread trees built in code, and pin down
 * which handles share contents and which are copies. Conversions by the getters and the limit on
 * nesting are covered too, the latter also through Model.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "zun/data/DataStorage.h"
#include "zun/data/Model.h"

namespace zun {
namespace {

DataPtr Parse(std::string_view xml) {
    std::string error;
    DataPtr data = DataStorage::FromXml(xml, &error);
    EXPECT_TRUE(data) << error << "\n" << xml;
    // On failure the test is already marked; an empty storage lets the caller go on without
    // touching a null pointer.
    return data ? data : DataStorage::Create();
}

TEST(DataStorage, ReadsTheDocumentedXmlForm) {
    // Item elements with attributes become an array of storages, those with plain text an array of
    // values. The _array mark keeps an empty array apart from an empty child, _name carries keys
    // that cannot be element names, such as 135, and _value makes such an element a value instead
    // of a child.
    DataPtr data = Parse(R"(
        <Model PlayStoreLink="https://example.org">
          <Level_1 HP="400" Unlocked="true">
            <UpgradeCost><Records><Item ResourceName="BlueLiquid" Value="50"/><Item Value="7"/></Records></UpgradeCost>
          </Level_1>
          <DailyReward><Item>-1</Item><Item>2.5</Item></DailyReward>
          <Units _array="true"/>
          <Data _name="135" Angle="2.356"/>
          <Data _name="7" _value="x"/>
          <Title>Hello</Title>
        </Model>)");
    EXPECT_EQ(data->Get("PlayStoreLink"), "https://example.org");
    DataPtr level = data->GetData("Level_1");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->GetInt("HP"), 400);
    EXPECT_TRUE(level->GetBool("Unlocked"));
    std::vector<DataPtr> records = level->GetData("UpgradeCost")->GetDataArray("Records");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->Get("ResourceName"), "BlueLiquid");
    EXPECT_EQ(records[1]->GetInt("Value"), 7);
    EXPECT_EQ(data->GetValueArray("DailyReward"), (std::vector<std::string>{"-1", "2.5"}));
    EXPECT_TRUE(data->HasArray("Units"));
    EXPECT_EQ(data->GetArraySize("Units"), 0u);
    EXPECT_DOUBLE_EQ(data->GetData("135")->GetFloat("Angle"), 2.356);
    EXPECT_EQ(data->Get("7"), "x");
    EXPECT_EQ(data->Get("Title"), "Hello");
    // Values keep the order of the text whether they came from an attribute, a _value or an
    // element's text.
    EXPECT_EQ(data->GetValueKeys(), (std::vector<std::string>{"PlayStoreLink", "7", "Title"}));
    EXPECT_EQ(data->GetDataKeys(), (std::vector<std::string>{"Level_1", "135"}));
    EXPECT_EQ(data->GetArrayKeys(), (std::vector<std::string>{"DailyReward", "Units"}));
}

TEST(DataStorage, XmlRoundTripsKeepEverything) {
    // Each case is built in code, written, read back and compared; the awkward ones are keys XML does not allow,
    // texts that the parser would change, and shapes that could pass for one another.
    std::vector<std::pair<const char*, std::function<void(DataStorage&)>>> cases = {
        {"digits, odd keys, value order",
         [](DataStorage& d) {
             d.Set("a", "1");
             // An XML name may not begin with a digit or contain a space, so these keys cannot be
             // written as plain attributes.
             d.Set("7", "seven");
             d.Set("b", "after a digit key");
             d.Set("_x", "underscore");
             d.Set("with space", "s");
             // XML parsers turn raw line breaks and tabs in attributes into spaces, so these only
             // survive if they are written as character references.
             d.Set("xmlish", "x");
         }},
        {"texts with quotes, breaks and markup", [](DataStorage& d) { d.Set("T", "a \"b\"\n<c>&\td  "); }},
        {"children, nested and empty",
         [](DataStorage& d) {
             d.GetOrCreateData("Empty");
             d.GetOrCreateData("135")->GetOrCreateData("0")->Set("Angle", 0.5);
         }},
        {"a storage holding a child called Item is no array",
         [](DataStorage& d) { d.GetOrCreateData("Item")->Set("V", 1); }},
        {"value arrays with empty and blank items",
         [](DataStorage& d) {
             // Items that are empty or only blanks are easily lost as layout between elements; all
             // four must come back, with the spaces around y.
             d.SetValueArray("List", {"", "  ", "x", " y "});
         }},
        {"arrays of empty storages stay storages",
         [](DataStorage& d) {
             // An Item with no attributes and no text could as well be an empty value, as in the
             // case before.
             d.SetDataArray("Slots", {DataStorage::Create(), DataStorage::Create()});
         }},
        {"arrays of storages with nested arrays",
         [](DataStorage& d) {
             DataPtr key = DataStorage::Create();
             key->Set("Time", 0.25);
             key->SetValueArray("Tags", {"a"});
             d.SetDataArray("Keys", {key, DataStorage::Create()});
             // Has to come back as an array of no items, not as the empty child storage of an
             // earlier case.
             d.SetValueArray("Empty", {});
         }},
    };
    for (auto& [name, build] : cases) {
        DataPtr original = DataStorage::Create();
        // The result is compared as a tree, not as text, so the layout of the XML may change
        // freely.
        build(*original);
        std::string xml = original->ToXml();
        DataPtr read = Parse(xml);
        EXPECT_TRUE(read->Equals(*original)) << name << "\n" << xml << "\nread back as\n" << read->ToXml();
    }
}

TEST(DataStorage, ChildrenAreLiveAndArraysAreCopies) {
    DataPtr data = DataStorage::Create();
    DataPtr child = data->GetOrCreateData("Level");
    child->Set("HP", 10);
    EXPECT_EQ(data->GetData("Level")->GetInt("HP"), 10);
    data->SetData("Level", data->GetData("Level"));  // storing it back changes nothing
    EXPECT_EQ(data->GetData("Level"), child);
    EXPECT_EQ(data->GetDataKeys().size(), 1u);

    DataPtr item = DataStorage::Create();
    item->Set("V", 1);
    data->SetDataArray("Items", {item});
    // The array took its own copy when it was set, so this change to the item does not reach it.
    item->Set("V", 2);
    EXPECT_EQ(data->GetDataArray("Items")[0]->GetInt("V"), 1);
    // Reading gives copies as well: the 3 goes into a temporary and is lost. To change an item,
    // the whole array has to be set again.
    data->GetDataArray("Items")[0]->Set("V", 3);
    EXPECT_EQ(data->GetDataArray("Items")[0]->GetInt("V"), 1);

    // Clone shares nothing; Assign refills the same node, so handles to it see the new contents.
    DataPtr copy = data->Clone();
    copy->GetData("Level")->Set("HP", 99);
    EXPECT_EQ(child->GetInt("HP"), 10);
    DataPtr other = DataStorage::Create();
    other->Set("Only", "this");
    data->Assign(*other);
    EXPECT_FALSE(data->Has("Level"));
    EXPECT_EQ(data->Get("Only"), "this");
    // Assign copied the contents, so a later change in the source does not show.
    other->Set("Only", "changed");
    EXPECT_EQ(data->Get("Only"), "this");
}

TEST(DataStorage, GettersConvertAndKeepOrder) {
    DataPtr data = DataStorage::Create();
    data->Set("b", 2.5);
    data->Set("a", std::int64_t{3});
    data->Set("c", true);
    data->Set("b", "0xFF000000");  // keeps its place
    data->Set("n", "not a number");
    EXPECT_EQ(data->GetValueKeys(), (std::vector<std::string>{"b", "a", "c", "n"}));
    // The hexadecimal text is read as 4278190080, which is too big for a signed 32-bit integer.
    EXPECT_EQ(data->GetInt("b"), 0xFF000000);
    EXPECT_EQ(data->Get("c"), "true");
    // A text that cannot be converted gives the default, the same as a missing key.
    EXPECT_EQ(data->GetInt("n", -1), -1);
    EXPECT_EQ(data->FindFloat("n"), std::nullopt);
    EXPECT_EQ(data->GetInt("missing", 4), 4);
    data->Set("f", 2.75);
    EXPECT_EQ(data->Get("f"), "2.75");
    // The fraction is cut off, not rounded: 2.75 gives 2, not 3.
    EXPECT_EQ(data->GetInt("f"), 2);
    // A key has one kind: a value written over a child replaces it.
    data->GetOrCreateData("k");
    data->Set("k", "v");
    EXPECT_FALSE(data->HasData("k"));
    EXPECT_TRUE(data->HasValue("k"));

    std::string error;
    EXPECT_FALSE(DataStorage::FromXml("<Model><Open></Model>", &error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
}

// Found by fuzzing: a text nested thousands deep (a peer's base, a saved model) overflowed the stack of the reader.
TEST(DataStorage, TextsNestedDeeperThanSixtyFourLevelsAreRefused) {
    // Builds exactly `levels` elements, one inside the other, with the innermost one empty but
    // counted.
    auto nested = [](int levels, const char* tag) {
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += fmt::format("<{} x=\"1\">", tag);
            close += fmt::format("</{}>", tag);
        }
        return open + close;
    };
    // 64 levels are still accepted and 65 is the first depth refused, which fixes the limit from
    // both sides.
    EXPECT_TRUE(DataStorage::FromXml(nested(64, "a")));
    for (int levels : {65, 20000}) {
        std::string error;
        EXPECT_FALSE(DataStorage::FromXml(nested(levels, "a"), &error)) << levels;
        EXPECT_EQ(error, "elements nested deeper than 64 levels");
        Model model("Deep", DataStorage::Create());
        // A model reads its text through its own entry point, which must apply the same limit and
        // give the same message.
        EXPECT_FALSE(model.LoadXml(nested(levels, "Object"), &error)) << levels;
        EXPECT_EQ(error, "elements nested deeper than 64 levels");
    }
}

}  // namespace
}  // namespace zun
