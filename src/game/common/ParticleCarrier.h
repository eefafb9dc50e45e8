// Puts one of the engine's particle systems into the scene under a parent and keeps it stepped and drawn until it has
// burnt out: the platform's smoke, the base's sky (islands, asteroids, fog), the flare's mark and the reward bursts.
// The carrier is an empty child of the parent with three components: "PSUpdater" steps the system, "PSRenderer"
// draws it at the parent's place, "PSKiller" checks once a second whether its emission time has passed and no particle
// is left, and then removes the carrier. A system with an endless emission stays until its parent goes.
//
// The caller shares the system: it may tune the emission, the colours or pre-warm it by hand, also after the carrier
// has gone.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zun/math/Vector.h"
#include "zun/render/ParticleSystem.h"
#include "zun/scene/Object.h"

namespace game {

// Where the particles are born, replacing the model's emitter.
struct ParticleEmitter {
    enum class Kind { Circle, Line, Mask } kind = Kind::Circle;
    double radius = 0;
    double angle = 0, length = 0;
    std::string mask;
    double mask_scale = 1;

    // Particles born anywhere inside a disc of the radius.
    static ParticleEmitter CreateFilledCircleEmitter(double radius) { return {.kind = Kind::Circle, .radius = radius}; }
    // A line of `length` through the origin at `angle` radians.
    static ParticleEmitter Line(double angle, double length) {
        return {.kind = Kind::Line, .angle = angle, .length = length};
    }
    static ParticleEmitter Mask(std::string picture, double scale = 1) {
        return {.kind = Kind::Mask, .mask = std::move(picture), .mask_scale = scale};
    }
    void ApplyTo(zun::ParticleSystem& system) const;
};

inline constexpr const char* kParticleUpdaterName = "PSUpdater";
inline constexpr const char* kParticleRendererName = "PSRenderer";
inline constexpr const char* kParticleKillerName = "PSKiller";

// `move_particles_on_parent_move` true lets the whole cloud follow the parent; false keeps born particles where they
// are and moves only the emitter. `get_shift` is added to the parent's global position when drawing. Nothing (and an
// error logged) when the model is missing.
std::shared_ptr<zun::ParticleSystem> CreateParticleSystem(const std::string& model_path,
                                                          std::optional<ParticleEmitter> emitter,
                                                          bool move_particles_on_parent_move, zun::Object& parent,
                                                          std::function<zun::Vector()> get_shift = {});

}  // namespace game
