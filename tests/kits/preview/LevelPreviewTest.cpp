// The level preview played on the engine: the intro laid when the preview is made, the idle loop three seconds later,
// the anchor subtracted from the buttons alone, fourteen targets in step pass after pass, and a preview that lacks a
// decoration.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kits/match3/PreviewBoard.h"
#include "kits/preview/LevelPreview.h"
#include "kits/preview/PreviewRows.h"
#include "zun/Fixture.h"
#include "zun/animation/KeyChanger.h"

namespace kits {
namespace {

using zun::Vector;

std::string PreviewModel(Vector anchor, const std::string& skip = "") {
    std::string xml = "<Object Script=\"LevelPreview\"><Object Name=\"Board\" Script=\"PreviewBoard\"/>";
    for (PreviewTarget target : kPreviewTargets) {
        std::string name(GetPreviewTargetName(target));
        if (!IsPreviewButton(target) && name != skip) xml += "<Object Name=\"" + name + "\"/>";
    }
    xml += "<Object Name=\"Anchor\" Position=\"" + std::to_string(anchor.x) + " " + std::to_string(anchor.y) + "\">";
    for (const char* button : {"Start", "Cancel", "Auto", "Help"})
        xml += std::string("<Object Name=\"") + button + "\"/>";
    return xml + "</Object></Object>";
}

class LevelPreviewTest : public zun::testing::EngineTest {
protected:
    // Steps of a sixteenth of a second add up exactly: three seconds are 48 steps, a pass 80.
    static constexpr double kStep = 1.0 / 16;
    static constexpr Vector kAnchor{40, 24};

    LevelPreviewTest() { settings_.debug = true; }

    zun::ObjectPtr Open(const std::string& skip = "") {
        WriteModel("Test/Preview", PreviewModel(kAnchor, skip));
        // The board's help bubble, every 25 seconds.
        WriteModel("Texts/Match3", R"(<Model HELP_LEVEL_PREVIEW="Press start"/>)");
        App();
        zun::ObjectPtr preview = zun::CreateObject("Test/Preview");
        preview->AttachTo(Root());
        return preview;
    }
    void Steps(int count) { Frames(count, kStep); }

    static zun::Object& Target(zun::Object& preview, PreviewTarget target) {
        std::string name(GetPreviewTargetName(target));
        return *(IsPreviewButton(target) ? preview.GetChild("Anchor->" + name) : preview.GetChild(name));
    }
    static std::vector<zun::KeyChanger*> Changers(zun::Object& object) {
        std::vector<zun::KeyChanger*> changers;
        for (const zun::ComponentPtr& component : object.GetComponents())
            if (auto* changer = dynamic_cast<zun::KeyChanger*>(component.get())) changers.push_back(changer);
        return changers;
    }
    // Position, scale, angle and alpha of every target, in target order.
    static std::vector<double> Pose(zun::Object& preview) {
        std::vector<double> pose;
        for (PreviewTarget target : kPreviewTargets) {
            zun::Object& object = Target(preview, target);
            pose.insert(pose.end(), {object.GetPosition().x, object.GetPosition().y, object.GetScale().x,
                                     object.GetAngle(), object.GetAlpha()});
        }
        return pose;
    }
};

TEST_F(LevelPreviewTest, TheIntroStartsHiddenAndTheIdleLoopFollowsOnceAfterThreeSeconds) {
    zun::ObjectPtr preview = Open();
    auto* board = preview->GetChild("Board")->GetScript<match3::PreviewBoard>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(preview->GetScript<LevelPreview>()->GetBoard(), board);
    ASSERT_NE(board->GetHandler(), nullptr);
    EXPECT_TRUE(board->GetHandler()->is_in_preview_mode);
    for (PreviewTarget target : kPreviewTargets) {
        zun::Object& object = Target(*preview, target);
        std::vector<zun::KeyChanger*> changers = Changers(object);
        ASSERT_EQ(changers.size(), 1u) << GetPreviewTargetName(target);
        EXPECT_FALSE(changers[0]->IsCyclic());
        // Frame 0 shows at once: every target at scale 0, the cancel button transparent.
        EXPECT_EQ(object.GetScale().x, 0) << GetPreviewTargetName(target);
    }
    EXPECT_EQ(Target(*preview, PreviewTarget::Cancel).GetAlpha(), 0);

    Steps(47);
    EXPECT_EQ(Changers(Target(*preview, PreviewTarget::Sparkles2)).size(), 1u);
    // The intro has ended: the buttons half a pixel off their rest, the start button just short of scale 1.
    EXPECT_DOUBLE_EQ(Target(*preview, PreviewTarget::Cancel).GetPosition().y, 471 - kAnchor.y);
    EXPECT_DOUBLE_EQ(Target(*preview, PreviewTarget::Start).GetScale().x, 0.99947099632685);
    EXPECT_EQ(Target(*preview, PreviewTarget::Cancel).GetAlpha(), 1);

    Steps(1);
    for (PreviewTarget target : kPreviewTargets) {
        std::vector<zun::KeyChanger*> changers = Changers(Target(*preview, target));
        ASSERT_EQ(changers.size(), 2u) << GetPreviewTargetName(target);
        EXPECT_TRUE(changers[1]->IsCyclic());
    }
    // The idle loop's first rows: every button back on its rest, the start button at scale 1, the cancel button still
    // opaque from the intro.
    EXPECT_DOUBLE_EQ(Target(*preview, PreviewTarget::Cancel).GetPosition().y, 471.5 - kAnchor.y);
    EXPECT_DOUBLE_EQ(Target(*preview, PreviewTarget::Start).GetScale().x, 1);
    EXPECT_EQ(Target(*preview, PreviewTarget::Cancel).GetAlpha(), 1);
    Steps(400);
    for (PreviewTarget target : kPreviewTargets) EXPECT_EQ(Changers(Target(*preview, target)).size(), 2u);
}

TEST_F(LevelPreviewTest, OnlyTheButtonsStandOnTheAnchorAndTheIdleLoopReadsItAfresh) {
    zun::ObjectPtr preview = Open();
    Steps(10);
    // Frame 0 to 19 hold still in position: the rows are the picture points less the anchor for buttons only.
    EXPECT_EQ(Target(*preview, PreviewTarget::Help).GetPosition(), Vector(824.5, 226.5) - kAnchor);
    EXPECT_EQ(Target(*preview, PreviewTarget::Auto).GetGlobalPosition(), Vector(775, 388.5));
    EXPECT_EQ(Target(*preview, PreviewTarget::Dust2).GetPosition(), Vector(728.312907757647, 70.2619291392938));
    EXPECT_EQ(Target(*preview, PreviewTarget::Glow1).GetPosition(), Vector(863, 494));

    const Vector moved{10, -6};
    preview->GetChild("Anchor")->SetPosition(moved);
    Steps(38);
    EXPECT_EQ(Target(*preview, PreviewTarget::Start).GetPosition(), Vector(864, 497.5) - moved);
    EXPECT_EQ(Target(*preview, PreviewTarget::Glow3).GetPosition(), Vector(324, 118));
}

TEST_F(LevelPreviewTest, FourteenTargetsAreStillInStepAfterTenPasses) {
    zun::ObjectPtr preview = Open();
    Steps(48);
    // One pass sampled at every step, the last steps of the pass included, where some channels have ended.
    std::vector<std::vector<double>> first_pass;
    for (int step = 0; step < 80; ++step) {
        first_pass.push_back(Pose(*preview));
        Steps(1);
    }
    Steps(80 * 9);
    for (int step = 0; step < 80; ++step) {
        std::vector<double> pose = Pose(*preview);
        for (std::size_t i = 0; i < pose.size(); ++i)
            ASSERT_NEAR(pose[i], first_pass[static_cast<std::size_t>(step)][i], 1e-9)
                << GetPreviewTargetName(kPreviewTargets[i / 5]) << " value " << i % 5 << " at step " << step;
        Steps(1);
    }
    // Two seconds into a pass (idle frame 60) the bob stands on its corner row, and Dust3 on its straight run.
    Steps(32);
    EXPECT_NEAR(Target(*preview, PreviewTarget::Auto).GetPosition().y, 391 - kAnchor.y, 1e-9);
    EXPECT_NEAR(Target(*preview, PreviewTarget::Dust3).GetAngle(), 0.7853981625 * 60 / 147, 1e-9);
}

TEST_F(LevelPreviewTest, AMissingDecorationStopsTheIntroThereAndSchedulesNoIdleLoop) {
    zun::ObjectPtr preview = Open("Dust4");
    std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Dust4"), std::string::npos) << errors[0];
    // The changers made before the missing one stay; none after it is made.
    EXPECT_EQ(Changers(Target(*preview, PreviewTarget::Dust3)).size(), 1u);
    EXPECT_EQ(Changers(Target(*preview, PreviewTarget::Sparkles1)).size(), 0u);
    Steps(100);
    EXPECT_EQ(Changers(Target(*preview, PreviewTarget::Start)).size(), 1u);
}

TEST_F(LevelPreviewTest, AnIdleLoopThatFailsIsLoggedAndLeavesWhatItLaid) {
    zun::ObjectPtr preview = Open();
    Steps(20);
    preview->GetChild("Sparkles1")->Detach();
    Steps(30);
    std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Sparkles1"), std::string::npos) << errors[0];
    EXPECT_EQ(Changers(Target(*preview, PreviewTarget::Dust4)).size(), 2u);
    EXPECT_EQ(Changers(Target(*preview, PreviewTarget::Sparkles2)).size(), 1u);
    // Nothing is tried again.
    Steps(100);
    EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kits
