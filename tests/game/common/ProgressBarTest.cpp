/*
 * Drives the progress bars through their scripts and reads the result back from the scene: line
 * size, divider positions, colours and text. Setup fixes the size, the maximum value and optional
 * looks, and SetProgress then draws the fill, so a test calls them in that order. Dividers depend
 * on the maximum value alone and are replaced at each Setup. The shipped models are used, so child
 * names such as DividerContainer must match them.
 */
#include "game/common/ProgressBar.h"

#include "game/common/CommonFixture.h"
#include "game/common/ProgressBarWithText.h"
#include "game/common/ReusablesMap.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace game {
namespace {

class ProgressBarTest : public testing::CommonTest {
protected:
    void SetUp() override {
        UseShippedModel(kProgressBarModel);
        UseShippedModel(kProgressBarWithTextModel);
    }
    ProgressBar& MakeBar() {
        zun::Object& root = Root();
        bar_ = zun::CreateObject(kProgressBarModel);
        bar_->AttachTo(root);
        return *bar_->GetScript<ProgressBar>();
    }
    // The dividers' x as fractions of the width from the bar's left edge.
    std::vector<double> Marks(const ProgressBar& bar) const {
        // Divider positions are measured from the middle of the bar, so half the width is added
        // first. In a bar 300 wide a divider at -30 gives (-30 + 150) / 300 = 0.4.
        std::vector<double> marks;
        for (const zun::ObjectPtr& divider : bar_->GetChild("DividerContainer")->GetChildren())
            marks.push_back((divider->GetPosition().x + bar.GetSize().x / 2) / bar.GetSize().x);
        return marks;
    }
    double LineWidth(const ProgressBar& bar) const {
        return bar.GetLine()->GetComponent<zun::Sprite>()->GetDrawSize().x;
    }
    // Keeps the bar made by MakeBar, and Marks reads its dividers from here, so MakeBar has to run
    // first.
    zun::ObjectPtr bar_;
};

TEST_F(ProgressBarTest, HiddenUntilTheFirstFill) {
    ProgressBar& bar = MakeBar();
    bar.Setup({.size = {200, 10}});
    EXPECT_FALSE(bar_->IsRendered());
    bar.SetProgress(0);
    EXPECT_TRUE(bar_->IsRendered());
    EXPECT_DOUBLE_EQ(LineWidth(bar), 0);
    bar.SetProgress(0.25);
    // A quarter of 200 is 50. The line starts at the left edge, -200 / 2 = -100, and its length is
    // in the drawn size while its scale stays 1 along the bar and holds the thickness, 10, across
    // it.
    EXPECT_DOUBLE_EQ(LineWidth(bar), 50);
    EXPECT_EQ(bar.GetLine()->GetPosition(), zun::Vector(-100, 0));
    EXPECT_EQ(bar.GetLine()->GetScale(), zun::Scale(1, 10));

    // A vertical bar fills upwards from its lower edge.
    bar.Setup({.size = {10, 100}, .axis = ProgressBar::Axis::Y});
    // The bar runs from y -50 to 50 with y growing downwards, so a fill of 0.3 * 100 = 30 covers
    // 20 to 50.
    bar.SetProgress(0.3);
    std::optional<zun::Rect> filled = bar_->GetChild("LineContainer")->GetBoundsWithChildren();
    ASSERT_TRUE(filled);
    EXPECT_DOUBLE_EQ(filled->y, 20);
    EXPECT_DOUBLE_EQ(filled->y + filled->h, 50);
}

TEST_F(ProgressBarTest, DividersStandStrictlyInsideAtEachThreshold) {
    ProgressBar& bar = MakeBar();
    struct Case {
        double max;
        std::vector<double> marks;
    };
    // A divider stands at each full 100 of the maximum: 100 / 250 = 0.4 and 200 / 250 = 0.8. With
    // 300 the third would fall on the right edge and is left out, and for the same reason 100 has
    // none.
    for (const Case& c : {Case{250, {0.4, 0.8}}, Case{300, {1.0 / 3, 2.0 / 3}}, Case{100, {}}, Case{99, {}}}) {
        bar.Setup({.size = {300, 10}, .max_value = c.max});
        std::vector<double> marks = Marks(bar);
        ASSERT_EQ(marks.size(), c.marks.size()) << c.max;
        for (std::size_t i = 0; i < marks.size(); ++i) EXPECT_NEAR(marks[i], c.marks[i], 1e-12) << c.max;
    }
}

TEST_F(ProgressBarTest, HealthColoursFollowHitPointsNotShares) {
    struct Case {
        double hp;
        zun::Color colour;
    };
    const zun::Color green = zun::Color::FromArgb(0xFF85B948), yellow = zun::Color::FromArgb(0xFFC4CC49),
                     red = zun::Color::FromArgb(0xFFE23E3E);
    // The share is multiplied back by the maximum before the colour is chosen, so 70 points of
    // 1000 are still green though the bar is only 7% full.
    for (const Case& c : {Case{1000, green}, Case{70, green}, Case{69, yellow}, Case{30, yellow}, Case{29, red}})
        EXPECT_EQ(GetHealthColor(c.hp / 1000, 1000), c.colour) << c.hp;
}

TEST_F(ProgressBarTest, ColourKeptAndColourFunctionCleared) {
    ProgressBar& bar = MakeBar();
    const zun::Color blue{1, 0, 0, 1};
    // The colour function wins over the given colour when the fill is drawn, but blue is still
    // remembered.
    bar.Setup({.size = {100, 10}, .color = blue, .get_custom_color = [](double) { return zun::Color{1, 0, 1, 0}; }});
    bar.SetProgress(0.5);
    EXPECT_EQ(bar.GetLine()->GetColor(), zun::Color(1, 0, 1, 0));
    EXPECT_EQ(bar.SetColor(zun::Color{1, 1, 1, 1}), blue);  // colours the line, stores nothing
    // A Setup without a colour keeps blue, while one without a colour function drops the earlier
    // function.
    bar.Setup({.size = {100, 10}});
    bar.SetProgress(0.5);
    EXPECT_EQ(bar.GetLine()->GetColor(), blue);
    EXPECT_EQ(bar.GetColor(), blue);
}

TEST_F(ProgressBarTest, ASecondSetupGivesTheDividersBackToTheirPool) {
    // The divider pool is registered by hand, so that the dividers given back can be counted.
    GetReusablesMap().Add(kProgressBarDividerModel, CreateReusableObjectsPool(kProgressBarDividerModel));
    ProgressBar& bar = MakeBar();
    bar.Setup({.size = {300, 10}, .max_value = 400});
    EXPECT_EQ(Marks(bar).size(), 3u);
    bar.Setup({.size = {300, 10}, .max_value = 200});
    EXPECT_EQ(Marks(bar).size(), 1u);
    // A maximum of 400 takes dividers for 100, 200 and 300. The second Setup gives back all three
    // and takes one, which leaves two in stock.
    EXPECT_EQ(FindReusablesPool(kProgressBarDividerModel)->GetCount(), 2u);
    ReleaseReusablePools();
}

TEST_F(ProgressBarTest, HealthBarsAboveTheirUnit) {
    zun::ObjectPtr unit = Attached("Unit");
    zun::ObjectPtr bar = AddHealthBar(*unit, true, 1000);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->GetName(), "ProgressBar");
    EXPECT_EQ(bar->GetParent(), unit.get());
    EXPECT_EQ(bar->GetPosition(), zun::Vector(0, -80));
    auto* script = bar->GetScript<ProgressBar>();
    EXPECT_EQ(script->GetSize(), zun::Vector(100, 8));
    // 0.05 of 1000 is 50 hit points, within the yellow band of 30 to 69.
    script->SetProgress(0.05);
    EXPECT_EQ(script->GetLine()->GetColor(), zun::Color::FromArgb(0xFFC4CC49));
    // 1000 points make ten parts of 100, with nine dividers between them.
    EXPECT_EQ(bar->GetChild("DividerContainer")->GetChildCount(), 9u);

    // The trough keeps its margin of 4, and a dark rim round it makes the bar read over the world; the pooled bar's
    // next owner, a plain bar, has none.
    EXPECT_EQ(bar->GetChild("Background")->GetScale(), zun::Scale(104, 12));
    zun::ObjectPtr outline = bar->GetChild("Outline");
    ASSERT_TRUE(outline);
    EXPECT_TRUE(outline->RenderSwitch().GetSetValue());
    // The rim reaches 6 beyond the trough on each side: 104 + 12 and 12 + 12.
    EXPECT_EQ(outline->GetScale(), zun::Scale(116, 24));
    // A plain Setup hides the rim but keeps the child, so the pointer taken above stays good to
    // check.
    script->Setup({.size = {100, 10}});
    EXPECT_FALSE(outline->RenderSwitch().GetSetValue());
}

TEST_F(ProgressBarTest, BarWithTextShowsTheTimeLeftAndClampsItsFill) {
    zun::Object& root = Root();
    zun::ObjectPtr object = zun::CreateObject(kProgressBarWithTextModel);
    object->AttachTo(root);
    auto& bar = *object->GetScript<ProgressBarWithText>();
    auto* line = object->GetChild("Line")->GetComponent<zun::Sprite>();
    auto* text = object->GetChild("Text")->GetComponent<zun::Text>();
    EXPECT_DOUBLE_EQ(line->GetDrawSize().x, 0);
    struct Case {
        double progress;
        double width;
        std::string text;
    };
    double full = bar.GetFullWidth();
    // A clock set back gives a progress below 0: the fill stays empty.
    for (const Case& c : {Case{0.5, full / 2, "30m "}, Case{1, full, "0 s"}, Case{-0.2, 0, "1h "}}) {
        // The second argument is the whole time in seconds: at 0.5, 1800 of 3600 are left, shown
        // as 30m.
        bar.SetProgress(c.progress, 3600);
        EXPECT_DOUBLE_EQ(line->GetDrawSize().x, c.width) << c.progress;
        EXPECT_EQ(text->GetText(), c.text) << c.progress;
    }
    zun::ObjectPtr icon = zun::Object::Create("Icon");
    zun::Vector start = object->GetPosition();
    bar.SetIcon(*icon);
    // Setting an icon again must not move the bar a second time: the shift stays 96, not 192.
    bar.SetIcon(*icon);
    EXPECT_EQ(object->GetPosition(), start + zun::Vector(96, 0));
    EXPECT_TRUE(object->GetChild("IconBackground")->RenderSwitch().Get());
}

}  // namespace
}  // namespace game
