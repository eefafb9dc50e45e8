/*
 * Builds the parts a unit test runs on: platform and module scripts that configure themselves from
 * model data, one application per test, and a factory for complete units. A module gains its
 * services in Init, before it is mounted, while a platform waits for Bind, because there it also
 * calls back into its unit. MakeUnit binds the recording owner first, then adds the platform,
 * mounts the modules and sets up shooting; each stage uses what the earlier ones left. The owner's
 * callbacks write into fields of the fixture, where the tests read them.
 */
#include "game/world/entity/UnitFixture.h"

#include <sstream>

#include "game/world/components/PlatformServices.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/data/Model.h"

namespace game::testing {

ZUN_SCRIPT(TestPlatform)
ZUN_SCRIPT(TestModule)

namespace {

// Null when the object has no model, so callers test the result before reading a value.
zun::DataPtr ModelData(const zun::Object& object) {
    zun::ModelPtr model = object.GetModel();
    return model ? model->GetData() : nullptr;
}

}  // namespace

void TestPlatform::Init(zun::Object& object) {
    Script::Init(object);
    zun::DataPtr data = ModelData(object);
    // The object's own name is the fallback twice: without model data, and when the data has no
    // "Platform" value.
    SetNameOnce(data ? data->Get("Platform", object.GetName()) : object.GetName());
}

void TestPlatform::Bind(const PlatformCallbacks& callbacks) {
    IPlatform::Bind(callbacks);
    // Stored before the model is read, because the steps below call the unit through this copy.
    // Without model data the platform stays bound but gets no services, category or special area
    // from here.
    unit = callbacks;
    zun::DataPtr data = ModelData(*GetObject());
    if (!data) return;
    SetMountPointsCount(static_cast<int>(data->GetInt("MountPoints")));
    // Splits on whitespace, so "HP Upgrading" adds two services that carry nothing but their
    // names.
    std::istringstream services(data->Get("Services"));
    for (std::string name; services >> name;) AddService(std::make_shared<NamedService>(name));
    if (auto category = FindCategory(data->Get("Category")); category && unit.SetCategory) unit.SetCategory(*category);
    if (auto hp = data->FindFloat("HP")) {
        // At 0 hit points the platform destroys its unit at once, as the real one does.
        AddService(std::make_shared<Service_HP>(*hp, *hp, [this](double, double now) {
            if (now <= 0 && unit.DestroyUnit) unit.DestroyUnit();
        }));
    }
    if (auto indent = data->FindInt("SpecialArea")) unit.SetSpecialAreaEnabled(true, static_cast<int>(*indent));
    // A component of the platform's own object: it cannot outlive the platform.
    GetObject()->AddComponent<zun::CustomUpdate>("TestUpgrade", [this](double) {
        if (!upgrade_on_update) return;
        // Cleared before the upgrade so that a request runs once; the check after the upgrade
        // reads it again.
        upgrade_on_update = false;
        // The local copy keeps the callable alive for the whole call, whatever the rebuild does to
        // this platform's `unit`.
        auto upgrade = unit.UpgradePlatformLevel;
        upgrade(GetLevel() + 1);
        // The rebuild has dropped this platform from its unit; it must still be alive here.
        if (!upgrade_on_update && unit.GetUnit) ++runs_after_upgrade;
    });
}

void TestPlatform::MountModule(MountIndex index, std::shared_ptr<IModule> module) {
    // Attaching comes first because the pointer is moved away on the next line.
    if (module && module->GetObject()) module->GetObject()->AttachTo(*GetObject());
    IPlatform::MountModule(index, std::move(module));
}

void TestPlatform::UnmountModule(MountIndex index) {
    // Taken before the base call, which empties the mount point; the reference also keeps the
    // module alive until its object is detached.
    std::shared_ptr<IModule> module = GetMountPoint(index).GetModule();
    IPlatform::UnmountModule(index);
    if (module && module->GetObject()) module->GetObject()->Detach();
}

void TestModule::Init(zun::Object& object) {
    Script::Init(object);
    SetNameOnce(object.GetName());
    zun::DataPtr data = ModelData(object);
    if (data && data->GetBool("Shooting")) AddService(std::make_shared<NamedService>("Shooting"));
    if (auto shield = data ? data->FindFloat("ShieldHP") : std::nullopt)
        AddService(std::make_shared<TestShield>(*shield));
}

void TestModule::Setup(const ModuleCallbacks& callbacks) {
    unit = callbacks;
    ++setups;
}

void UnitTest::SetUp() {
    // Derived fixtures call this before they write their models, so models_ is still empty here.
    app_ = std::make_unique<zun::Application>(zun::testing::ShippedContentSettings(7));
    zun::testing::ServeModelsInFront(*app_, models_);
}

void UnitTest::TearDown() {
    // The application goes first so that errors logged while it shuts down are checked too, and so
    // that it ends while models_ still exists. A test that provokes errors on purpose takes them
    // with TakeErrors beforehand.
    app_.reset();
    EXPECT_EQ(log_.TakeErrors(), std::vector<std::string>{}) << "errors logged that the test did not expect";
}

UnitOwnerCallbacks UnitTest::MakeOwner() {
    return UnitOwnerCallbacks{
        .DestroyUnit = [this](const UnitObject& unit) { owner.destroyed.push_back(unit); },
        .GetGrid = [this] { return owner_grid; },
        .OnUnitChangeState =
            [this](const UnitObject&) {
                ++owner.state_changes;
                owner.calls.push_back("state");
            },
        .CreateDamagePopUpAnimation = [this](zun::Vector, double amount) { pop_ups.push_back(amount); },
        .GetModuleLevel =
            [this](const std::string& module) {
                auto found = owner.module_levels.find(module);
                // A module the test gave no level counts as level 1.
                return found == owner.module_levels.end() ? 1 : found->second;
            },
        .SetUnitSpatialGridElement =
            [this](const UnitObject&) {
                ++owner.grid_element_binds;
                owner.calls.push_back("grid element");
            },
    };
}

UnitObject UnitTest::MakeUnit(const std::string& platform, int level, const MountedNames& modules) {
    UnitObject object = zun::CreateObject("Units/EmptyUnit");
    if (!object) return nullptr;
    object->AttachTo(Root());
    Unit* unit = GetUnit(object);
    // Has to precede the platform: binding a unit that already has one throws.
    unit->Bind(MakeOwner());
    // Set before the platform is added so that the first mount is counted as well.
    unit->SetOnPlatformMountFinish([this] { ++mount_finishes; });
    auto component = unit->AddPlatformOfLevel(platform, level);
    if (!component) return nullptr;
    auto mounting = component->GetService<Service_ModuleMounting>();
    for (const auto& [index, name] : modules) {
        zun::ObjectPtr module_object = zun::CreateObject("Units/_Components/Modules/" + name);
        auto module = GetScriptComponent<IModule>(*module_object);
        // Modules start at level 1 here, whatever owner.module_levels holds.
        module->SetLevel(1);
        mounting->Mount(index, module);
    }
    // Runs after mounting because the "Shooting" services come from the modules; a unit without
    // one gets no shooting manager.
    if (unit->GetService("Shooting")) unit->SetupShootingManager();
    return object;
}

}  // namespace game::testing
