/*
 * Pairs pool names with model paths and with the preparation a pool runs on a take, and keeps the
 * pools in one shared registry. CreateReusablePools sends most pairs through Register, which wraps
 * them as a ReusablesPool; the tiles come ready stocked by their own route. Objects return to a
 * pool just as they were left, so the preparations undo what the last taker changed, and they must
 * also work on a brand-new object. Takers look pools up by name, so registration has to come
 * before the first lookup.
 */
#include "game/common/ReusablesMap.h"

#include <string>

#include "zun/animation/CustomUpdate.h"
#include "zun/animation/FrameAnimation.h"
#include "zun/animation/ModelValues.h"
#include "zun/data/Model.h"
#include "zun/math/Color.h"
#include "zun/scene/Sprite.h"

namespace game {

namespace {

constexpr std::string_view kTilePath = "Units/_Components/Platforms/Common/Tile";
constexpr std::string_view kEnlarge = "Enlarge";
constexpr std::string_view kTargetPursuit = "TargetPursuit";
constexpr std::string_view kFuel = "Fuel";

// Gives the first live component with exactly this type name, or null. The cast is unchecked, so
// pass only names that belong to FrameAnimation, as the callers here do.
zun::FrameAnimation* FindAnimation(zun::Object& object, std::string_view type_name) {
    for (const zun::ComponentPtr& component : object.GetComponents()) {
        // A component marked as removed can still be in the list; taking it would restart an
        // animation that is on its way out.
        if (component->IsRemoved() || component->GetTypeName() != type_name) continue;
        return static_cast<zun::FrameAnimation*>(component.get());
    }
    return nullptr;
}

// The destroy explosion: its texture animation stopped at its first frame, for the taker to start.
void StopTextureAnimationAtStart(zun::Object& object) {
    if (auto* animation = FindAnimation(object, zun::FrameAnimation::kTextureTypeName)) {
        animation->SetEnabled(false);
        animation->SetFrame(0);
    }
}

// A missile given back in flight still pursues its old target: stop it now, and take the pursuit and the engine's
// flame off on the next frame, after the callback that took the missile has ended.
void StopMissile(zun::Object& object) {
    // A missile without a pursuit needs no stopping, so nothing is queued for it and its flame is
    // left as it is.
    auto* pursuit = object.GetComponent<zun::CustomUpdate>(kTargetPursuit);
    if (!pursuit) return;
    pursuit->SetEnabled(false);
    // The queued action holds the missile weakly: it does not keep the missile alive, and does
    // nothing if the missile is gone by then.
    object.AddAction(0, [missile = object.weak_from_this()] {
        zun::ObjectPtr held = missile.lock();
        if (!held) return;
        held->RemoveComponent(kTargetPursuit);
        if (zun::ObjectPtr fuel = held->GetChild(kFuel)) fuel->RenderSwitch().Set(false);
    });
}

// The mine's explosion and hole: frozen at their first frame until the taker switches the update on.
void FreezeAnimationAtStart(zun::Object& object) {
    // The whole object is paused here, not the animation alone, so the taker must turn on the
    // object's update switch rather than enable a component.
    object.UpdateSwitch().Set(false);
    // The cast matches frame animations of either type name, unlike FindAnimation, which looks for
    // one. Children are not visited.
    for (const zun::ComponentPtr& component : object.GetComponents())
        if (auto* animation = dynamic_cast<zun::FrameAnimation*>(component.get())) animation->Restart();
}

// A blast starts again from its first frame, and so do its parts (the fire over its smoke).
void RestartSpriteAnimation(zun::Object& object) {
    if (auto* animation = FindAnimation(object, zun::FrameAnimation::kSpriteTypeName)) {
        animation->SetFrame(0);
        animation->SetEnabled(true);
    }
    // The recursion goes on through a child that has no sprite animation itself, so animated parts
    // deeper down are still reached.
    for (const zun::ObjectPtr& child : object.GetChildren()) RestartSpriteAnimation(*child);
}

// Makes the object visible again even when it has no texture animation, since the last taker may
// have given it back hidden. Unlike the sprite version, it does not go into the children.
void RestartTextureAnimation(zun::Object& object) {
    object.RenderSwitch().Set(true);
    if (auto* animation = FindAnimation(object, zun::FrameAnimation::kTextureTypeName)) {
        animation->SetFrame(0);
        animation->SetEnabled(true);
    }
}

// Takes off the component left from the last shot but leaves the scale as it stands;
// DropEnlargeAndScale is the variant that resets it.
void DropEnlarge(zun::Object& object) {
    object.RemoveComponent(kEnlarge);
}

void DropEnlargeAndScale(zun::Object& object) {
    // The component's presence marks a scale that needs resetting. Without it the scale is left
    // alone, so a new object keeps the one its model gave it.
    if (!object.GetComponentByName(kEnlarge)) return;
    object.RemoveComponent(kEnlarge);
    object.SetScale(1);
}

// The sprite objects of rays and outlines: each taker sets its own anchor, alpha and colour, and leaves them so.
// Every take starts again from the model's.
void RestoreSpriteLook(zun::Object& object) {
    // Without a model there are no values to go back to, so the object keeps its present look.
    zun::ModelPtr model = object.GetModel();
    if (!model) return;
    const zun::DataStorage& data = *model->GetData();
    object.SetAnchor(zun::FindVector(data, "Anchor").value_or(zun::Vector{}));
    object.SetAlpha(data.GetFloat("Alpha", 1));
    // White stands unless the model has a Components entry, a sprite entry within it and a colour
    // that parses; a miss at any of these steps leaves it white.
    zun::Color color = zun::Color::White();
    if (zun::DataPtr components = data.GetData("Components"))
        if (zun::DataPtr sprite = components->GetData(zun::Sprite::kTypeName))
            if (auto parsed = zun::ParseColor(sprite->Get("Color"))) color = *parsed;
    object.SetColor(color);
}

void Register(std::string_view name, std::string model_path, std::function<void(zun::Object&)> init = {}) {
    GetReusablesMap().Add(std::string(name), CreateReusableObjectsPool(std::move(model_path), std::move(init)));
}

// For pools whose name is itself the model path. The type of the second argument picks the
// overload: text is a path, a function is a preparation.
void Register(std::string_view name, std::function<void(zun::Object&)> init = {}) {
    Register(name, std::string(name), std::move(init));
}

}  // namespace

ReusablesMap& GetReusablesMap() {
    // Made on the first call and kept until the program exits, which is later than the pooled
    // scene objects may live; hence the explicit release.
    static ReusablesMap registry;
    return registry;
}

ReusablesPool* FindReusablesPool(std::string_view name) {
    // The registry keeps ownership. The returned pointer is borrowed and must not be kept past
    // ReleaseReusablePools.
    std::shared_ptr<ReusablesPool>* pool = GetReusablesMap().Get(name);
    return pool ? pool->get() : nullptr;
}

std::shared_ptr<ReusablesPool> CreateReusableObjectsPool(std::string model_path,
                                                         std::function<void(zun::Object&)> init) {
    // The pool asserts that both of its functions are present, so an absent `init` is wrapped in a
    // function that tests it on each take, instead of being passed on empty.
    return std::make_shared<ReusablesPool>([path = std::move(model_path)] { return zun::CreateObject(path); },
                                           [init = std::move(init)](zun::Object& object) {
                                               if (init) init(object);
                                           });
}

std::shared_ptr<ReusablesPool> CreateSpecialAreaTilesPool() {
    auto pool = CreateReusableObjectsPool(std::string(kTilePath));
    // Stocking only makes the objects; a pool's preparation runs when an object is taken, not
    // here.
    pool->SetCount(pools::kSpecialAreaTileCount);
    return pool;
}

void CreateReusablePools() {
    using namespace pools;
    const std::string modules = "Units/_Components/Modules/";
    // Added directly because this pool arrives already filled. The pools that go through Register
    // start empty and gain stock as objects are given back.
    GetReusablesMap().Add(std::string(kSpecialAreaTiles), CreateSpecialAreaTilesPool());
    Register(kProgressBar);
    Register(kObjectWithSprite, RestoreSpriteLook);
    Register(kDestroyExplosion, StopTextureAnimationAtStart);
    Register(kProgressBarDivider);
    Register(kAimedMissile, StopMissile);
    Register(kMissileLaunchSmoke, modules + "AimedMissileLauncher/Smoke");
    Register(kAimedMissileLauncherExplosionFire, modules + "AimedMissileLauncher/Explosion_Fire");
    Register(kAimedMissileLauncherExplosion, modules + "AimedMissileLauncher/Explosion");
    Register(kMortarBullet);
    Register(kMortarExplosionFire, modules + "Mortar/Explosion_Fire");
    Register(kMortarExplosion, modules + "Mortar/Explosion");
    Register(kExplosionAnimation, "Units/_Components/Platforms/Mine/ExplosionAnimation", FreezeAnimationAtStart);
    Register(kHoleAnimation, "Units/_Components/Platforms/Mine/HoleAnimation", FreezeAnimationAtStart);
    Register(kBigExplosion, "Common/Animations/BigExplosion", RestartSpriteAnimation);
    Register(kExtraExplosion, "Common/Animations/ExtraExplosion", RestartSpriteAnimation);
    Register(kMiddleExplosion, "Common/Animations/MiddleExplosion", RestartSpriteAnimation);
    Register(kSmallExplosion, "Common/Animations/SmallExplosion", RestartSpriteAnimation);
    // The purple and yellow gun bullets lose only the component, while the mini gun bullet below
    // also goes back to scale 1.
    Register(kPurpleGunBullet, DropEnlarge);
    Register(kPurpleGunExplosion);
    Register(kYellowGunBullet, DropEnlarge);
    Register(kYellowGunExplosion);
    Register(kMiniGunBullet, DropEnlargeAndScale);
    Register(kMiniGunExplosion);
    Register(kTeslaCannonExplosion);
    Register(kTeslaCannonBullet);
    Register(kTeslaCannonMuzzleFlash);
    Register(kTornadoMissile);
    Register(kTornadoExplosion, modules + "Tornado/Explosion", RestartTextureAnimation);
    Register(kFlamethrowerFlame, modules + "Flamethrower/Flame", RestartTextureAnimation);
}

void ReleaseReusablePools() {
    // Objects still out with their takers are not held by a pool, so this does not free them;
    // takers must let go of their own.
    GetReusablesMap().Clear();
}

std::size_t CountPooledObjects() {
    // A std::function rather than auto, because the lambda has to call itself. It captures itself
    // by reference, so it must not outlive this call.
    std::function<std::size_t(const zun::Object&)> count = [&count](const zun::Object& object) {
        // The object counts as one and its descendants are added: with two children, one of which
        // has a child, the result is 1 + 1 + 2 = 4.
        std::size_t total = 1;
        for (const zun::ObjectPtr& child : object.GetChildren()) total += count(*child);
        return total;
    };
    std::size_t total = 0;
    GetReusablesMap().ForEach([&](const std::string&, std::shared_ptr<ReusablesPool>& pool) {
        // Stocking stores whatever the maker returned, which can be null, so empty entries are
        // skipped. Objects in use are not in the idle list and are not counted.
        for (const zun::ObjectPtr& object : pool->GetIdle())
            if (object) total += count(*object);
    });
    return total;
}

}  // namespace game
