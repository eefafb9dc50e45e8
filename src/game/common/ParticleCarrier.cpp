/*
 * Builds a carrier object whose components share one particle system with the caller. Each update
 * passes the parent's movement to the system if needed and steps it, and the renderer draws it
 * with an optional shift. A slower check waits for the emission time to pass and the last particle
 * to go, then empties the other components and detaches the carrier.
 */
#include "game/common/ParticleCarrier.h"

#include "zun/animation/CustomUpdate.h"
#include "zun/render/DrawContext.h"
#include "zun/scene/Rectangle.h"

namespace game {

namespace {
constexpr double kKillerPeriod = 1;
}  // namespace

void ParticleEmitter::ApplyTo(zun::ParticleSystem& system) const {
    switch (kind) {
        case Kind::Circle:
            system.SetCircleEmitter(radius);
            break;
        case Kind::Line:
            system.SetLineEmitter(angle, length);
            break;
        case Kind::Mask:
            system.SetMaskEmitter(mask, mask_scale);
            break;
    }
}

std::shared_ptr<zun::ParticleSystem> CreateParticleSystem(const std::string& model_path,
                                                          std::optional<ParticleEmitter> emitter,
                                                          bool move_particles_on_parent_move, zun::Object& parent,
                                                          std::function<zun::Vector()> get_shift) {
    std::shared_ptr<zun::ParticleSystem> system = zun::CreateParticleSystem(model_path);
    // Checked before the carrier exists, so a missing model leaves the parent unchanged.
    if (!system) return nullptr;
    if (emitter) emitter->ApplyTo(*system);

    zun::ObjectPtr carrier = zun::Object::Create("ParticleSystem");
    carrier->AttachTo(parent);
    bool relative = !move_particles_on_parent_move;
    system->SetRelative(relative);

    // The three components live on the carrier; they reach the parent through the carrier's own link, which the
    // parent clears when it goes.
    zun::Object* carrier_ptr = carrier.get();
    auto updater = carrier->AddComponent<zun::CustomUpdate>(kParticleUpdaterName);
    // The start position stays fixed and the system gets the total offset from it, not the step
    // since the last update. With a parent scale of 2, a move from x = 100 to x = 140 is passed on
    // as 20. A zero scale on an axis gives 0 there instead of a division by zero.
    updater->Set(
        [system, carrier_ptr, relative, start = parent.GetPosition(), last = parent.GetPosition()](double dt) mutable {
            if (zun::Object* owner = carrier_ptr->GetParent(); owner && relative) {
                zun::Vector now = owner->GetPosition();
                if (now.x != last.x || now.y != last.y) {
                    // The parent moves in its parent's units; the particles live in the parent's own.
                    zun::Scale scale = owner->GetScale();
                    zun::Vector moved = now - start;
                    system->OnMoveTo({scale.x != 0 ? moved.x / scale.x : 0, scale.y != 0 ? moved.y / scale.y : 0});
                    last = now;
                }
            }
            system->Step(dt);
        });

    auto renderer = carrier->AddComponent<zun::CustomRender>(kParticleRendererName);
    renderer->Set([system, shift = std::move(get_shift)](zun::DrawContext& context) {
        zun::DrawContext shifted = context;
        // The shift is applied outside the context's transform, so the parent's scale does not
        // stretch it.
        if (shift) shifted.transform = zun::Affine::Translation(shift()) * context.transform;
        system->Draw(shifted);
    });

    auto killer = carrier->AddComponent<zun::CustomUpdate>(kParticleKillerName);
    killer->SetUpdatePeriod(kKillerPeriod);
    // The updater and the renderer own shares of the system; the killer only watches it.
    std::weak_ptr<zun::ParticleSystem> weak_system = system;
    zun::CustomUpdate* killer_ptr = killer.get();
    killer->Set([weak_system, carrier_ptr, killer_ptr](double) {
        std::shared_ptr<zun::ParticleSystem> system = weak_system.lock();
        if (!system) return;
        std::optional<double> lifetime = system->GetSettings().duration;
        // Without a duration the carrier is never removed here. With a duration of 2.5 s and
        // checks about 1 s apart, the check near 3 s is the first that can remove it, and later
        // ones follow while particles remain.
        if (!lifetime || killer_ptr->GetTotalUpdateTime() <= *lifetime || system->GetParticleCount() > 0) return;
        // The engine holds this call's function and its object until the call ends.
        for (const char* name : {kParticleUpdaterName, kParticleKillerName})
            if (auto* update = dynamic_cast<zun::CustomUpdate*>(carrier_ptr->GetComponentByName(name))) update->Clear();
        // Emptying the renderer, like the updater above, drops its share of the system, so
        // afterwards the system lives only as long as someone outside the carrier holds it.
        if (auto* render = dynamic_cast<zun::CustomRender*>(carrier_ptr->GetComponentByName(kParticleRendererName)))
            render->Set({});
        carrier_ptr->Detach();
    });
    return system;
}

}  // namespace game
