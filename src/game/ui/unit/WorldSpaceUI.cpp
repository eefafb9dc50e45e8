/*
 * Runs the camera zoom and the swap of the real unit behind a screen laid over it. The zoom-in
 * picks a target scale that fits the unit, pans the camera and, when the pan ends, runs the
 * opener's continuation, adds the blur and hides the real unit; closing runs the subclass's Close,
 * shows the unit again and pans back. The target scale chosen by the zoom-in is shared with the
 * picture helpers, which by default size large pictures by it, so they match the camera only once
 * the zoom-in has set it. Original sizes are measured on throwaway objects in TempContainer, which
 * is emptied after each measurement.
 */
#include "game/ui/unit/WorldSpaceUI.h"

#include <algorithm>

#include "game/common/Camera.h"
#include "game/common/InputGate.h"
#include "game/world/components/ObjectModule.h"
#include "game/world/components/ObjectPlatform.h"
#include "game/world/entity/IModule.h"
#include "game/world/entity/IPlatform.h"
#include "game/world/entity/Rotation.h"
#include "game/world/entity/Unit.h"
#include "zun/animation/Timeline.h"
#include "zun/audio/SoundManager.h"
#include "zun/core/Debug.h"
#include "zun/data/Localization.h"
#include "zun/scene/Application.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace game::ui {

namespace {

constexpr const char* kTextureAnimationType = "Zun::Components::TextureAnimation";
constexpr const char* kSpriteAnimationType = "Zun::Components::SpriteAnimation";

// Puts the picture on a direction state: on its sprite, or on a fresh one in place of its children.
void PutPicture(zun::Object& state, const std::string& path) {
    // A state with its own sprite keeps that component and only changes its path, so its other
    // settings stay. Without one, the children go first, since they would otherwise stay on the
    // state together with the new picture.
    if (auto* sprite = state.GetComponent<zun::Sprite>()) {
        sprite->SetPath(path);
        return;
    }
    state.DetachChildren();
    state.AddComponent<zun::Sprite>("", path);
}

// The animation itself, not the first component that shares its name: a state's sprite and its animation are both
// often unnamed.
void RemoveAnimation(zun::Object& state) {
    for (const char* type : {kTextureAnimationType, kSpriteAnimationType}) {
        while (zun::Component* animation = state.GetComponentByType(type)) {
            animation->Remove();
            // Ends the loop when the lookup still finds the component just removed; without this
            // an animation that stays listed after Remove would keep the loop running forever.
            if (state.GetComponentByType(type) == animation) break;
        }
    }
}

}  // namespace

// ---- Shared helpers

std::string Localized(const std::string& key) {
    zun::Localization& texts = zun::GetApplication().GetLocalization();
    return texts.Has(key) ? texts.GetWord(key) : key;
}

// A null object or one without a text component is passed over, so callers can hand in the result
// of a child lookup unchecked.
void SetObjectText(const zun::ObjectPtr& object, const std::string& text) {
    if (auto* component = object ? object->GetComponent<zun::Text>() : nullptr) component->SetText(text);
}

void PlayScreenSound(const std::string& path) {
    if (zun::SoundManager* sounds = zun::GetApplication().FindSoundManager()) sounds->Play(path);
}

std::shared_ptr<IPlatform> PlatformOfUnit(const zun::Object& unit) {
    Unit* found = GetUnit(unit);
    return found ? found->GetPlatform() : nullptr;
}

zun::ObjectPtr CurrentState(const IComponent& component) {
    auto* rotation = component.GetService<Service_Rotation>();
    return rotation ? rotation->GetState() : nullptr;
}

void TurnTo(const IComponent& component, double angle) {
    if (auto* rotation = component.GetService<Service_Rotation>()) rotation->SetAngle(angle);
}

void AddAlphaFade(zun::Object& object, const std::string& name, double from, double to, double duration) {
    zun::Object* target = &object;
    // A fade of the same name that is still running goes first, or two timelines would both write
    // the alpha. The new fade starts at its own first value, not at the alpha the object has at
    // that moment.
    object.RemoveComponent(name);
    object.AddComponent<zun::Timeline>(name)
        ->BindSetter([target](std::span<const double> values) { target->SetAlpha(values[0]); })
        .Tween(0, {from})
        .Tween(duration, {to}, zun::Easing::QuadOut)
        .SetRemoveOnFinish(true);
}

// ---- WorldSpaceUI

void WorldSpaceUI::InitWorldSpace(zun::Object& object) {
    object_ = &object;
    worldspace_ui_ = object.GetChild("WorldSpaceUI");
    zun::Assert(worldspace_ui_ != nullptr, "a world-space screen carries the child WorldSpaceUI");
    exit_button_ = worldspace_ui_ ? worldspace_ui_->GetChild("ExitButton") : nullptr;
    // The content and the close button stand above the copy of the unit, which a large unit may push under them.
    // Every window that a screen's flow opens comes after the screen has closed.
    if (zun::ObjectPtr container = worldspace_ui_ ? worldspace_ui_->GetChild("Container") : nullptr)
        container->SetRenderOrder(kContentRenderOrder);
    if (!exit_button_) return;
    exit_button_->SetRenderOrder(kContentRenderOrder);
    // The script is looked up from the screen object at the press, so the handler holds no pointer
    // to the script itself. A missing input gate counts as permission; a gate that refuses this
    // button leaves the screen open.
    zun::Object* screen = object_;
    zun::Object* button = exit_button_.get();
    // The handler lives on a child of this screen.
    exit_button_->SetOnMouseUp([screen, button](const zun::PointerEvent&) {
        InputHandler* gate = GetInputHandler();
        if (gate && !gate->AllowsInput(button)) return;
        if (auto* self = dynamic_cast<WorldSpaceUI*>(screen->GetScript())) self->CloseWorldSpaceUI();
    });
}

void WorldSpaceUI::SetScreenShown(bool shown) {
    object_->RenderSwitch().Set(shown);
    object_->InputSwitch().Set(shown);
    object_->UpdateSwitch().Set(shown);
}

void WorldSpaceUI::Reset() {
    if (!worldspace_ui_) return;
    if (zun::ObjectPtr background = worldspace_ui_->GetChild("Background")) background->DetachChildren();
    if (zun::ObjectPtr container = worldspace_ui_->GetChild("Container")) container->DetachChildren();
}

void WorldSpaceUI::SetBackground(const zun::ObjectPtr& background) {
    zun::ObjectPtr holder = worldspace_ui_ ? worldspace_ui_->GetChild("Background") : nullptr;
    if (holder && background) background->AttachTo(*holder);
}

void WorldSpaceUI::AttachContent(const zun::ObjectPtr& content) {
    zun::ObjectPtr holder = worldspace_ui_ ? worldspace_ui_->GetChild("Container") : nullptr;
    if (holder && content) content->AttachTo(*holder);
}

// Lowers the target scale when the zoomed unit would exceed kUnitMaxSize and otherwise leaves it
// alone. A unit of 1000 by 400 at 1.8 would measure 1800 by 720; the width is over 1200 and is the
// larger side, so the scale becomes 1200 / 1000 = 1.2. A unit without a platform or a shown state
// keeps the scale it came with.
void WorldSpaceUI::FitTargetScaleToUnit(const zun::Object& unit) {
    std::shared_ptr<IPlatform> platform = PlatformOfUnit(unit);
    zun::ObjectPtr state = platform ? CurrentState(*platform) : nullptr;
    if (!state) return;
    const zun::Vector size = state->GetSizeWithChildren();
    const double width = size.x * camera_target_scale_;
    const double height = size.y * camera_target_scale_;
    if (width <= kUnitMaxSize.x && height <= kUnitMaxSize.y) return;
    // Only the larger zoomed side decides; the other is not tested again.
    if (width >= height) {
        camera_target_scale_ = kUnitMaxSize.x / size.x;
    } else {
        camera_target_scale_ = kUnitMaxSize.y / size.y;
    }
}

void WorldSpaceUI::PlayZoomInAnimation(const zun::ObjectPtr& unit, std::function<void()> on_finish) {
    PlayScreenSound(kZoomInSound);
    world_space_unit_ = unit;
    closing_ = false;
    // The default has to be restored before the fit, because the fit only ever lowers the scale: a
    // large unit's 1.2 would otherwise carry over to the next, smaller unit.
    camera_target_scale_ = kDefaultTargetScale;
    if (unit) FitTargetScaleToUnit(*unit);
    // The close button takes input at every opening: a pan that replaced the last zoom-out took its switch-back.
    if (exit_button_) exit_button_->InputSwitch().Set(true);
    Camera* camera = world_.GetCamera ? world_.GetCamera() : nullptr;
    zun::Object* camera_object = camera ? camera->GetObject() : nullptr;
    // The pan may outlast the screen, so its end holds screen and unit weakly. With the screen
    // gone nothing happens at all; with only the unit gone the continuation and the blur still run
    // and just the hiding is skipped.
    zun::WeakObject weak_screen = object_->GetPtr();
    auto finish = [weak_screen, unit_weak = zun::WeakObject(unit), on_finish = std::move(on_finish)] {
        zun::ObjectPtr screen = weak_screen.lock();
        auto* self = screen ? dynamic_cast<WorldSpaceUI*>(screen->GetScript()) : nullptr;
        if (!self) return;
        if (on_finish) on_finish();
        if (self->world_.AddBlurEffect) self->remove_blur_effect_ = self->world_.AddBlurEffect();
        if (zun::ObjectPtr held = unit_weak.lock()) {
            held->InputSwitch().Set(false);
            held->RenderSwitch().Set(false);
        }
    };
    // With no camera or no unit there is nothing to pan, and the finishing steps run at once,
    // before this call returns. Openers must therefore be ready for their continuation to run
    // inside PlayZoomInAnimation.
    if (!camera || !camera_object || !unit) {
        finish();
        return;
    }
    // The clamped scale is set on the camera before the focus is worked out, since the focus
    // divides by it. The same value is kept as the scale to return to at the close.
    const zun::Scale scale = camera->ClampScaleToAreaBoundaries(camera_object->GetScale());
    initial_camera_scale_ = scale.x;
    camera_object->SetScale(scale);
    // The first part is the unit's place relative to the camera with the present zoom divided out.
    // The offset is in screen units, so it is divided by the target scale: an offset of -250 at
    // 1.8 moves the focus about 139 to the right of the unit, which puts the unit 250 left of the
    // centre once zoomed.
    const zun::Vector focus = (unit->GetGlobalPosition() - camera_object->GetPosition()) / scale.x -
                              unit_center_offset_ / camera_target_scale_;
    camera->PanTo(focus, zun::Scale{camera_target_scale_, camera_target_scale_}, kZoomTime,
                  Camera::PanEasing::Quadratic, Camera::PanAcceleration::InOut, std::move(finish));
}

void WorldSpaceUI::CloseWorldSpaceUI() {
    if (closing_) return;
    // Set before Close runs, so a subclass that comes back here from its own Close returns at
    // once. It stays set until the zoom-out ends or the next zoom-in clears it.
    closing_ = true;
    if (exit_button_) exit_button_->InputSwitch().Set(false);
    // Held: the subclass's close may drop the last handle the caller had.
    zun::ObjectPtr keep = object_->GetPtr();
    Close();
    // The unit is shown before the camera starts back, so that it is visible during the whole
    // zoom-out. The weak handle is empty when the unit has left the base meanwhile, and this step
    // is then skipped.
    if (zun::ObjectPtr unit = world_space_unit_.lock()) {
        unit->InputSwitch().Set(true);
        unit->RenderSwitch().Set(true);
    }
    zun::WeakObject weak_screen = keep;
    PlayZoomOutAnimation([weak_screen] {
        zun::ObjectPtr screen = weak_screen.lock();
        auto* self = screen ? dynamic_cast<WorldSpaceUI*>(screen->GetScript()) : nullptr;
        if (!self) return;
        self->closing_ = false;
        if (self->exit_button_) self->exit_button_->InputSwitch().Set(true);
    });
}

void WorldSpaceUI::PlayZoomOutAnimation(std::function<void()> on_finish) {
    PlayScreenSound(kZoomOutSound);
    if (remove_blur_effect_) remove_blur_effect_();
    zun::ObjectPtr unit = world_space_unit_.lock();
    Camera* camera = world_.GetCamera ? world_.GetCamera() : nullptr;
    zun::Object* camera_object = camera ? camera->GetObject() : nullptr;
    // Without a pan the continuation still has to run, because it clears the closing flag and
    // gives the close button its input back.
    if (!unit || !camera || !camera_object) {
        if (on_finish) on_finish();
        return;
    }
    const zun::Scale scale = camera->ClampScaleToAreaBoundaries(camera_object->GetScale());
    camera_object->SetScale(scale);
    // No centre offset is taken off here, unlike at the zoom-in, so the camera ends centred on the
    // unit.
    const zun::Vector focus = (unit->GetGlobalPosition() - camera_object->GetPosition()) / scale.x;
    // Falls back to 1 when no zoom-in has recorded a scale, as when every opening so far had no
    // camera.
    const double back = initial_camera_scale_.value_or(1);
    camera->PanTo(focus, zun::Scale{back, back}, kZoomTime, Camera::PanEasing::Quadratic,
                  Camera::PanAcceleration::InOut, std::move(on_finish));
}

// ---- Large views

zun::ObjectPtr WorldSpaceUI::MakeTemporaryPlatform(const zun::Object& unit) {
    std::shared_ptr<IPlatform> platform = PlatformOfUnit(unit);
    zun::ObjectPtr temp = worldspace_ui_ ? worldspace_ui_->GetChild("TempContainer") : nullptr;
    if (!platform || !temp || !world_.CreatePlatformWithModules) return nullptr;
    // The empty module list gives the bare platform at the unit's level, so mounted modules cannot
    // widen the measured size.
    zun::ObjectPtr copy = world_.CreatePlatformWithModules(
        UnitScheme{.platform = platform->GetName(), .level = platform->GetLevel(), .modules = {}});
    if (copy) copy->AttachTo(*temp);
    return copy;
}

zun::Vector WorldSpaceUI::GetPlatformOriginalSize(const zun::Object& unit) {
    zun::ObjectPtr copy = MakeTemporaryPlatform(unit);
    zun::Vector size{};
    if (std::shared_ptr<IPlatform> platform = copy ? PlatformOfUnit(*copy) : nullptr) {
        Unit* original = GetUnit(unit);
        const bool troops = original && original->GetCategory() == UnitCategory::Troops;
        // The turn comes before the state is fetched, because the angle decides which direction
        // state is current and the states can differ in size.
        TurnTo(*platform, troops ? kAngle135 : 0);
        if (zun::ObjectPtr state = CurrentState(*platform)) size = state->GetSizeWithChildren();
    }
    if (zun::ObjectPtr temp = worldspace_ui_ ? worldspace_ui_->GetChild("TempContainer") : nullptr)
        temp->DetachChildren();
    return size;
}

zun::ObjectPtr WorldSpaceUI::MakeTemporaryModuleState(const std::string& module) {
    const std::string base = std::string(kModulesModelFolder) + module + "/States/";
    // The 135° state, by its angle's name or by its direction number among 16, else the first.
    std::string path = base + "0";
    // Sixteen directions are 22.5 degrees apart, so 135 / 22.5 = 6. The named angle is tried first
    // and wins when a module has both.
    for (const char* state : {"135", "6"}) {
        if (zun::ModelExists(base + state)) {
            path = base + state;
            break;
        }
    }
    zun::ObjectPtr temp = worldspace_ui_ ? worldspace_ui_->GetChild("TempContainer") : nullptr;
    zun::ObjectPtr made = zun::CreateObject(path);
    if (!made || !temp) return nullptr;
    made->AttachTo(*temp);
    made->SetVisible(true);
    return made;
}

zun::Vector WorldSpaceUI::GetModuleOriginalSize(const std::string& module) {
    zun::ObjectPtr made = MakeTemporaryModuleState(module);
    const zun::Vector size = made ? made->GetSizeWithChildren() : zun::Vector{};
    // The parent is TempContainer: a state that could not be attached there is returned as null,
    // so a state that exists has a parent here.
    if (made) made->GetParent()->DetachChildren();
    return size;
}

void WorldSpaceUI::ApplyHiResToUnit(const zun::Object& unit) {
    std::shared_ptr<IPlatform> platform = PlatformOfUnit(unit);
    zun::ObjectPtr state = platform ? CurrentState(*platform) : nullptr;
    if (!state) return;
    PutPicture(*state,
               std::string(kHiResPlatforms) + platform->GetName() + "/_" + std::to_string(platform->GetLevel()));
    // An animation left on the state could go on changing the sprite and replace the large
    // picture.
    RemoveAnimation(*state);
    // Mount points count from 1, so the last index equals the count. Empty mount points are
    // skipped.
    for (MountIndex index = 1; index <= platform->GetMountPointsCount(); ++index) {
        if (const std::shared_ptr<IModule>& module = platform->GetMountPoint(index).GetModule())
            ApplyHiResToModule(*module);
    }
}

void WorldSpaceUI::ApplyHiResToModule(IModule& module) {
    // The object's own rotation is cleared so that only the direction state gives the 135° look;
    // the turn must precede the picture, which goes on whichever state is current.
    if (zun::Object* object = module.GetObject()) object->SetAngle(0);
    TurnTo(module, kAngle135);
    if (zun::ObjectPtr state = CurrentState(module)) PutPicture(*state, std::string(kHiResModules) + module.GetName());
}

WorldSpaceUI::UnitScales WorldSpaceUI::AdjustUnitAnchorAndScale(const zun::Object& unit, std::optional<double> scale) {
    std::shared_ptr<IPlatform> platform = PlatformOfUnit(unit);
    zun::ObjectPtr state = platform ? CurrentState(*platform) : nullptr;
    if (!state) return {};
    const double large = state->GetSizeWithChildren().x;
    const double original = GetPlatformOriginalSize(unit).x;
    if (large <= 0 || original <= 0) return {};
    // Divides out the large picture's extra size and applies the camera's scale. For a large
    // picture 600 wide, an original 200 wide and a target scale of 1.8 this is 200 / 600 * 1.8 =
    // 0.6. The anchor then grows by 600 / 200 = 3, as it is measured in the larger picture, and
    // the relative scale comes to 600 * 0.6 / 200 = 1.8.
    const double target = scale.value_or(original / large * camera_target_scale_);
    const_cast<zun::Object&>(unit).SetScale(target);
    state->SetAnchor(state->GetAnchor() * (large / original));
    if (auto* sprite = state->GetComponent<zun::Sprite>()) sprite->SetHotSpot(zun::Vector{0, 0});
    return UnitScales{.target = target, .relative = large * target / original};
}

void WorldSpaceUI::AdjustModuleAnchorAndScale(IModule& module, double platform_picture_ratio) {
    zun::ObjectPtr state = CurrentState(module);
    zun::Object* object = module.GetObject();
    if (!state || !object) return;
    const double large = state->GetSizeWithChildren().x;
    const double original = GetModuleOriginalSize(module.GetName()).x;
    // A picture without a width would lead to a division by zero or a zero scale, so the module is
    // left as it was.
    if (large <= 0 || original <= 0) return;
    state->SetAnchor(state->GetAnchor() * (large / original));
    if (auto* sprite = state->GetComponent<zun::Sprite>()) sprite->SetHotSpot(zun::Vector{0, 0});
    // The module's large picture and the platform's need not share one ratio to the base's pictures: the module is
    // sized so that both stand to each other as on the base.
    object->SetScale((original / large) * platform_picture_ratio);
}

}  // namespace game::ui
