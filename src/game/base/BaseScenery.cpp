/*
 * Builds the moving backdrop of a base and drives its unattended motion through components and
 * callbacks hung on scene objects. The sky systems are created from a table, stepped ahead of time
 * and, on the home base, recoloured by a timeline. The opening move and the hovercraft button both
 * turn a global position into a camera target and hand it to the camera's pan. Idle turning is a
 * self-rescheduling update on each module's object, so it needs no list here. Several callbacks
 * capture this scenery or a module by raw pointer or reference, so they rely on their host object
 * not outliving what they capture.
 */
#include "game/base/BaseScenery.h"

#include <cmath>
#include <numbers>

#include "game/base/Base.h"
#include "game/common/Camera.h"
#include "game/common/ParticleCarrier.h"
#include "game/world/entity/IModule.h"
#include "game/world/entity/Rotation.h"
#include "toolbox/Colors.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Log.h"
#include "zun/core/Random.h"
#include "zun/scene/Application.h"
#include "zun/scene/Audio.h"

namespace game {

namespace {

struct SkyLayer {
    const char* model;
    const char* parent;
    // Marks the layer whose particle system is kept in fog_, the one that SetFogHue recolours.
    bool fog;
};
constexpr SkyLayer kSky[] = {
    {"CameraAttachments/Background/Islands", BaseScenery::kBackground, false},
    {"CameraAttachments/Background/AsteroidsBack", BaseScenery::kBackground, false},
    {"CameraAttachments/Background/Fog", BaseScenery::kBackground, true},
    {"CameraAttachments/Background/AsteroidsFront", BaseScenery::kForeground, false},
};

// The hovercraft that the pan button last focused, kept across base reloads.
zun::WeakObject& RememberedHovercraft() {
    // Weak, so remembering a hovercraft does not keep it alive; once it is destroyed the lock
    // gives null and the cycle starts again from the first.
    static zun::WeakObject remembered;
    return remembered;
}

int DrawIdlePeriod() {
    return static_cast<int>(
        zun::GetApplication().GetRandom().Int(BaseScenery::kIdleMinPeriod, BaseScenery::kIdleMaxPeriod));
}

}  // namespace

zun::Color BaseScenery::GetFogColor(double hue) {
    return toolbox::ToColor(toolbox::HSVToRGB(hue, kFogSaturation, kFogValue, kFogAlpha));
}

void BaseScenery::SetFogHue(double hue) {
    // Stored even without a fog system, so GetFogHue still reports the last hue set.
    fog_hue_ = hue;
    if (!fog_) return;
    zun::Color color = GetFogColor(hue);
    fog_->SetColors(color, color);
}

void BaseScenery::SetupBackground() {
    zun::Object& base_object = *base_.GetObject();
    const bool home = base_object.GetName() == Base::kHomeBaseName;
    std::vector<std::shared_ptr<zun::ParticleSystem>> systems;
    for (const SkyLayer& layer : kSky) {
        zun::ObjectPtr parent = base_object.GetChild(layer.parent);
        if (!parent) {
            zun::LogError(std::string("Base: the base model has no ") + layer.parent);
            continue;
        }
        auto system = CreateParticleSystem(layer.model, ParticleEmitter::Line(std::numbers::pi / 2, kSkyLineLength),
                                           false, *parent, [] {
                                               return zun::Vector{kSkyShiftX, 0};
                                           });
        if (!system) continue;
        // Must come before the push, which moves system out and would leave fog_ empty.
        if (layer.fog) fog_ = system;
        systems.push_back(std::move(system));
    }
    // Away from home the hue is drawn once, before the pre-warm, and then stays.
    if (!home) SetFogHue(zun::GetApplication().GetRandom().Real(0, 1));
    for (int k = 0; k < kPrewarmSteps; ++k) {
        // Each step stands for 2 seconds, so the hue advances by 2/256 and wraps after 128 steps,
        // at the same pace as the timeline below. Step 127 gives 254/256, step 128 gives 0 and the
        // last, 224, gives 448 % 256 = 192, or 0.75. The literal 256 has to change together with
        // kFogCycle.
        if (home) SetFogHue(static_cast<double>((2 * k) % 256) / 256);
        for (const auto& system : systems) system->Step(kPrewarmStep);
    }
    // A set fog_ also means that the background child was found above, so it is used below without
    // a test.
    if (!home || !fog_) return;
    zun::ObjectPtr background = base_object.GetChild(kBackground);
    auto timeline = background->AddComponent<zun::Timeline>(kFogColorer);
    // The timeline lives on the background, which the base object owns with this scenery.
    timeline->BindSetter([this](std::span<const double> values) { SetFogHue(values[0]); });
    // Hue is circular, so 0 and 1 are the same colour and the cycle restarts without a jump.
    timeline->Tween(0, {0.0}).Tween(kFogCycle, {1.0}).SetCyclic(true);
}

void BaseScenery::AddMusic() {
    zun::SoundOptions options;
    options.stream = true;
    options.cyclic = true;
    options.group = zun::SoundGroup::Music;
    auto music = base_.GetObject()->AddComponent<zun::Audio>(kMusic, kMusicPath, options);
    music->SetVolume(1);
}

void BaseScenery::PlayZoomInAnimation(std::function<void()> on_finish) {
    Camera* camera = base_.GetCamera();
    if (!camera) {
        // Without a camera the callback runs at once, so whatever waits for the opening still goes
        // on.
        if (on_finish) on_finish();
        return;
    }
    zun::Object& camera_object = *camera->GetObject();
    zun::Scale start = camera->ClampScaleToAreaBoundaries(zun::Scale{kOpeningScale, kOpeningScale});
    camera_object.SetScale(start);

    zun::Vector sum;
    int count = 0;
    base_.GetUnits().ForEachUnit([&](const UnitObject& object) {
        Unit* unit = GetUnit(object);
        // Hovercraft and units without a platform are left out, so they do not pull the centre of
        // the opening view.
        if (!unit->GetPlatform() || unit->GetCategory() == UnitCategory::Hovercraft) return;
        sum += unit->GetGlobalPosition();
        ++count;
    });
    // With no unit counted the centre falls back to the origin instead of dividing by zero.
    zun::Vector average = count > 0 ? sum / static_cast<double>(count) : zun::Vector{};
    // Divides by the clamped starting scale, which may be larger than kOpeningScale. With the
    // camera at 0, a scale of 0.3 and an average x of 300, the target x is 1000. The camera's
    // position is read here, before the next line resets it.
    zun::Vector target = (average - camera_object.GetPosition()) / start.x;
    camera->SetPosition({0, 0});
    zun::ModelPtr model = camera_object.GetModel();
    double min_scale =
        model && model->GetData() ? model->GetData()->GetFloat("MinScale", kDefaultMinScale) : kDefaultMinScale;
    camera->PanTo(target, zun::Scale{min_scale, min_scale}, kOpeningTime, Camera::PanEasing::Quadratic,
                  Camera::PanAcceleration::InOut, std::move(on_finish));
}

void BaseScenery::StartModulePeriodicalRotation(IModule& module) {
    zun::Object* object = module.GetObject();
    if (!object) return;
    // Dropping an earlier update first lets a second start replace the idle turning instead of
    // doubling it.
    object->RemoveComponent(kIdleRotation);
    auto update = object->AddComponent<zun::CustomUpdate>(kIdleRotation);
    update->SetUpdatePeriod(DrawIdlePeriod());
    // The update lives on the module's own object; the module is that object's script.
    zun::CustomUpdate* self = update.get();
    update->Set([&module, self](double) {
        if (auto* rotation = module.GetService<Service_Rotation>()) {
            std::vector<double> angles = rotation->GetAngles();
            if (!angles.empty()) {
                // The upper bound is inclusive, hence the minus one: four angles give an index
                // from 0 to 3. The current angle is not excluded, so a pick may repeat it.
                auto pick = zun::GetApplication().GetRandom().Int(0, static_cast<std::int64_t>(angles.size()) - 1);
                rotation->SetAngle(angles[static_cast<std::size_t>(pick)]);
            }
        }
        // Drawn anew after each tick, even when nothing could turn, so the pauses stay irregular
        // and modules do not fall into step.
        self->SetUpdatePeriod(DrawIdlePeriod());
    });
}

void BaseScenery::StopModulePeriodicalRotation(IModule& module) {
    if (zun::Object* object = module.GetObject()) object->RemoveComponent(kIdleRotation);
}

// Does not look at the unit's category, unlike the base-wide start, which takes buildings only.
void BaseScenery::StartUnitModulesRotation(Unit& unit) {
    std::shared_ptr<IPlatform> platform = unit.GetPlatform();
    if (!platform) return;
    platform->ForEachMountPoint([](MountIndex, MountPoint& point) {
        if (point.GetModule()) StartModulePeriodicalRotation(*point.GetModule());
    });
}

void BaseScenery::ForEachBuildingModule(const std::function<void(IModule& module)>& action) {
    base_.GetUnits().ForEachUnit([&](const UnitObject& object) {
        Unit* unit = GetUnit(object);
        auto platform = unit->GetPlatform();
        if (unit->GetCategory() != UnitCategory::Building || !platform) return;
        platform->ForEachMountPoint([&](MountIndex, MountPoint& point) {
            // Mount points may be empty, so the action is called only where a module is mounted
            // and can take it by reference.
            if (point.GetModule()) action(*point.GetModule());
        });
    });
}

void BaseScenery::InitModulesPeriodicalRotation() {
    ForEachBuildingModule(StartModulePeriodicalRotation);
}

void BaseScenery::StopPeriodicalModuleRotation() {
    ForEachBuildingModule(StopModulePeriodicalRotation);
}

void BaseScenery::ActivateHovercraftPanButton() {
    zun::ObjectPtr button = base_.GetObject()->GetChild(kPanButton);
    if (!button) return;
    button->SetVisible(true);
    // The handler lives on the button, a child of the base object that owns this scenery.
    button->SetOnMouseUp([this](const zun::PointerEvent&) { PanToNextHovercraft(); });
}

void BaseScenery::PanToNextHovercraft() {
    std::vector<UnitObject> hovercraft;
    base_.GetUnits().ForEachUnit([&](const UnitObject& object) {
        // The match is on the displayed name, so renaming the unit without changing kHovercraft
        // would leave this list empty.
        if (GetUnit(object)->GetNameToDisplay() == kHovercraft) hovercraft.push_back(object);
    });
    if (hovercraft.empty()) {
        zun::Log("nowhere to pan");
        return;
    }
    zun::ObjectPtr remembered = RememberedHovercraft().lock();
    auto found = std::find(hovercraft.begin(), hovercraft.end(), remembered);
    // Takes the one after the remembered hovercraft and wraps at the end: with A, B and C, B leads
    // to C and C to A. A remembered one that is gone or not on this base is not found, which also
    // gives the first.
    UnitObject chosen =
        (found == hovercraft.end() || found + 1 == hovercraft.end()) ? hovercraft.front() : *(found + 1);
    RememberedHovercraft() = chosen;
    Camera* camera = base_.GetCamera();
    if (!camera) return;
    // The camera stays disabled during the pan and only the finish callback below enables it
    // again, so that callback must not be dropped.
    camera->SetEnabled(false);
    zun::Object& camera_object = *camera->GetObject();
    zun::Vector target =
        (GetUnit(chosen)->GetGlobalPosition() - camera_object.GetPosition()) / camera_object.GetScale().x;
    // The callback holds the camera object weakly, since the base may be unloaded before the pan
    // ends.
    camera->PanTo(target, zun::Scale{1, 1}, kPanToHovercraftTime, Camera::PanEasing::Quadratic,
                  Camera::PanAcceleration::InOut, [weak = zun::WeakObject(camera_object.GetPtr())] {
                      if (auto held = weak.lock()) {
                          if (auto* held_camera = held->GetScript<Camera>()) held_camera->SetEnabled(true);
                      }
                  });
}

}  // namespace game
