// The base built from the template and from saved records, its broadcast, its saving through the queue, bad records,
// and what is left once the base is dropped.
#include <gtest/gtest.h>

#include "game/units/services/Mining.h"

#include "game/base/BaseFixture.h"
#include "game/base/BaseScenery.h"
#include "game/units/services/Mining.h"
#include "game/units/services/UnitProductionCycles.h"
#include "game/world/components/TimedServices.h"
#include "game/world/entity/UnitSchemes.h"
#include "game/world/grid/Grid.h"
#include "toolbox/TextFunctions.h"

namespace game::testing {
namespace {

// Many counts below rest on these three records: three units are created, two of them have HP, and
// one is an island. Adding a record here means changing those numbers.
const char* const kStarter =
    R"(<Item ModelPath="Units/TerrainObjects/GrassIsland1" I="80" J="80"/>
       <Item PlatformName="HQ" Level="1" I="80" J="80"/>
       <Item PlatformName="Tower" Level="2" I="76" J="86"><Modules><Item MountPointIndex="1" ModuleName="Laser"/></Modules></Item>)";

TEST_F(BaseTest, TheShippedTemplateMakesANewPlayersBase) {
    zun::ModelPtr model = app_->GetModelManager().GetModel(Base::kTemplateModel);
    const std::vector<zun::DataPtr> records = model->GetData()->GetDataArray(Base::kUnitsElement);
    Base& made = MakeBase(records);
    // Every record is a unit: the island, its deposit and its scenery, the headquarters and the hovercraft.
    EXPECT_GT(records.size(), 5u);
    EXPECT_EQ(made.GetSavedStateManager()->GetUnits().size(), records.size());
    EXPECT_EQ(UnitsNamed("HQ").size(), 1u);
    EXPECT_EQ(UnitsNamed("Hovercraft").size(), 1u);
    EXPECT_TRUE(made.GetGridScript()->IsCellEnabled(1, {50, 50})) << "the island's land is laid";
    // Ready has to be the last event, after every unit and island has been announced, so that a
    // listener finds the base complete.
    EXPECT_EQ(recorder->events.back(), "OnBaseReady");
    EXPECT_TRUE(base_object->GetComponentByName(BaseScenery::kMusic));
    EXPECT_TRUE(base_object->GetChild(BaseScenery::kBackground)->GetComponentByName(BaseScenery::kFogColorer));
    // At 60 frames a second these 100 frames are about 1.67 s. The hue expected below is that time
    // as a share of one fog cycle.
    Frames(100);  // past the opening move
    // The fog's hue cycles from 0 once the sky is pre-warmed.
    EXPECT_NEAR(made.GetScenery().GetFogHue(), 100.0 / 60 / BaseScenery::kFogCycle, 0.002);
    EXPECT_TRUE(sent.empty()) << "loading saves nothing";
}

TEST_F(BaseTest, EveryShippedOpponentIsLaidInTheTemplatesScene) {
    for (const std::string& path : app_->GetModelManager().ListModels("Bases/NPC")) {
        zun::ObjectPtr object = Base::CreateFromModel(Base::kEnemyBaseName, path);
        ASSERT_TRUE(object) << path;
        EXPECT_TRUE(object->GetChild(Base::kGrid)) << path;
        // The object made from an opponent's model must hold that model's units and not those of
        // the template whose scene it uses.
        EXPECT_EQ(object->GetModel()->GetData()->GetArraySize(Base::kUnitsElement),
                  app_->GetModelManager().GetModel(path)->GetData()->GetArraySize(Base::kUnitsElement));
    }
    // The path starts in the allowed folder but climbs out of it to a model that does exist, as
    // SetUp loads it. It has to give no object and exactly one logged error.
    EXPECT_FALSE(Base::CreateFromModel(Base::kEnemyBaseName, "Bases/NPC/../../PlayerAttributes"));
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(BaseTest, EveryShippedBaseSetsUpWithoutASkippedRecord) {
    // Counts the factories whose saved design was compared, so the test can't pass merely because
    // no shipped base has one.
    int designed = 0;
    for (const std::string& path : app_->GetModelManager().ListModels("Bases/NPC")) {
        std::vector<zun::DataPtr> records = app_->GetModelManager().GetModel(path)->GetData()->GetDataArray("Units");
        MakeBase(records, /*home=*/false);
        // Taking the errors after each base empties the log, so a failure names the base that
        // caused it.
        EXPECT_EQ(TakeErrors(), std::vector<std::string>{}) << path;
        std::size_t units = 0;
        base->GetUnits().ForEachUnit([&](const UnitObject&) { ++units; });
        EXPECT_EQ(units, records.size()) << path;
        // An attacked base resumes nothing, yet its factories build the design their owner saved.
        for (const UnitObject& factory : UnitsNamed("Factory")) {
            auto production = GetUnit(factory)->GetService<Service_DefensiveUnitProduction>();
            ASSERT_TRUE(production) << path;
            for (const zun::DataPtr& record : records) {
                // A base may have several factories, so the record is matched to its unit by name
                // and cell. Records without a saved design are passed over.
                if (record->Get("PlatformName") != "Factory" ||
                    record->GetInt("I") != GetUnit(factory)->GetCellIndex().i ||
                    record->GetInt("J") != GetUnit(factory)->GetCellIndex().j || !record->HasData("DefensiveUnitSheme"))
                    continue;
                ++designed;
                zun::DataPtr design = record->GetData("DefensiveUnitSheme");
                EXPECT_EQ(production->GetUnitScheme().platform, design->Get("PlatformName")) << path;
                // The scheme is asked with key 1 and the record's list with index 0, so the first
                // module listed in a saved design must be the one that the scheme holds under 1.
                EXPECT_EQ(production->GetUnitScheme().modules.at(1),
                          design->GetDataArray("Modules").at(0)->Get("ModuleName"))
                    << path;
                EXPECT_FALSE(GetUnit(factory)->IsSavingEnabled());
            }
        }
        // SetUpBase only overwrites base_object, so without this the old base would stay attached
        // to the root beside the next one.
        base_object->Detach();
        Frames(1);
    }
    EXPECT_GT(designed, 0);
}

TEST_F(BaseTest, UnitsComeFromTheirRecordsWithModulesAndServices) {
    Base& made = MakeBase(Records(kStarter));
    std::vector<UnitObject> towers = UnitsNamed("Tower");
    ASSERT_EQ(towers.size(), 1u);
    Unit& tower = *GetUnit(towers[0]);
    EXPECT_EQ(tower.GetPlatform()->GetLevel(), 2);
    EXPECT_EQ(GetUnitMountedModulesNames(tower), (MountedNames{{1, "Laser"}}));
    EXPECT_EQ(tower.GetCellIndex(), (zun::CellIndex{76, 86}));
    // Every unit is announced once, and indexed under what it carries.
    EXPECT_EQ(recorder->created.size(), 3u);
    // The HQ and the tower have HP and the island doesn't, hence 2 of the 3 units.
    EXPECT_EQ(made.GetUnits().GetUnitsByService("HP").size(), 2u);
    EXPECT_EQ(made.GetUnits().GetUnitsByServices({"HP", "ModuleMounting"}).size(), 2u);
    // Asking for no services gives no units, not all of them.
    EXPECT_TRUE(made.GetUnits().GetUnitsByServices({}).empty());
    EXPECT_EQ(made.GetUnits().GetUnitsByCategory(UnitCategory::Island).size(), 1u);
    // A record written back from the unit reads as the one it came from.
    zun::DataPtr record = CreateUnitData(tower);
    EXPECT_EQ(record->Get("PlatformName"), "Tower");
    EXPECT_EQ(record->GetInt("Level"), 2);
    EXPECT_EQ(record->GetDataArray("Modules").size(), 1u);
    // A unit built from a platform is written with its platform name alone. A model path beside it
    // would leave two sources to build the unit from.
    EXPECT_FALSE(record->Has("ModelPath"));
}

TEST_F(BaseTest, EventsReachEverySystemAndUpdatesComeEachFrame) {
    Base& made = MakeBase(Records(kStarter));
    // Only the difference is checked, so updates that came before this point don't matter.
    int before = recorder->updates;
    Frames(3);
    EXPECT_EQ(recorder->updates - before, 3);
    made.ChangeResourceAmmountBy("BlueLiquid", 12.5);
    ASSERT_EQ(recorder->resources.size(), 1u);
    EXPECT_EQ(recorder->resources[0].resource, "BlueLiquid");
    EXPECT_DOUBLE_EQ(recorder->resources[0].amount, 12.5);

    // A system that replaces a taken name takes over; the earlier one hears nothing more.
    auto second = std::make_shared<RecordingSystem>();
    made.GetSystems().Add(second);
    made.ChangeResourceAmmountBy("Gem", -2);
    // The first recorder stays at the one change it heard before it was replaced, and the second
    // has only the Gem change.
    EXPECT_EQ(recorder->resources.size(), 1u);
    EXPECT_EQ(second->resources.size(), 1u);
}

TEST_F(BaseTest, RemovalTakesAUnitOutOfEveryListAndSavesOnce) {
    Base& made = MakeBase(Records(kStarter));
    UnitObject tower = UnitsNamed("Tower").at(0);
    // A redesign may take away a service that the unit was indexed under; removal still clears that list.
    GetUnit(tower)->GetPlatform()->GetServices().Remove("HP");
    made.GetUnits().RemoveUnitsFromBase({tower});
    EXPECT_FALSE(made.GetUnits().IsListedUnder("HP", tower));
    EXPECT_FALSE(made.GetUnits().IsListedUnder("ModuleMounting", tower));
    // The unit leaves several service lists but is announced as removed once, and the whole
    // removal costs one save.
    EXPECT_EQ(std::count(recorder->removed.begin(), recorder->removed.end(), tower), 1);
    ASSERT_EQ(sent.size(), 1u);
    // Three units less the tower leave two records in the request.
    EXPECT_EQ(TempUnits().size(), 2u);
    EXPECT_FALSE(made.GetSavedStateManager()->HasUnit(tower));
}

TEST_F(BaseTest, SavesGoOutOneAtATimeInOrder) {
    Base& made = MakeBase(Records(kStarter));
    SavedStateManager& saved = *made.GetSavedStateManager();
    UnitObject tower = UnitsNamed("Tower").at(0);
    // This request goes out at once with the tower in its old place. The two saves after the move
    // have to wait behind it.
    saved.SaveUnit(tower);
    GetUnit(tower)->SetPosition(made.GetGridScript()->GetPositionByCellIndex(1, {70, 90}));
    saved.SaveUnit(tower);
    saved.SaveUnits();
    ASSERT_EQ(sent.size(), 1u) << "one request in flight";
    EXPECT_EQ(sent[0].action, SaveQueue::kAction);
    // The queued requests write out what their lists hold when their turn comes: the moved tower.
    sent[0].answer(0);
    ASSERT_EQ(sent.size(), 2u);
    sent[1].answer(0);
    ASSERT_EQ(sent.size(), 3u);
    sent[2].answer(0);
    EXPECT_EQ(made.GetSaveQueue()->GetPendingCount(), 0u);
    // Each of the three requests stores twice, once before it is sent and once after its success,
    // which makes 6.
    EXPECT_EQ(profile_saves, 6) << "Bases/Temp before each send, the base model after each success";
    bool moved = false;
    // TempUnits reads the last request, so it has to show the tower in cell 70, 90, where it was
    // moved while the first request was in flight.
    for (const zun::DataPtr& record : TempUnits()) moved |= record->GetInt("I") == 70 && record->GetInt("J") == 90;
    EXPECT_TRUE(moved);
    zun::DataPtr own = base_object->GetModel()->GetData();
    EXPECT_EQ(own->GetDataArray("Units").size(), 3u);
}

TEST_F(BaseTest, AConnectionErrorWaitsOrGoesOnAsThePolicySays) {
    Base& made = MakeBase(Records(kStarter));
    SavedStateManager& saved = *made.GetSavedStateManager();
    UnitObject tower = UnitsNamed("Tower").at(0);

    policy_goes_on = true;
    saved.SaveUnit(tower);
    saved.SaveUnit(tower);
    // Any answer but 0 stands for a connection error in these tests. The policy says to go on, so
    // the failed request is given up and the second one leaves within this call.
    sent[0].answer(7);
    EXPECT_EQ(connection_policy_calls, 1);
    ASSERT_EQ(sent.size(), 2u) << "going on sends the next at once";
    // A failed request doesn't write the base model, which still holds the 3 records it was made
    // from.
    EXPECT_EQ(base_object->GetModel()->GetData()->GetDataArray("Units").size(), 3u) << "the base model is kept";

    policy_goes_on = false;
    sent[1].answer(7);
    saved.SaveUnit(tower);
    EXPECT_EQ(sent.size(), 2u) << "a stopping policy leaves the failed request first";
    // The second request failed under the stopping policy and stays at the head, and the third
    // waits behind it: 2 pending and nothing new sent.
    EXPECT_EQ(made.GetSaveQueue()->GetPendingCount(), 2u);
}

TEST_F(BaseTest, AnErrorWhileSendingStillLetsTheNextSaveGoOut) {
    Base& made = MakeBase(Records(kStarter));
    UnitObject tower = UnitsNamed("Tower").at(0);
    // The encoder now throws while the request is being prepared. The request has to leave the
    // queue all the same, or it would block every later save.
    fail_encoding = true;
    made.GetSavedStateManager()->SaveUnit(tower);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(made.GetSaveQueue()->GetPendingCount(), 0u);
    fail_encoding = false;
    made.GetSavedStateManager()->SaveUnit(tower);
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(BaseTest, NothingIsSavedInBattleModeNorForAnEnemyBase) {
    Base& home = MakeBase(Records(kStarter));
    home.EnableBattleMode();
    // SaveUnits is called directly here, so battle mode has to hold back even an explicit save on
    // a home base.
    home.GetSavedStateManager()->SaveUnits();
    EXPECT_TRUE(sent.empty());
    base_object->Detach();
    Frames(1);

    Base& enemy = MakeBase(Records(kStarter), /*home=*/false);
    UnitObject tower = UnitsNamed("Tower").at(0);
    // An enemy base is kept from saving at two levels: its units have saving switched off, and its
    // saved state manager doesn't hold them.
    EXPECT_FALSE(GetUnit(tower)->IsSavingEnabled());
    EXPECT_FALSE(enemy.GetSavedStateManager()->HasUnit(tower));
    enemy.SaveUnitIfSavingEnabled(tower);
    enemy.GetSavedStateManager()->SaveUnits();
    // The list of requests is shared by both bases of this test, so the check covers the home base
    // once more.
    EXPECT_TRUE(sent.empty());
}

TEST_F(BaseTest, AUnitThatIsNotHeldIsNotSaved) {
    Base& made = MakeBase(Records(kStarter));
    UnitObject troop = made.GetUnitFactory()->CreatePlatformWithModules(UnitScheme{.platform = "Tower"});
    // Saving is enabled on the unit, which shows that the save below is dropped only because the
    // saved state manager doesn't hold the unit.
    ASSERT_TRUE(GetUnit(troop)->IsSavingEnabled());
    made.SaveUnitIfSavingEnabled(troop);
    EXPECT_TRUE(sent.empty());
}

TEST_F(BaseTest, AResumedUpgradeIsSavedOnceWithItsStartTime) {
    // Far enough in the future that the upgrade is still running.
    std::string start = std::to_string(toolbox::GetTimeInSeconds() - 1);
    Base& made = MakeBase(Records(R"(<Item ModelPath="Units/TerrainObjects/GrassIsland1" I="80" J="80"/>
        <Item PlatformName="Tower" Level="2" UpgradeStartTime=")" +
                                  start + R"(" I="76" J="86"/>)"));
    UnitObject tower = UnitsNamed("Tower").at(0);
    auto* upgrading = GetUnit(tower)->GetPlatform()->GetService<Service_Upgrading>();
    ASSERT_NE(upgrading, nullptr);
    EXPECT_TRUE(upgrading->GetStartTime().has_value());
    // Whatever was sent while loading must carry the start time. A tower record without it would
    // come back from the next load with its upgrade forgotten.
    for (const SentRequest& request : sent) {
        zun::DataPtr model = zun::DataStorage::FromXml(request.fields.at(SaveQueue::kField));
        for (const zun::DataPtr& record : model->GetDataArray("Units")) {
            if (record->Get("PlatformName") == "Tower") {
                EXPECT_TRUE(record->Has("UpgradeStartTime"));
            }
        }
    }
    (void)made;
}

TEST_F(BaseTest, AResumedUpgradeTellsTheSystemsOfItsStartAndItsFinish) {
    // Started 1 s ago, the upgrade is still running and only its start is told. Started 1000 s
    // ago, it ended 700 s ago, so its finish is told as well.
    struct Case {
        double started_ago;
        bool finished_while_away;
    };
    // A tower of level 2 takes level 3's 300 s to go up.
    for (const Case& c : {Case{1, false}, Case{1000, true}}) {
        const std::int64_t start = static_cast<std::int64_t>(toolbox::GetTimeInSeconds() - c.started_ago);
        MakeBase(Records(R"(<Item ModelPath="Units/TerrainObjects/GrassIsland1" I="80" J="80"/>
            <Item PlatformName="Tower" Level="2" UpgradeStartTime=")" +
                         std::to_string(start) + R"(" I="76" J="86"/>)"));
        ASSERT_EQ(recorder->upgrade_starts, (std::vector<std::optional<TimeStamp>>{static_cast<TimeStamp>(start)}));
        if (c.finished_while_away) {
            // The finish time is the moment the upgrade ran out, start + 300, and not the moment
            // the base was loaded.
            EXPECT_EQ(recorder->upgrade_finishes,
                      (std::vector<std::optional<TimeStamp>>{static_cast<TimeStamp>(start + 300)}));
            EXPECT_EQ(GetUnit(UnitsNamed("Tower").at(0))->GetPlatform()->GetLevel(), 3);
        } else {
            EXPECT_TRUE(recorder->upgrade_finishes.empty());
        }
        base_object->Detach();
        Frames(1);
    }
}

TEST_F(BaseTest, AnExtractorBuiltWhileTheGameWasClosedStartsMiningWhenItsConstructionEnded) {
    // Its 10 s of construction ran out 90 s ago.
    const std::int64_t start = static_cast<std::int64_t>(toolbox::GetTimeInSeconds() - 100);
    MakeBase(Records(R"(<Item ModelPath="Units/TerrainObjects/GrassIsland1" I="80" J="80"/>
        <Item PlatformName="ExtractorBlue" Level="1" ConstructionStartTime=")" +
                     std::to_string(start) + R"(" I="76" J="86"/>)"));
    Unit* extractor = GetUnit(UnitsNamed("ExtractorBlue").at(0));
    auto* construction = extractor->GetPlatform()->GetService<Service_Construction>();
    ASSERT_TRUE(construction);
    EXPECT_FALSE(construction->IsInProgress());
    std::shared_ptr<IService> mining = extractor->GetService("Mining");
    ASSERT_TRUE(mining);
    // The service is found by name and comes back as the general interface, so it is cast to reach
    // the mining time.
    auto* miner = dynamic_cast<Service_Mining*>(mining.get());
    ASSERT_TRUE(miner);
    ASSERT_TRUE(miner->GetStartMiningTime().has_value());
    EXPECT_DOUBLE_EQ(*miner->GetStartMiningTime(), static_cast<double>(start + 10));
}

TEST_F(BaseTest, AnExtractorUpgradedWhileTheGameWasClosedMinesAgainFromItsFinishTime) {
    const double now = static_cast<double>(toolbox::GetTimeInSeconds());
    const double mined_before = 30;
    // The upgrade began 100000 s ago, long enough to be over by now, which the level check below
    // confirms. The record says that mining ran for the 30 s before it and stopped when it began.
    const ProcessTime upgrade_start = static_cast<ProcessTime>(now) - 100000;
    Base& made = MakeBase(Records(R"(<Item ModelPath="Units/TerrainObjects/GrassIsland1" I="54" J="46"/>
        <Item ModelPath="Units/Resources/BlueResource" I="54" J="46"/>
        <Item StartMiningTime=")" +
                                  std::to_string(upgrade_start - 30) + R"(" FinishMiningTime=")" +
                                  std::to_string(upgrade_start) +
                                  R"(" PlatformName="ExtractorBlue" Level="1" UpgradeStartTime=")" +
                                  std::to_string(upgrade_start) + R"(" I="54" J="46"/>)"));
    UnitObject extractor = UnitsNamed("ExtractorBlue").at(0);
    ASSERT_EQ(GetUnit(extractor)->GetPlatform()->GetLevel(), 2);
    const double duration = made.GetPlatformLevelData("ExtractorBlue", 2)->GetFloat("UpgradingDuration");
    bool found = false;
    // The records come from the last request, so loading has to have saved the finished upgrade
    // without the test asking for it.
    for (const zun::DataPtr& record : TempUnits()) {
        if (record->Get("PlatformName") != "ExtractorBlue") continue;
        found = true;
        EXPECT_EQ(record->GetInt("Level"), 2);
        EXPECT_FALSE(record->Has("UpgradeStartTime"));
        // Mining goes on from the upgrade's end, and what was mined before it is kept.
        EXPECT_FALSE(record->Has("FinishMiningTime"));
        ASSERT_TRUE(record->Has("StartMiningTime"));
        // The new start lies 30 s before the upgrade's end, so the time mined earlier still
        // counts. With an upgrade of 60 s, for example, it would be upgrade_start + 60 - 30, that
        // is upgrade_start + 30.
        EXPECT_DOUBLE_EQ(*record->FindFloat("StartMiningTime"),
                         static_cast<double>(upgrade_start) + duration - mined_before);
    }
    EXPECT_TRUE(found);
}

// The item has to hold exactly one record, which the test asserts. The text in what names the case
// when the count of errors is wrong.
struct BadRecord {
    const char* what;
    const char* item;
};

class BadRecordTest : public BaseTest, public ::testing::WithParamInterface<BadRecord> {};

TEST_P(BadRecordTest, IsLoggedSkippedAndKeptOnTheHomeBase) {
    std::vector<zun::DataPtr> records = Records(kStarter);
    std::vector<zun::DataPtr> bad = Records(GetParam().item);
    ASSERT_EQ(bad.size(), 1u);
    // The text is taken before the base sees the record, so any change made to it while loading
    // shows in the comparison at the end.
    std::string original = bad[0]->ToXml();
    // The bad record goes between the island and the HQ, so the records after it have to load in
    // spite of it.
    records.insert(records.begin() + 1, bad[0]);
    Base& made = MakeBase(records);
    std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u) << GetParam().what;
    EXPECT_NE(errors[0].find("skipped"), std::string::npos);
    EXPECT_EQ(made.GetSavedStateManager()->GetUnits().size(), 4u) << "three units and the kept record";
    // The bad record is held for saving but never becomes a unit, so 3 are announced while 4 are
    // held.
    EXPECT_EQ(recorder->created.size(), 3u);

    made.GetSavedStateManager()->SaveUnits();
    std::vector<zun::DataPtr> saved = TempUnits();
    ASSERT_EQ(saved.size(), 4u);
    bool kept = false;
    for (const zun::DataPtr& record : saved) kept |= record->ToXml() == original;
    EXPECT_TRUE(kept) << "the bad record goes out unchanged";
}

// A new entry should break a single rule: one that broke two would still pass when one of the
// checks was lost. The Laser on mount point 3, for instance, uses a platform and a module that
// kStarter shows to be valid together on point 1.
INSTANTIATE_TEST_SUITE_P(
    Records, BadRecordTest,
    ::testing::Values(
        BadRecord{"a path out of the content", R"(<Item ModelPath="../../etc/passwd" I="1" J="1"/>)"},
        BadRecord{"a path that is no unit model", R"(<Item ModelPath="Bases/BaseTemplate" I="1" J="1"/>)"},
        BadRecord{"the empty unit as a model", R"(<Item ModelPath="Units/EmptyUnit" I="1" J="1"/>)"},
        BadRecord{"an unknown platform", R"(<Item PlatformName="Castle" Level="1" I="60" J="60"/>)"},
        BadRecord{"a platform path", R"(<Item PlatformName="../HQ" Level="1" I="60" J="60"/>)"},
        BadRecord{"a level past the top", R"(<Item PlatformName="HQ" Level="9" I="60" J="60"/>)"},
        BadRecord{"a level that is no number", R"(<Item PlatformName="HQ" Level="one" I="60" J="60"/>)"},
        BadRecord{
            "an unknown module",
            R"(<Item PlatformName="Tower" Level="1" I="60" J="60"><Modules><Item MountPointIndex="1" ModuleName="Banana"/></Modules></Item>)"},
        BadRecord{
            "a mount point that the platform lacks",
            R"(<Item PlatformName="Tower" Level="1" I="60" J="60"><Modules><Item MountPointIndex="3" ModuleName="Laser"/></Modules></Item>)"},
        BadRecord{
            "two modules on one mount point",
            R"(<Item PlatformName="Tower" Level="1" I="60" J="60"><Modules><Item MountPointIndex="1" ModuleName="Laser"/><Item MountPointIndex="1" ModuleName="Laser"/></Modules></Item>)"},
        BadRecord{"a negative cell", R"(<Item PlatformName="HQ" Level="1" I="-4" J="60"/>)"},
        BadRecord{"a cell that is no whole number", R"(<Item PlatformName="HQ" Level="1" I="4.5" J="60"/>)"},
        // Found by fuzzing: numbers past the range of a whole number were converted regardless.
        BadRecord{"a cell past every whole number",
                  R"(<Item ModelPath="Units/TerrainObjects/GrassIsland1" I="7777777777777777777777" J="60"/>)"},
        BadRecord{"a level past every whole number", R"(<Item PlatformName="HQ" Level="-1e300" I="60" J="60"/>)"},
        BadRecord{"a footprint off the grid", R"(<Item PlatformName="HQ" Level="1" I="159" J="159"/>)"},
        BadRecord{"neither model nor platform", R"(<Item I="10" J="10"/>)"}));

TEST_F(BaseTest, NothingIsLeftAliveOnceTheBaseIsDropped) {
    MakeBase(Records(kStarter));
    // Weak pointers watch the base and its units without keeping them alive, so each one still
    // alive at the end points to a forgotten owner.
    std::weak_ptr<zun::Object> weak_base = base_object;
    std::vector<std::weak_ptr<zun::Object>> weak_units;
    base->GetUnits().ForEachUnit([&](const UnitObject& unit) { weak_units.push_back(unit); });
    ASSERT_EQ(weak_units.size(), 3u);
    UnitObject tower = UnitsNamed("Tower").at(0);
    base->GetSavedStateManager()->SaveUnit(tower);  // a request in flight when the base goes
    // This copy of the callback outlives the base and is still held when the weak pointers are
    // checked, so the callback must not keep the base alive.
    BaseServerChannel::OnAnswer late = sent.back().answer;
    // From here on every strong hold of the test is let go: the tower, the base object, the
    // recorder with its lists of units, and the stored answers. Any of them left would keep a unit
    // or the base alive and fail the checks below.
    tower.reset();
    base = nullptr;
    base_object->Detach();
    base_object.reset();
    recorder.reset();
    sent.clear();
    Frames(2);
    EXPECT_TRUE(weak_base.expired());
    for (const auto& unit : weak_units) EXPECT_TRUE(unit.expired());
    late(0);  // an answer after the base has gone is dropped
}

}  // namespace
}  // namespace game::testing
