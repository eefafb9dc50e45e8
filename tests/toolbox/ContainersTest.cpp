#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolbox/Counter.h"
#include "toolbox/Map.h"
#include "toolbox/ObjectCollection.h"
#include "toolbox/Value.h"
#include "zun/Fixture.h"
#include "zun/core/Debug.h"

namespace toolbox {
namespace {

// Runs the body with the debug mode set as asked, restoring it after.
template <class Body>
void WithDebugMode(bool on, Body body) {
    const bool before = zun::IsDebugMode();
    zun::SetDebugMode(on);
    body();
    zun::SetDebugMode(before);
}

TEST(MapTest, RefusesASecondValueAndOverwritesWithAssertionsOff) {
    Map<bool> map;
    map.Add("Flag", false);
    EXPECT_TRUE(map.Has("Flag"));  // a false value is a value
    map.Remove("Flag");
    map.Remove("Flag");  // absent: nothing
    map.Add("Flag", true);
    ASSERT_NE(map.Get("Flag"), nullptr);
    EXPECT_TRUE(*map.Get("Flag"));
    EXPECT_EQ(map.Get("Other"), nullptr);

    WithDebugMode(true, [&] { EXPECT_THROW(map.Add("Flag", false), zun::AssertionError); });
    EXPECT_TRUE(*map.Get("Flag"));
    WithDebugMode(false, [&] { map.Add("Flag", false); });
    EXPECT_FALSE(*map.Get("Flag"));
}

TEST(MapTest, ForEachMayChangeTheMap) {
    Map<int> map;
    map.Add("a", 1);
    map.Add("b", 2);
    map.Add("c", 3);
    std::vector<std::string> seen;
    map.ForEach([&](const std::string& name, int&) {
        seen.push_back(name);
        if (name == "a") map.Remove("b");
        map.Remove(name);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(map.IsEmpty());
}

TEST(ValueTest, PoliciesAndAChangeOnEverySet) {
    std::vector<std::pair<double, double>> changes;
    Value value(5, Value::ReturnZeroIfNegative,
                [&](double previous, double stored) { changes.emplace_back(previous, stored); });
    value.SetBy(-7);
    value.SetBy(0);  // no change, still heard: displays refresh by it
    EXPECT_EQ(value.Get(), 0);
    EXPECT_EQ(changes, (std::vector<std::pair<double, double>>{{5, 0}, {0, 0}}));

    Value resource(3, Value::AssertIfNegative);
    WithDebugMode(true, [&] { EXPECT_THROW(resource.Set(-1), zun::AssertionError); });
    EXPECT_EQ(resource.Get(), 3);
    WithDebugMode(false, [&] { resource.Set(-1); });
    EXPECT_EQ(resource.Get(), -1);

    Value score(3, Value::AssertIfDecreased);
    WithDebugMode(true, [&] {
        score.Set(4);
        EXPECT_THROW(score.Set(2), zun::AssertionError);
    });
    EXPECT_EQ(score.Get(), 4);
}

TEST(CounterTest, ArithmeticGivesNewCountersAndReferencesMayGoNegative) {
    Counter three(3), four(4);
    Counter sum = three + four;
    EXPECT_EQ(sum.Get(), 7);
    EXPECT_EQ(three.Get(), 3);
    EXPECT_EQ((-three).Get(), -3);
    EXPECT_EQ((four / 8).ToString(), "0.5");
    EXPECT_TRUE(three < four);
    EXPECT_TRUE(three <= Counter(3));
    ReferenceCounter references;
    references.Release();
    EXPECT_EQ(references.GetNReferences(), -1);
}

class ObjectCollectionTest : public zun::testing::EngineTest {};

TEST_F(ObjectCollectionTest, IdentityIsTheObjectAndDeadMembersAreSkipped) {
    App();
    zun::ObjectPtr a = zun::Object::Create("A");
    zun::ObjectPtr b = zun::Object::Create("B");
    ObjectCollection collection;
    collection.Add(a);
    collection.Add(b);
    zun::ObjectPtr a_again = a;
    EXPECT_TRUE(collection.Has(*a_again));
    WithDebugMode(true, [&] { EXPECT_THROW(collection.Add(a_again), zun::AssertionError); });
    EXPECT_EQ(collection.GetCount(), 2u);

    a.reset();
    a_again.reset();
    Frames(1);  // what nobody holds is freed at the frame's end
    std::vector<std::string> seen;
    collection.ForEach([&](zun::Object& object) { seen.push_back(object.GetName()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"B"}));
    collection.Remove(*b);
    EXPECT_EQ(collection.GetLive().size(), 0u);
}

}  // namespace
}  // namespace toolbox
