/*
 * Checks the board handler's tuning, idle animations, hidden-object phase and vertical orb, along
 * with the key tables and timing functions for its effects. Tests that need a handler call Make or
 * MakeHiddenObjectPhase first, because these build the board, level and handler; a second Make
 * replaces all three. Time moves in two separate ways: Step calls the handler's UpdateTimers and
 * Update in slices of 0.05 s, while Frames runs the engine, which plays the key changers attached
 * to objects. Timed effects are mostly bracketed by one check shortly before the moment and one
 * shortly after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "kits/match3/Board.h"
#include "kits/match3/BoardEventHandler.h"
#include "kits/match3/BoardFixture.h"
#include "kits/match3/EffectTables.h"
#include "kits/match3/KitSupplements.h"
#include "kits/match3/WeaveTables.h"
#include "zun/Fixture.h"

namespace kits::match3 {
namespace {

TEST_F(BoardHandlerTest, KingOrbRaisesTheTuningAndEachOfferedKindStartsItsRequests) {
    Make({});
    EXPECT_DOUBLE_EQ(handler_->orb_hint_probability, 0.25);
    EXPECT_DOUBLE_EQ(handler_->orb_time_dtime, 2.0);
    EXPECT_TRUE(handler_->timer->GetActions().empty());
    Make({"OrbKing", "OrbVampire"});
    EXPECT_DOUBLE_EQ(handler_->orb_hint_probability, 0.325);
    EXPECT_DOUBLE_EQ(handler_->orb_time_dtime, 2.3);
    EXPECT_DOUBLE_EQ(handler_->orb_bomb_dprogress, 0.048);
    EXPECT_DOUBLE_EQ(handler_->orb_water_probability, 1.0);
    EXPECT_DOUBLE_EQ(handler_->orb_vampire_transform_period, 120);
    EXPECT_EQ(handler_->timer->GetActions().size(), 2u);
    Step(3);
    ASSERT_EQ(board_->GetRequests().size(), 3u);
    EXPECT_EQ(board_->GetRequests()[0].kind, "OrbVampire");
    // Disabling the board must only stop new requests. The three already taken stay in the list,
    // so the count holds at 3 and does not fall to 0.
    board_->SetEnabled(false);
    Step(2);
    EXPECT_EQ(board_->GetRequests().size(), 3u) << "a disabled board takes no requests";
}

TEST_F(BoardHandlerTest, WithoutAMechanismLoadingRegistersNothing) {
    Make({});
    handler_->OnLoaded();
    EXPECT_FALSE(handler_->objects_states.has_value());
    // Two conditions have to hold before OnLoaded creates the state map: a mechanism is set and
    // editor mode is off. They are added one at a time, so a failure shows which of them was
    // ignored.
    handler_->mechanism = std::make_shared<Mechanism>();
    SetEditorMode(true);
    handler_->OnLoaded();
    EXPECT_FALSE(handler_->objects_states.has_value());
    SetEditorMode(false);
    handler_->OnLoaded();
    EXPECT_TRUE(handler_->objects_states.has_value());
}

TEST_F(BoardHandlerTest, StonesShakeOnlyAfterMoreThanTwentyFiveQuietSecondsAndBacksWobbleInTurn) {
    Make({});
    board_->AddCell({0, 0}, "Red", true, true);
    for (int j = 1; j <= 3; ++j) board_->AddCell({0, j}, "Red", false, true);
    // The delay is written directly and Update is called without UpdateTimers, so one call moves
    // it across the limit: 24.9 + 0.1 gives 25.0 and no shake, and the next 0.01 gives the first
    // value above 25.
    handler_->last_stone_match_delay = 24.9;
    handler_->Update(0.1);
    EXPECT_EQ(board_->GetShakeCount(), 0) << "25.0 s exactly is not yet past";
    handler_->Update(0.01);
    EXPECT_EQ(board_->GetShakeCount(), 1);
    handler_->last_back_match_delay = 25.5;
    handler_->Update(0.01);
    // The cell with a stone is skipped and does not advance the delay.
    EXPECT_FALSE(board_->GetCell({0, 0})->back_object->HasComponent<zun::KeyChanger>());
    for (int j = 1; j <= 3; ++j)
        EXPECT_TRUE(board_->GetCell({0, j})->back_object->HasComponent<zun::KeyChanger>()) << j;
}

// The limit concerns the sum of the intervals between wrong clicks, not their number alone. Six
// clicks have five intervals between them: 5 x 0.7 = 3.5 s goes unpunished, while gaps of 0.5 s
// bring the punishment.
TEST_F(BoardHandlerTest, SixHastyWrongClicksPunishAndSlowerOnesDoNot) {
    MakeHiddenObjectPhase();
    ASSERT_TRUE(handler_->objects_finding_enabled);
    for (int n = 0; n < 6; ++n) {
        Click("Vase");
        Step(0.7);
    }
    EXPECT_FALSE(handler_->punishment_enabled) << "3.5 s in all";
    // This empties the list but not the clock behind it, so the first click of the next round
    // still records the 0.7 s that passed after the previous one.
    handler_->wrong_clicks->clear();
    for (int n = 0; n < 6; ++n) {
        Click("Vase");
        // No time passes after the sixth click, which leaves the punishment in progress for the
        // click on "Key" below.
        if (n < 5) Step(0.5);
    }
    EXPECT_TRUE(handler_->punishment_enabled);
    EXPECT_FALSE(handler_->objects_finding_enabled);
    Click("Key");
    EXPECT_EQ(handler_->fot->NumberOfObjectsLeft(), 3) << "clicks are ignored during the punishment";
    // The punishment lasts as long as the path of the hand, 37 / 15 = 2.47 s; the extra 0.1 s
    // carries the timers past its end.
    Step(37 / 15.0 + 0.1);
    EXPECT_FALSE(handler_->punishment_enabled);
    EXPECT_TRUE(handler_->objects_finding_enabled);
    EXPECT_TRUE(handler_->wrong_clicks->empty());
    Click("Key");
    EXPECT_EQ(handler_->fot->NumberOfObjectsLeft(), 2);
}

TEST_F(BoardHandlerTest, ATriggerRevealsItsObjectAndTheHintPointsAtRevealedObjectsFirst) {
    MakeHiddenObjectPhase();
    // "Key" and "Cup" have no record: the hint cannot take them for revealed ones.
    handler_->Hint({10, 10});
    // A hint shows up as a child added to the object it points at, so counting children tells
    // which object was chosen.
    ASSERT_EQ(scene_->GetChild("Chest")->GetChildCount(), 1u) << "the only candidate is the untriggered trigger";
    Click("Ring");
    EXPECT_EQ(handler_->fot->NumberOfObjectsLeft(), 3) << "a hidden object is a wrong click until revealed";
    Click("Chest");
    EXPECT_TRUE((*handler_->objects_states)["Ring"]->action_triggered);
    EXPECT_FALSE(scene_->GetChild("Chest")->InputSwitch().Get());
    handler_->Hint({10, 10});
    EXPECT_EQ(scene_->GetChild("Ring")->GetChildCount(), 1u);
    Click("Ring");
    EXPECT_EQ(handler_->fot->NumberOfObjectsLeft(), 2);

    // An unset map counts as empty.
    handler_->objects_states.reset();
    // There is nothing to assert here: the call only has to return when the optional map holds no
    // value.
    handler_->Hint({10, 10});
}

TEST_F(BoardHandlerTest, TheSolutionPlaysTriggersAndTheirObjectsThenTheRestAtItsPace) {
    MakeHiddenObjectPhase();
    handler_->SkipHO();
    EXPECT_FALSE(handler_->objects_finding_enabled);
    Step(0.95);
    EXPECT_FALSE((*handler_->objects_states)["Chest"]->action_triggered);
    Step(0.1);
    EXPECT_TRUE((*handler_->objects_states)["Chest"]->action_triggered);
    Step(1.4);
    EXPECT_EQ(handler_->fot->NumberOfObjectsLeft(), 3);
    Step(0.1);
    EXPECT_EQ(handler_->fot->NumberOfObjectsLeft(), 2) << "the linked object at 2.5 s";
    Step(1.4);
    EXPECT_EQ(handler_->fot->NumberOfObjectsLeft(), 2);
    Step(0.1);
    EXPECT_EQ(handler_->fot->NumberOfObjectsLeft(), 1) << "the rest from 4.0 s, 0.7 s apart";
    Step(0.7);
    EXPECT_EQ(handler_->fot->NumberOfObjectsLeft(), 0);
}

TEST_F(BoardHandlerTest, RoadArrowsFollowTheWrittenDivisions) {
    struct Case {
        int span, index;
        double t, k;
    };
    // For a span of 11 these rows have t falling by 0.05 per index: index 0 gives 0.5, index 6
    // gives 0.2 and index 9 gives 0.05. Whatever the start, the last key comes at 2.64, so the
    // arrows of a road end together.
    for (const Case& c : {Case{11, 9, 0.05, 0.35}, Case{11, 6, 0.2, 0.375}, Case{11, 0, 0.5, 0.525}}) {
        const RoadArrowTiming timing = GetRoadArrowTiming(c.span, c.index);
        EXPECT_NEAR(timing.t, c.t, 1e-12) << c.index;
        EXPECT_NEAR(timing.k, c.k, 1e-12) << c.index;
        EXPECT_NEAR(RoadArrowKeys(timing).back().time, 2.64, 1e-12);
    }
    // The eighth cell from the top: only the double comparison decides.
    auto midpoint = [](int span) {
        const RoadArrowTiming timing = GetRoadArrowTiming(span, 7);
        return timing.k == (timing.t + timing.l) / 2;
    };
    // Reordering the arithmetic inside GetRoadArrowTiming can flip these results through rounding
    // alone, even while the checks with a tolerance above still pass.
    EXPECT_FALSE(midpoint(9));
    EXPECT_TRUE(midpoint(10));
    EXPECT_FALSE(midpoint(11));
}

TEST_F(BoardHandlerTest, AVerticalOrbFliesItsColumnAndBlowsEachHeldCellOnce) {
    Make({});
    std::vector<CellCoord> column;
    for (int i = 0; i < 4; ++i) {
        board_->AddCell({i, 2}, "Red");
        column.push_back({i, 2});
    }
    // This job is put on the cell before the orb starts. The flight must leave such a cell alone:
    // its single job stays and it is not blown, while the other three cells are held, blown once
    // and released.
    auto held = std::make_shared<CellJob>(CellJob{.tag = "board", .does_nothing = true});
    board_->AddJob(*board_->GetCell({1, 2}), held);
    zun::ObjectPtr orb = zun::Object::Create("Orb");
    const double hidden = handler_->OnApplyVLineUnderMouse(column, orb);
    // The bottom cell lies at y 192, far above 1000: the flight starts 768 lower.
    const double bottom_y = 192 + 10 + 768;
    EXPECT_DOUBLE_EQ(hidden, (bottom_y - 800) / 280 + 8);
    ASSERT_EQ(handler_->flying_orbs.size(), 1u);
    EXPECT_EQ(board_->GetCell({3, 2})->jobs.size(), 1u);
    EXPECT_EQ(board_->GetCell({1, 2})->jobs.size(), 1u) << "a held cell gets no second hold";
    // At 280 units a second the orb needs 970 / 280 = 3.46 s from its start to y 0, where the top
    // cell lies. It flies upwards, which is why the last blown cell is the one in row 0.
    Step((bottom_y - 0) / 280 + 0.1);
    for (int i : {0, 2, 3}) {
        EXPECT_EQ(board_->GetCell({i, 2})->blows, 1) << i;
        EXPECT_TRUE(board_->GetCell({i, 2})->jobs.empty()) << i;
    }
    EXPECT_EQ(board_->GetCell({1, 2})->blows, 0);
    EXPECT_EQ(handler_->flying_orbs.back()->last_cell_blown_coordinate, (CellCoord{0, 2}));
}

TEST_F(BoardHandlerTest, EffectTablesKeepTheirKnownRows) {
    const auto path = PunishingPath();
    ASSERT_EQ(path.size(), 38u);
    EXPECT_DOUBLE_EQ(path.back().time, 37 / 15.0);
    EXPECT_EQ(*path[0].position, (zun::Vector{0, 0}));
    EXPECT_EQ(*path[37].position, (zun::Vector{0, 0}));
    EXPECT_EQ(*path[1].position, (zun::Vector{5, -2.5}));
    EXPECT_EQ(*path[7].position, (zun::Vector{144.282363184545, -5.69278837158794}));
    EXPECT_EQ(*path[36].position, (zun::Vector{36.4400478975035, -10.4815186456994}));
    double turned = 0;
    for (int row = 5; row < 36; ++row) {
        const double a = std::atan2(path[row].position->y, path[row].position->x);
        const double b = std::atan2(path[row + 1].position->y, path[row + 1].position->x);
        // The remainder brings the difference into the range from -pi to pi. Without it, a small
        // step across the negative x axis, such as from 3.1 to -3.1, would count as -6.2 instead
        // of about +0.08 and spoil both the direction check and the total.
        const double step = std::remainder(b - a, 2 * 3.141592653589793);
        EXPECT_GT(step, 0) << "clockwise on the screen at row " << row;
        turned += step;
        EXPECT_LT(path[row].position->Length(), 160) << row;
    }
    EXPECT_GT(turned, 2.9 * 2 * 3.141592653589793);

    const auto gold = GoldSparkles();
    ASSERT_EQ(gold.size(), 5u);
    // Path keys per sparkle: every 3 frames, 3 to 5 frames apart, or every 3 from frame 4; all end at frame 89.
    const std::size_t path_keys[] = {31, 31, 28, 30, 30};
    for (std::size_t n = 0; n < gold.size(); ++n) {
        const EffectSprite& sparkle = gold[n];
        EXPECT_EQ(sparkle.keys.front().position, (zun::Vector{0, 0}));
        EXPECT_LT(sparkle.keys.back().time, 3.0);
        // Not every key of a sparkle carries a position, so only those that do are counted and
        // measured. With a key every 3 frames, frames 0 to 87 give 30 keys, and the one at frame
        // 89 makes 31.
        std::vector<double> times;
        for (const zun::ChangerKey& key : sparkle.keys)
            if (key.position) times.push_back(key.time);
        EXPECT_EQ(times.size(), path_keys[n]) << n;
        EXPECT_DOUBLE_EQ(times.back(), 89 / 30.0) << n;
        for (std::size_t k = 1; k < times.size(); ++k) {
            // The last step is cut short where frame 89 comes first.
            const double shortest = k + 1 == times.size() ? 2 / 30.0 : 3 / 30.0;
            EXPECT_GE(times[k] - times[k - 1], shortest - 1e-9) << n << " key " << k;
            EXPECT_LE(times[k] - times[k - 1], 5 / 30.0 + 1e-9) << n << " key " << k;
        }
    }
}

TEST_F(BoardHandlerTest, WeaveTablesPassTheirKnownRowsAsOffsetsAndMirror) {
    Make({});
    // Played on objects at (100, 50) with alpha 1: the tables' values are offsets from there.
    auto play = [&](void (*dispatch)(zun::KeyChanger&, int), int i) {
        zun::ObjectPtr weave = zun::Object::Create("Weave");
        weave->SetPosition({100, 50});
        auto kc = std::make_shared<zun::KeyChanger>();
        dispatch(*kc, i);
        weave->AddComponentPtr(kc, "Weave");
        weave->AttachTo(*level_object_);
        return weave;
    };
    zun::ObjectPtr right = play(InitWeave, 0);
    // Number 6 mirrors number 0 about the object's own x of 100, so the two x values add up to
    // 200: when the right one is at 111, the left one is at 89.
    zun::ObjectPtr left = play(InitWeave, 6);
    zun::ObjectPtr extra = play(InitExtraWeave, 0);
    zun::ObjectPtr none = play(InitWeave, 12);
    EXPECT_NEAR(right->GetAlpha(), 0, 1e-12) << "hidden at first";
    EXPECT_NEAR(right->GetPosition().x, 111, 1e-12);
    struct Row {
        int frames;  // at 60 a second, from the start
        double x;
    };
    int played = 0;
    for (const Row& row : {Row{12, 111}, Row{30, 54.88184981425 + 100}, Row{60, 361.777650344169 + 100},
                           Row{90, 642.73531100742 + 100}, Row{102, 690.56 + 100}}) {
        // The rows give frames from the start, so only the difference to the frames already played
        // is run; 12 and then 30 means 18 more.
        Frames(row.frames - played);
        played = row.frames;
        EXPECT_NEAR(right->GetPosition().x, row.x, 1e-6) << row.frames;
        EXPECT_NEAR(left->GetPosition().x, 200 - row.x, 1e-6) << row.frames;
        EXPECT_NEAR(right->GetPosition().y, 50 - 0.42, 1e-9);
    }
    EXPECT_NEAR(right->GetAlpha(), 2, 1e-9) << "+1 on its own alpha until 1.7 s";
    EXPECT_NEAR(right->GetScale().x, 1 + 1.48, 1e-9);
    // One more frame makes 103, or 1.717 s, just past the key at 1.71 s that hides the weave
    // again.
    Frames(1);
    EXPECT_NEAR(right->GetAlpha(), 0, 1e-9) << "gone at 1.71 s";
    EXPECT_NEAR(extra->GetPosition().x, 163.61, 1e-9) << "the extra weave's last row, at 0.8 s";
    EXPECT_EQ(none->GetPosition(), (zun::Vector{100, 50})) << "a number past the tables adds nothing";
}

}  // namespace
}  // namespace kits::match3
