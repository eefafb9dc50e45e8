/*
 * Shows a unit of the world as a details panel over the zoomed view, beside a freshly built copy
 * of it. Opening keeps only a weak reference to the unit and starts the zoom; the content is built
 * in the callback handed to that animation, so it reads the unit as it stands then. Setup has to
 * run before an opening, because the level data, the copy and its place depend on what it stores.
 * Closing hides the screen, clears it and only then tells the opener.
 */
#include "game/ui/unit/UnitInfoMenu.h"

#include "game/ui/kit/ComponentHeader.h"
#include "game/ui/kit/UIComposers.h"
#include "game/ui/kit/UIFactories.h"
#include "game/ui/kit/UIManager.h"
#include "game/ui/unit/UnitScreenRecords.h"
#include "game/world/entity/IPlatform.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitSchemes.h"

namespace game::ui {

ZUN_SCRIPT(UnitInfoMenu)

namespace {

constexpr const char* kDetailsModel = "UI/UnitInfoMenu/PlatformDetailsContainer";
constexpr const char* kDescriptionModel = "UI/UnitInfoMenu/PlatformDetailsContainer/Description";
constexpr const char* kPlatformDataModel = "UI/UnitInfoMenu/PlatformDetailsContainer/PlatformData";

}  // namespace

void UnitInfoMenu::Init(zun::Object& object) {
    InitWorldSpace(object);
}

void UnitInfoMenu::Setup(UnitInfoCallbacks callbacks) {
    callbacks_ = std::move(callbacks);
    SetupWorldSpace(callbacks_.world);
    SetUnitCenterOffset(kUnitCenterOffset);
}

void UnitInfoMenu::DisplayMenu(const zun::ObjectPtr& unit, std::function<void()> on_close,
                               std::function<void()> on_appearance_animation_finish) {
    unit_ = unit;
    on_close_ = std::move(on_close);
    zun::Object* screen = object_;
    PlayZoomInAnimation(unit, [screen, finish = std::move(on_appearance_animation_finish)] {
        auto* self = dynamic_cast<UnitInfoMenu*>(screen->GetScript());
        if (!self) return;
        self->SetScreenShown(true);
        self->AttachContent(self->BuildContent());
        self->SetBackground(zun::CreateObject(kWorldSpaceFadeModel));
        // The copy of the unit is not faded: it stands where the real one stood.
        if (const zun::ObjectPtr& root = self->GetWorldSpaceRoot())
            AddAlphaFade(*root, "AppearAnimation", 0, 1, kFadeTime);
        if (finish) finish();
    });
}

void UnitInfoMenu::PlaceCopy(const zun::ObjectPtr& copy, double scale) {
    zun::ObjectPtr container = object_->GetChild("UnitContainer");
    if (!copy || !container) return;
    // The copy is for display only, so it takes no input of its own.
    copy->InputSwitch().Set(false);
    copy->SetScale(scale);
    copy->AttachTo(*container);
    // The centre offset is measured from the screen, while the copy sits inside the container, so
    // the container's position is taken off: with a container at {100, 0} and an offset of {-250,
    // 100} the copy goes to {-350, 100}.
    copy->SetPosition(GetUnitCenterOffset() - container->GetPosition());
}

zun::ObjectPtr UnitInfoMenu::BuildContent() {
    zun::ObjectPtr details = zun::CreateObject(kDetailsModel);
    zun::ObjectPtr unit = unit_.lock();
    // A unit that has gone since the opening leaves the bare panel, without header, copy or text.
    if (!details || !unit) return details;
    std::shared_ptr<IPlatform> platform = PlatformOfUnit(*unit);
    // The platform layout needs both the platform and its level record; a platform whose level has
    // no record is shown like a unit without one, with no level and no attributes.
    zun::DataPtr level_record = platform && callbacks_.GetPlatformLevelData
                                    ? callbacks_.GetPlatformLevelData(platform->GetName(), platform->GetLevel())
                                    : nullptr;
    std::string name;
    zun::ObjectPtr header = zun::CreateObject(kComponentHeaderModel);
    if (platform && level_record) {
        name = platform->GetName();
        Unit* held = GetUnit(*unit);
        UnitScheme scheme{.platform = name,
                          .level = platform->GetLevel(),
                          .modules = held ? GetUnitMountedModulesNames(*held) : MountedNames{}};
        zun::ObjectPtr copy =
            World().CreatePlatformWithModules ? World().CreatePlatformWithModules(scheme) : zun::ObjectPtr{};
        PlaceCopy(copy, GetWorldCameraTargetScale());
        if (auto* script = header ? header->GetScript<ComponentHeader>() : nullptr) {
            script->SetComponentName(name);
            script->SetComponentLevel(platform->GetLevel());
        }
    } else {
        // A unit without a platform (a resource deposit): its last component names it.
        Unit* held = GetUnit(*unit);
        if (held) {
            held->GetComponents().ForEach([&name](IComponent& component) { name = component.GetName(); });
        }
        // Reached with an empty name when the unit has no components or the last one is unnamed;
        // the scene object's name then stands in.
        if (name.empty()) name = unit->GetName();
        if (callbacks_.CreateUnitByPath)
            PlaceCopy(callbacks_.CreateUnitByPath(unit->GetModelPath()), kCopyScaleWithoutPlatform);
        if (auto* script = header ? header->GetScript<ComponentHeader>() : nullptr) script->SetComponentName(name);
    }
    if (header) {
        header->AttachTo(*details);
        header->SetPosition(header->GetPosition() + kHeaderShift);
    }
    if (zun::ObjectPtr description = zun::CreateObject(kDescriptionModel)) {
        // The text key is the name with a suffix, so a unit named "Depot" looks up
        // "DepotDescription".
        SetObjectText(description, Localized(name + "Description"));
        description->AttachTo(*details);
    }
    if (platform && level_record) {
        if (zun::ObjectPtr data = zun::CreateObject(kPlatformDataModel)) {
            data->AttachTo(*details);
            UIManager manager;
            manager.Register(std::make_shared<AttributeFactory>(), std::make_shared<AttributeComposer>());
            // With no previous level passed, the rows carry plain values and no gain.
            auto compositions = manager.CreateUI(MakeAttributeRecords(*level_record, nullptr));
            if (auto found = compositions.find("Attribute"); found != compositions.end())
                found->second->AttachTo(*data);
        }
    }
    return details;
}

void UnitInfoMenu::Close() {
    SetScreenShown(false);
    Reset();
    if (on_close_) {
        // Called through a copy, so that a callback which opens the screen again can replace
        // on_close_ without destroying the function that is running.
        std::function<void()> close = on_close_;
        close();
    }
}

void UnitInfoMenu::Reset() {
    WorldSpaceUI::Reset();
    // The copy hangs in UnitContainer and not in the details panel, so it is detached here;
    // otherwise the next opening would put a second copy over it.
    if (zun::ObjectPtr container = object_->GetChild("UnitContainer")) container->DetachChildren();
}

}  // namespace game::ui
