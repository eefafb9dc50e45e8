#include "game/world/components/PlatformFixture.h"

#include <cmath>
#include <filesystem>

#include "game/world/entity/CommonServices.h"
#include "zun/data/Model.h"
#include "zun/grid/SpatialGrid.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Scene.h"

namespace game::testing {

namespace {
// The troop platforms' scripts live a layer above: where a test program has no such layer, plain platforms stand in
// for them, so that the world's own tests can assemble troops from their shipped models.
void StandInForTroopPlatforms() {
    // Registers only where MakeScript yields nothing, so a real platform script that is linked
    // into the test program keeps its name. "Drone", for example, is looked up as
    // Component_DronePlatform.
    for (const char* name : {"Defensive", "Drone", "Heavy", "Minion", "Quadrocopter", "Tracked", "Wheeled"}) {
        const std::string script = std::string("Component_") + name + "Platform";
        if (!zun::MakeScript(script)) {
            zun::RegisterScript(script, [] { return std::shared_ptr<zun::Script>(new ObjectPlatform()); });
        }
    }
}
}  // namespace

void PlatformTest::SetUp() {
    StandInForTroopPlatforms();
    zun::Application::Settings settings = zun::testing::ShippedContentSettings(11);
    // The application and the test share one clock object, so Advance in PassSeconds is what moves
    // the application's time.
    settings.clock = clock_;
    app_ = std::make_unique<zun::Application>(settings);
    app_->SetSprites(std::make_unique<zun::SpriteLibrary>(settings.assets_folder));
    // Tests go on adding to models_ after this call, through WriteModel, and those later entries
    // have to be found too.
    zun::testing::ServeModelsInFront(*app_, models_);
}

// Detached objects get one more frame to be let go while the application still exists. The log is
// checked last, so that errors logged during the teardown itself also fail the test.
void PlatformTest::TearDown() {
    app_->GetGame().DetachChildren();
    Frames(1);
    app_.reset();
    EXPECT_EQ(log_.TakeErrors(), std::vector<std::string>{}) << "errors logged that the test did not expect";
}

zun::Object& PlatformTest::Root() {
    return app_->GetGame();
}

void PlatformTest::Frames(int count, double dt) {
    for (int i = 0; i < count; ++i) app_->GetScene().Frame(dt, nullptr);
}

void PlatformTest::PassSeconds(double seconds) {
    // Rounds up to whole frames: 0.25 seconds gives 3 frames, each moving the clock by about 0.083
    // while the scene is told 0.1. Zero seconds gives no frames, so the division below is not
    // reached.
    const int frames = static_cast<int>(std::ceil(seconds / 0.1));
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the frame, so code that polls the time in that frame already sees
        // the new value.
        clock_->Advance(seconds / frames);
        Frames(1, 0.1);
    }
}

// Any table other than PlatformLevels is looked up in the module model. Each missing step, from
// the model down to the entry, gives null instead of failing, and callers test for that.
zun::DataPtr PlatformTest::LevelRecord(const std::string& table, const std::string& name, int level) {
    const bool platforms = table == "PlatformLevels";
    zun::ModelPtr model =
        app_->GetModelManager().GetModel(platforms ? "Units/PlatformLevelData" : "Units/ModuleLevelData");
    zun::DataPtr levels = model ? model->GetData()->GetData(table) : nullptr;
    zun::DataPtr entry = levels ? levels->GetData(name) : nullptr;
    return entry ? entry->GetData("Level_" + std::to_string(level)) : nullptr;
}

// The callbacks hold a pointer to the fixture, so they must not outlive it. Each call builds a new
// set, but all sets write to the same owner record and read grid at the moment they are called.
UnitOwnerCallbacks PlatformTest::MakeOwner() {
    UnitMenuHandlers handlers;
    // With the two buttons that every building menu offers.
    for (const char* name : {menu_buttons::kCancelConstruction, menu_buttons::kInstantConstruction,
                             menu_buttons::kCancelUpgrade, menu_buttons::kInstantUpgrade, "InfoButton", "UnitRemove"}) {
        handlers.Add(name, [this, name](const UnitObject&) { owner.menu_clicks.emplace_back(name); });
    }
    return UnitOwnerCallbacks{
        .DestroyUnit =
            [this](const UnitObject& unit) {
                ++owner.destroyed;
                unit->Detach();
            },
        .GetGrid = [this] { return grid; },
        .OnUnitChangeState = [this](const UnitObject&) { ++owner.state_changes; },
        .GetPlatformLevelData = [this](const std::string& platform,
                                       int level) { return LevelRecord("PlatformLevels", platform, level); },
        .GetModuleLevel = [](const std::string&) { return 1; },
        .GetModuleLevelData = [this](const std::string& module,
                                     int level) { return LevelRecord("ModuleLevels", module, level); },
        .SetUnitSpatialGridElement =
            [this](const UnitObject& unit) {
                // Counted before the grid check, so a test without a grid can still expect a bind.
                ++owner.grid_element_binds;
                if (!grid) return;
                zun::ObjectPtr child = GetUnit(unit)->GetChildWithGridElementComponent();
                if (auto* element = child ? child->GetComponent<zun::SpatialGridElement>() : nullptr)
                    element->SetGrid(&grid->GetSpatialGridComponent());
            },
        .GetUnitMenuButtonsHandlers = [handlers] { return handlers; },
        .GetSchemeConstructionDuration =
            [this](const UnitScheme& scheme, int quantity) {
                double seconds = 0;
                // A part without a record adds nothing. A platform of 10 seconds with two modules
                // of 5, in a quantity of 2, takes (10 + 5 + 5) * 2 = 40 seconds.
                if (scheme.platform)
                    if (zun::DataPtr record = LevelRecord("PlatformLevels", *scheme.platform, scheme.level))
                        seconds += record->GetFloat("ConstructionDuration");
                for (const auto& [index, name] : scheme.modules)
                    if (zun::DataPtr record = LevelRecord("ModuleLevels", name, 1))
                        seconds += record->GetFloat("ConstructionDuration");
                return seconds * quantity;
            },
    };
}

// The owner is bound before the platform is added, so its callbacks are in place when the platform
// is set up. Returns null if the unit or its platform can't be made; in the second case the empty
// unit stays under the root until TearDown.
UnitObject PlatformTest::MakeUnit(const std::string& platform, int level, const MountedNames& modules) {
    UnitObject object = zun::CreateObject("Units/EmptyUnit");
    if (!object) return nullptr;
    object->AttachTo(Root());
    Unit* unit = GetUnit(object);
    unit->Bind(MakeOwner());
    auto component = unit->AddPlatformOfLevel(platform, level);
    if (!component) return nullptr;
    auto* mounting = component->GetService<Service_ModuleMounting>();
    for (const auto& [index, name] : modules) {
        zun::ObjectPtr module_object = zun::CreateObject("Units/_Components/Modules/" + name);
        auto module = GetScriptComponent<IModule>(*module_object);
        // The level comes before mounting because a module reads its level record once, at its
        // setup, and a later SetLevel doesn't replace it.
        module->SetLevel(1);
        mounting->Mount(index, module);
    }
    return object;
}

// The result shares ownership of the platform, so a test that expects the platform to go away must
// keep a weak pointer instead.
std::shared_ptr<ObjectPlatform> PlatformTest::PlatformOf(const UnitObject& unit) {
    Unit* script = unit ? GetUnit(unit) : nullptr;
    return script ? std::dynamic_pointer_cast<ObjectPlatform>(script->GetPlatform()) : nullptr;
}

std::shared_ptr<ObjectModule> PlatformTest::ModuleOf(const UnitObject& unit, MountIndex index) {
    std::shared_ptr<ObjectPlatform> platform = PlatformOf(unit);
    // Mount points are numbered from 1, so the count itself is a valid index: with two points, 1
    // and 2 pass and 3 gives null.
    if (!platform || index > platform->GetMountPointsCount()) return nullptr;
    return std::dynamic_pointer_cast<ObjectModule>(platform->GetMountPoint(index).GetModule());
}

void PlatformTest::ExpectEveryModuleMountsAndTurnsOn(const std::string& platform) {
    zun::DataPtr modules =
        zun::GetApplication().GetModelManager().GetModel("Units/ModuleLevelData")->GetData()->GetData("ModuleLevels");
    ASSERT_NE(modules, nullptr);
    for (const std::string& name : modules->GetDataKeys()) {
        SCOPED_TRACE(name);
        UnitObject unit = MakeUnit(platform, 1, {{1, name}});
        // Errors are taken inside the loop, so that they are reported under the trace of the
        // module that caused them.
        EXPECT_EQ(TakeErrors(), std::vector<std::string>{});
        auto module = ModuleOf(unit, 1);
        ASSERT_TRUE(module);
        EXPECT_EQ(module->GetName(), name);
        EXPECT_TRUE(module->GetRotation()) << "a module turns by its direction states";
    }
}

}  // namespace game::testing
