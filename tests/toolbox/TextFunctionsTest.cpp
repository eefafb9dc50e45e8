/*
 * Checks the text and time helpers of toolbox, first as plain functions and then inside a running
 * scene. The formatting tests compare returned strings and grades directly. The floating text and
 * damage number tests start an application, let a helper add children to a parent object, and step
 * the scene by hand to see those children move, fade and leave. The clock test puts a manual clock
 * into the settings, so the results do not depend on the machine's time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "toolbox/TextFunctions.h"
#include "zun/Fixture.h"
#include "zun/core/Clock.h"
#include "zun/core/Debug.h"
#include "zun/scene/Text.h"

namespace toolbox {
namespace {

// Parts that are zero are left out, but the space after an hour or minute part stays: 3600 gives
// "1h " and 3725 = 3600 + 2 * 60 + 5 gives "1h 2m 5s". Hours are not gathered into days, so 90000
// gives 25 of them. Zero and negative durations share the text "0 s", with a space that "59s" does
// not have.
TEST(TextFunctionsTest, DurationTexts) {
    struct Case {
        double seconds;
        std::string text;
    };
    for (const Case& c : std::vector<Case>{{3725, "1h 2m 5s"},
                                           {3600, "1h "},
                                           {60, "1m "},
                                           {59, "59s"},
                                           {0.5, "0.5s"},
                                           {90000, "25h "},
                                           {1800, "30m "},
                                           {0, "0 s"},
                                           {-5, "0 s"}})
        EXPECT_EQ(GetTimeString(c.seconds), c.text) << c.seconds;
}

// Value number n replaces one "{n}" only, so a repeated placeholder keeps its later occurrences.
// Values may be strings, whole numbers or fractions in the same list.
TEST(TextFunctionsTest, PlaceholdersFillTheirFirstOccurrenceInTurn) {
    EXPECT_EQ(GetTextWithSubstitutedValues("{1} and {1}", {"x"}), "x and {1}");
    // The first value brings a "{2}" that comes before the text's own: that is the one the second step fills.
    EXPECT_EQ(GetTextWithSubstitutedValues("{1} then {2}", {"<{2}>", 59}), "<59> then {2}");
    EXPECT_EQ(GetTextWithSubstitutedValues("Need {1} of {2}", {12.5, std::string("power")}), "Need 12.5 of power");

    // The debug mode outlives a single test, so it is saved here and put back at the end. The same
    // call is tried in both modes: a value without a placeholder fails an assertion in debug mode
    // and is otherwise ignored.
    const bool debug = zun::IsDebugMode();
    zun::SetDebugMode(true);
    EXPECT_THROW(GetTextWithSubstitutedValues("only {1}", {1, 2}), zun::AssertionError);
    zun::SetDebugMode(false);
    EXPECT_EQ(GetTextWithSubstitutedValues("only {1}", {1, 2}), "only 1");
    zun::SetDebugMode(debug);
}

// The limits belong to the stronger grade: -9.5 is still Damage1, while exactly -10 is Damage2 and
// exactly -20 is Damage3. Zero counts as healing.
TEST(TextFunctionsTest, DamageGrades) {
    EXPECT_EQ(GetPopUpTextGradation(0), PopUpTextGradationValues::Healing);
    EXPECT_EQ(GetPopUpTextGradation(-9.5), PopUpTextGradationValues::Damage1);
    EXPECT_EQ(GetPopUpTextGradation(-10), PopUpTextGradationValues::Damage2);
    EXPECT_EQ(GetPopUpTextGradation(-20), PopUpTextGradationValues::Damage3);
}

class FloatingTextTest : public zun::testing::EngineTest {
protected:
    // A sixteenth is exact in binary, so sums of steps carry no rounding error into the time
    // limits below.
    static constexpr double kStep = 1.0 / 16;
    // Written in the constructor so that the model is on disk before a test first calls App().
    FloatingTextTest() { WriteModel("Common/TextObject", R"(<Object><Text Value="" Align="Center"/></Object>)"); }
};

TEST_F(FloatingTextTest, AFloatingTextStaysItsReadingTimeThenReportsAndGoes) {
    App();
    zun::ObjectPtr parent = Attached("Caption");
    bool finished = false;
    const std::string text = "sixteen bytes!!!";
    ASSERT_EQ(text.size(), 16u);
    EXPECT_DOUBLE_EQ(GetFloatingTextReadingTime(text), 1.5);
    // The shift is added to the starting point: {100, 200} + {0, 300} gives the {100, 500}
    // expected below.
    ShowFloatingText(text, *parent, {100, 200}, {0, 300}, [&] { finished = true; });
    ASSERT_EQ(parent->GetChildCount(), 1u);
    // Holding the child here keeps it readable without asking the parent for it again after each
    // step.
    zun::ObjectPtr shown = parent->GetChildren()[0];
    EXPECT_EQ(shown->GetComponent<zun::Text>()->GetText(), text);
    Frames(1, kStep);
    Frames(3, kStep);  // 0.25 s: faded in and moved by the shift
    EXPECT_EQ(shown->GetAlpha(), 1);
    EXPECT_EQ(shown->GetPosition(), zun::Vector(100, 500));
    // 26 steps have passed by now, 1.625 s, which is short of 0.2 + 1.5 = 1.7 s, so the callback
    // must not have run yet.
    Frames(22, kStep);  // 1.625 s: fading out
    EXPECT_FALSE(finished);
    EXPECT_LT(shown->GetAlpha(), 1);
    Frames(2, kStep);  // 1.75 s > 0.2 + 1.5
    EXPECT_TRUE(finished);
    EXPECT_EQ(parent->GetChildCount(), 0u);
}

TEST_F(FloatingTextTest, ADamageNumberRisesFallsAsideFadesAndGoes) {
    App();
    zun::ObjectPtr parent = Attached("Units");
    // An offset parent tells global from local coordinates: the numbers are created at global
    // {300, 300}, which is {250, 250} within this parent.
    parent->SetPosition({50, 50});
    // A negative amount is shown without its sign and, with no colour passed, in the default
    // damage colour. The positive one below gets a plus sign and the colour given.
    CreateDamagePopUpAnimation(-25, {300, 300}, *parent);
    CreateDamagePopUpAnimation(12, {300, 300}, *parent, zun::Color::FromArgb(0xff0000ff));
    ASSERT_EQ(parent->GetChildCount(), 2u);
    zun::ObjectPtr damage = parent->GetChildren()[0];
    zun::ObjectPtr healing = parent->GetChildren()[1];
    EXPECT_EQ(damage->GetComponent<zun::Text>()->GetText(), "25");
    EXPECT_EQ(damage->GetComponent<zun::Text>()->GetColor(), zun::Color::FromArgb(0xffab0d13));
    EXPECT_EQ(healing->GetComponent<zun::Text>()->GetText(), "+12");
    EXPECT_EQ(healing->GetComponent<zun::Text>()->GetColor(), zun::Color::FromArgb(0xff0000ff));
    EXPECT_EQ(damage->GetGlobalPosition(), zun::Vector(300, 300));
    EXPECT_EQ(damage->GetScale(), zun::Scale(0.75, 0.75));
    // Starts at the local y of creation, 300 - 50. The y axis points down, so the highest point
    // reached is the smallest y.
    double highest = 250;
    for (int i = 0; i < 4; ++i) {
        Frames(1, kStep);
        highest = std::min(highest, damage->GetPosition().y);
    }
    EXPECT_LT(highest, 250 - 30);  // it jumped up
    Frames(12, kStep);             // 1 s: at most 0.9 s long
    EXPECT_EQ(parent->GetChildCount(), 0u);
}

class TimeFunctionsTest : public zun::testing::EngineTest {};

TEST_F(TimeFunctionsTest, TheGameClockIsUnixTimeLessTheStandardOffset) {
    auto clock = std::make_shared<zun::ManualClock>(1'700'000'000.75, 7200);
    // Must be set before App(), which makes the application from these settings on its first call.
    settings_.clock = clock;
    App();
    // The fraction .75 is dropped. This function gives the clock's own seconds, and
    // GetTimeInSeconds gives them less the 7200 s offset.
    EXPECT_EQ(GetLocalTimeInSeconds(), 1'700'000'000);
    EXPECT_EQ(GetTimeInSeconds(), 1'700'000'000 - 7200);
    clock->Advance(200 * 86400);  // across a change of daylight saving: the difference stays
    EXPECT_EQ(GetLocalTimeInSeconds() - GetTimeInSeconds(), 7200);
}

}  // namespace
}  // namespace toolbox
