// A particle system: glows, smoke, sparks and the sky's clouds. It is stepped by hand (Step) and drawn from a custom
// render. Particles come from an emitter (a filled circle, a line, or the opaque pixels of a picture) at a rate of up
// to 10,000 a second; the rate, the colours and emission can change while it runs, and a particle keeps the colours
// it was born with. A particle's motion is a closed form of its age, and the particles born in one step are spread
// over it, so one big step gives the same picture as many small ones, at the cost of the particles that survive it.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "zun/math/Color.h"
#include "zun/math/Vector.h"

namespace zun {

class DataStorage;
class DrawContext;
class SpriteLibrary;
struct SpriteFrame;

struct ParticleSettings {
    enum class Emitter { Circle, Line, Mask };
    Emitter emitter = Emitter::Circle;
    double radius = 0;          // circle
    Vector line_from, line_to;  // line
    std::string mask;           // picture path whose opaque pixels emit
    double mask_scale = 1;

    double rate = 100;               // particles a second, at most kMaxRate
    std::optional<double> duration;  // emission time in seconds; endless when absent
    std::optional<double> life = 1;  // seconds; endless when absent
    double life_spread = 0;          // ± seconds
    std::size_t max_particles = 20000;

    double speed = 0, speed_spread = 0;  // design units a second
    double direction = 0, spread = 0;    // radians: the mean and ± about it
    Vector gravity;                      // design units a second squared
    double start_size = 16, end_size = 16, size_spread = 0;
    double spin = 0, spin_spread = 0;  // radians a second
    Color start_color, end_color;
    std::string texture;  // picture path; untextured squares when empty
    bool additive = false;

    static constexpr double kMaxRate = 10000;
    // Reads a particle model (docs/models.md lists the keys): its ParticleSystem element where it has one, else its
    // own plain values.
    static ParticleSettings FromData(const DataStorage& data);
};

class ParticleSystem {
public:
    // `sprites` gives the texture and the mask; it may be absent in tests that only step.
    explicit ParticleSystem(ParticleSettings settings, const SpriteLibrary* sprites = nullptr, std::uint64_t seed = 1);

    void Step(double dt);
    // Draws the live particles in the context's local units.
    void Draw(DrawContext& context) const;

    // Emitters, changed at any time: a filled circle about the origin, a line (between two points, or of an angle
    // and a length centred on the origin), or the opaque pixels of a picture about its hot spot.
    void SetCircleEmitter(double radius);
    void SetLineEmitter(Vector from, Vector to);
    void SetLineEmitter(double angle, double length);
    void SetMaskEmitter(std::string picture, double scale = 1);

    // A relative system leaves its particles where they were born when its carrier moves: OnMoveTo gives the
    // carrier's offset from where it started, new particles come from there, and the old ones are drawn still.
    void SetRelative(bool relative) { relative_ = relative; }
    bool IsRelative() const { return relative_; }
    void OnMoveTo(Vector offset);

    // Changes while running; particles alive keep what they were born with.
    void SetRate(double rate);
    void SetColors(Color start, Color end);
    void SetEmitting(bool emitting) { emitting_ = emitting; }
    bool IsEmitting() const;
    // Emission starts again from time 0 (a finite duration runs again); live particles stay.
    void Restart();
    void Clear() { particles_.clear(); }
    const ParticleSettings& GetSettings() const { return settings_; }
    ParticleSettings& EditSettings() { return settings_; }

    std::size_t GetParticleCount() const { return particles_.size(); }
    // Particles made since the start: a big step makes only those that outlive it.
    std::uint64_t GetEmittedCount() const { return emitted_; }
    // Live particles' positions in local units (tests, debug).
    std::vector<Vector> GetPositions() const;
    // Finished: no emission left and no particle alive.
    bool IsFinished() const { return !IsEmitting() && particles_.empty(); }

private:
    struct Particle {
        Vector origin, velocity;
        double age = 0, life = 0;  // life is infinite for endless ones
        double start_size = 0, end_size = 0;
        double angle = 0, spin = 0;
        Color start_color, end_color;
    };
    void Emit(double age);
    Vector EmitPoint();
    Vector PositionOf(const Particle& particle) const;
    double Spread(double amount);

    ParticleSettings settings_;
    const SpriteLibrary* sprites_;
    std::mt19937_64 random_;
    std::vector<Particle> particles_;
    std::vector<Vector> mask_points_;
    bool mask_ready_ = false;
    bool emitting_ = true;
    bool relative_ = false;
    Vector offset_;     // the carrier's, for a relative system
    double time_ = 0;   // emission time since the start
    double carry_ = 0;  // fraction of a particle owed to the next step
    std::uint64_t emitted_ = 0;
};

}  // namespace zun
