#include "game/base/BaseFixture.h"

#include "game/world/entity/BaseEvents.h"
#include "game/world/entity/ConstructionEvents.h"
#include "game/world/entity/FrameEvents.h"
#include "game/world/entity/InputEvents.h"
#include "game/world/entity/ShutdownEvents.h"
#include "game/world/entity/UnitLifeEvents.h"
#include "game/world/grid/Grid.h"

namespace game::testing {

// Each recorder carries the same system name, so a second one added to the same base takes the
// first one's place instead of listening beside it.
RecordingSystem::RecordingSystem() : ISystem("Recorder") {
    On<UnitCreated>([this](const UnitCreated& event) {
        events.push_back("UnitCreated");
        created.push_back(event.unit);
    });
    On<UnitRemovedFromServicesMap>([this](const UnitRemovedFromServicesMap& event) {
        events.push_back("UnitRemovedFromServicesMap");
        removed.push_back(event.unit);
    });
    On<OnBaseReady>([this](const OnBaseReady&) { events.push_back("OnBaseReady"); });
    On<IslandAdded>([this](const IslandAdded&) { events.push_back("IslandAdded"); });
    On<IslandRemoved>([this](const IslandRemoved&) { events.push_back("IslandRemoved"); });
    On<ResourceAmountChanged>([this](const ResourceAmountChanged& event) {
        resources.push_back(event);
        payments.push_back(event.resource);
    });
    On<UnitUpgradeStarted>([this](const UnitUpgradeStarted& event) {
        upgrade_starts.push_back(event.start_time);
        payments.emplace_back("UnitUpgradeStarted");
    });
    On<UnitUpgradeFinished>(
        [this](const UnitUpgradeFinished& event) { upgrade_finishes.push_back(event.finish_time); });
    // Frames are only counted. In the events list they would bury the rest and break the tests
    // that compare the whole list or its last entry.
    On<Update>([this](const Update&) { ++updates; });
    On<ToggleShutdownEffect>([this](const ToggleShutdownEffect& event) {
        toggles.push_back({event.target, event.active});
    });
    On<OnBaseEmptyFieldMouseUp>(
        [this](const OnBaseEmptyFieldMouseUp&) { events.push_back("OnBaseEmptyFieldMouseUp"); });
    On<OnEmptyClick>([this](const OnEmptyClick&) { events.push_back("OnEmptyClick"); });
}

void BaseTest::SetUp() {
    GameTest::SetUp();
    zun::ModelPtr player = app_->GetModelManager().GetModel("PlayerAttributes");
    // The holdings are a clone because the Set callback below writes into them; otherwise a test's
    // payments would change the loaded model itself.
    attributes = player->GetData()->Clone();
}

// The raw base pointer points into base_object, so it is cleared before the object goes. The null
// check lets a test drop the base itself beforehand. The recorder is released too, since its lists
// hold units strongly.
void BaseTest::TearDown() {
    base = nullptr;
    if (base_object) base_object->Detach();
    base_object.reset();
    recorder.reset();
    presetup = nullptr;
    sent.clear();
    Frames(1);
    GameTest::TearDown();
}

std::vector<zun::DataPtr> BaseTest::Records(const std::string& items) {
    zun::DataPtr data = zun::DataStorage::FromXml("<Model><Units _array=\"data\">" + items + "</Units></Model>");
    // Items that don't parse fail the test here and give an empty list, so the caller goes on
    // without a null dereference.
    EXPECT_TRUE(data) << items;
    return data ? data->GetDataArray("Units") : std::vector<zun::DataPtr>{};
}

Base& BaseTest::MakeBase(const std::vector<zun::DataPtr>& records, bool home) {
    return SetUpBase(Base::CreateFromTemplate(home ? Base::kHomeBaseName : Base::kEnemyBaseName, records), home);
}

Base& BaseTest::SetUpBase(zun::ObjectPtr object, bool home) {
    base_object = std::move(object);
    EXPECT_TRUE(base_object);
    base_object->AttachTo(Root());
    base = Base::Of(*base_object);
    // Every base gets a fresh recorder with empty lists, while sent and the save counters run on
    // across all bases of one test.
    recorder = std::make_shared<RecordingSystem>();
    base->GetSystems().Add(recorder);

    zun::ModelManager& models = app_->GetModelManager();
    BaseSetup setup{
        .attributes = OwnerAttributes{
            .Get =
                [this, home](std::string_view name) {
                    // The choice is made at each call, so enemy_attributes may be set or replaced
                    // after Setup. A home base ignores it.
                    return (!home && enemy_attributes ? enemy_attributes : attributes)->GetData(name);
                },
            .Set =
                [this, home](std::string_view name, const zun::DataPtr& element) {
                    (!home && enemy_attributes ? enemy_attributes : attributes)->SetData(name, element);
                    ++attribute_saves;
                },
        },
        .platform_levels = models.GetModel("Units/PlatformLevelData")->GetData()->GetData("PlatformLevels"),
        .module_levels = models.GetModel("Units/ModuleLevelData")->GetData()->GetData("ModuleLevels"),
        .abilities = models.GetModel("Units/AbilityData")->GetData()->GetData("Abilities"),
        .GetElementFromSavedState = ReadModelArray,
        .SaveElementState = {},
        .IsBaseStateSavingEnabled = [home] { return home; },
        .server = BaseServerChannel{
            .RequestServerAction =
                [this](const std::string& action, const BaseServerChannel::Fields& fields,
                       BaseServerChannel::OnAnswer answer) {
                    // The answer is stored and not called, so the request counts as in flight
                    // until the test answers it.
                    sent.push_back({action, fields, std::move(answer)});
                },
            .HandleConnectionError =
                [this](int) {
                    ++connection_policy_calls;
                    return policy_goes_on;
                },
            .EncodeBase64 =
                [this](std::string_view text) {
                    if (fail_encoding) throw std::runtime_error("the encoder failed");
                    return std::string(text);
                },
        },
    };
    // Only a home base gets the hook that writes its state, so profile_saves never grows through
    // an enemy base.
    if (home) {
        setup.SaveElementState = [this](const zun::Model& model, std::string_view name,
                                        const std::vector<zun::DataPtr>& element) {
            model.GetData()->SetDataArray(name, element);
            ++profile_saves;
        };
    }
    if (presetup) presetup(*base);
    base->Setup(std::move(setup));
    return *base;
}

std::vector<UnitObject> BaseTest::UnitsNamed(const std::string& name) const {
    std::vector<UnitObject> found;
    base->GetUnits().ForEachUnit([&](const UnitObject& unit) {
        // The slash makes the last path segment match as a whole: "GrassIsland1" finds
        // "Units/TerrainObjects/GrassIsland1", but "Island1" does not.
        if (GetUnit(unit)->GetNameToDisplay() == name || unit->GetModelPath().ends_with("/" + name)) {
            found.push_back(unit);
        }
    });
    return found;
}

std::vector<zun::DataPtr> BaseTest::TempUnits() const {
    EXPECT_FALSE(sent.empty());
    // EXPECT_FALSE records the failure and goes on, so this return keeps back() from running on an
    // empty list.
    if (sent.empty()) return {};
    // The test's encoder passes the text through.
    zun::DataPtr model = zun::DataStorage::FromXml(sent.back().fields.at(SaveQueue::kField));
    return model ? model->GetDataArray("Units") : std::vector<zun::DataPtr>{};
}

}  // namespace game::testing
