/*
 * Ages, emits and draws a set of small quads, with settings read from a data model or changed
 * through setters. Step ages the live particles, drops the expired ones, works out how many births
 * the step owes and hands each newborn's age to Emit, which draws its random values and asks
 * EmitPoint for a birthplace. Positions are not stored: PositionOf computes them from origin,
 * velocity and age for both Draw and GetPositions. All randomness comes from one seeded generator,
 * so the same seed, settings and order of calls repeat the same particles.
 */
#include "zun/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <sstream>

#include "zun/data/DataStorage.h"
#include "zun/render/DrawContext.h"
#include "zun/render/SpriteLibrary.h"

namespace zun {

namespace {

constexpr double kDegrees = std::numbers::pi / 180;

// One number serves both axes: "3" gives (3, 3) and "3 4" gives (3, 4). The fallback is returned
// when the key is absent or the text does not start with a number.
Vector ReadVector(const DataStorage& data, std::string_view key, Vector fallback) {
    auto text = data.GetString(key);
    if (!text) return fallback;
    std::istringstream stream(*text);
    Vector value;
    if (!(stream >> value.x)) return fallback;
    if (!(stream >> value.y)) value.y = value.x;
    return value;
}

Color ReadColor(const DataStorage& data, std::string_view key, Color fallback) {
    auto text = data.GetString(key);
    if (!text) return fallback;
    return ParseColor(*text).value_or(fallback);
}

Color Mix(const Color& a, const Color& b, double t) {
    return {a.a + (b.a - a.a) * t, a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

}  // namespace

ParticleSettings ParticleSettings::FromData(const DataStorage& model) {
    // The component entry wins over a plain ParticleSystem element, and the sources are not
    // merged: once an element is found, keys beside it in the model are ignored.
    DataPtr element;
    if (DataPtr components = model.GetData("Components"))
        element = components->GetData("Zun::Components::ParticleSystem");
    if (!element) element = model.GetData("ParticleSystem");
    const DataStorage& data = element ? *element : model;
    ParticleSettings s;
    std::string emitter = data.Get("Emitter", "Circle");
    s.emitter = emitter == "Line" ? Emitter::Line : emitter == "Mask" ? Emitter::Mask : Emitter::Circle;
    s.radius = data.GetFloat("Radius", 0);
    s.line_from = ReadVector(data, "From", {});
    s.line_to = ReadVector(data, "To", {});
    // Length overrides From and To and centres the line on the origin: a Length of 10 puts the
    // ends 5 units either side of it, along Angle.
    if (auto length = data.FindFloat("Length")) {
        Vector half = Vector::FromAngle(data.GetFloat("Angle", 0) * kDegrees, *length / 2);
        s.line_from = -half;
        s.line_to = half;
    }
    s.mask = data.Get("Mask");
    s.mask_scale = data.GetFloat("MaskScale", 1);
    s.rate = std::clamp(data.GetFloat("Rate", s.rate), 0.0, kMaxRate);
    // A negative Duration is ignored, so emission stays endless, while 0 is kept and means that
    // nothing is emitted.
    if (auto duration = data.FindFloat("Duration"); duration && *duration >= 0) s.duration = *duration;
    // Zero or less makes particles endless; a missing key keeps the default life instead.
    if (auto life = data.FindFloat("Life")) s.life = *life > 0 ? std::optional<double>(*life) : std::nullopt;
    s.life_spread = data.GetFloat("LifeSpread", 0);
    // Negative limits become 0 before the cast, which would otherwise turn -1 into an enormous
    // unsigned value.
    s.max_particles = static_cast<std::size_t>(std::max<std::int64_t>(0, data.GetInt("MaxParticles", 20000)));
    s.speed = data.GetFloat("Speed", 0);
    s.speed_spread = data.GetFloat("SpeedSpread", 0);
    s.direction = data.GetFloat("Direction", 0) * kDegrees;
    s.spread = data.GetFloat("Spread", 0) * kDegrees;
    s.gravity = ReadVector(data, "Gravity", {});
    s.start_size = data.GetFloat("StartSize", s.start_size);
    // Falls back to the start size just read, so a model with only StartSize keeps one size;
    // EndColor follows StartColor in the same way. The start values must be read first.
    s.end_size = data.GetFloat("EndSize", s.start_size);
    s.size_spread = data.GetFloat("SizeSpread", 0);
    s.spin = data.GetFloat("Spin", 0) * kDegrees;
    s.spin_spread = data.GetFloat("SpinSpread", 0) * kDegrees;
    s.start_color = ReadColor(data, "StartColor", Color::White());
    s.end_color = ReadColor(data, "EndColor", s.start_color);
    s.texture = data.Get("Texture");
    s.additive = data.Get("Blend") == "Add";
    return s;
}

ParticleSystem::ParticleSystem(ParticleSettings settings, const SpriteLibrary* sprites, std::uint64_t seed)
    : settings_(std::move(settings)), sprites_(sprites), random_(seed) {
    settings_.rate = std::clamp(settings_.rate, 0.0, ParticleSettings::kMaxRate);
}

void ParticleSystem::SetCircleEmitter(double radius) {
    settings_.emitter = ParticleSettings::Emitter::Circle;
    settings_.radius = radius;
}

void ParticleSystem::SetLineEmitter(Vector from, Vector to) {
    settings_.emitter = ParticleSettings::Emitter::Line;
    settings_.line_from = from;
    settings_.line_to = to;
}

void ParticleSystem::SetLineEmitter(double angle, double length) {
    Vector half = Vector::FromAngle(angle, length / 2);
    SetLineEmitter(-half, half);
}

void ParticleSystem::SetMaskEmitter(std::string picture, double scale) {
    settings_.emitter = ParticleSettings::Emitter::Mask;
    // The opaque points depend on the picture alone, so a change of scale keeps them; EmitPoint
    // applies the scale to each chosen point.
    if (picture != settings_.mask) {
        mask_ready_ = false;
        mask_points_.clear();
    }
    settings_.mask = std::move(picture);
    settings_.mask_scale = scale;
}

void ParticleSystem::OnMoveTo(Vector offset) {
    offset_ = offset;
}

void ParticleSystem::SetRate(double rate) {
    settings_.rate = std::clamp(rate, 0.0, ParticleSettings::kMaxRate);
}

void ParticleSystem::SetColors(Color start, Color end) {
    settings_.start_color = start;
    settings_.end_color = end;
}

// time_ advances only in steps that emit, so pausing emission or setting the rate to 0 does not
// use up the duration.
bool ParticleSystem::IsEmitting() const {
    return emitting_ && (!settings_.duration || time_ < *settings_.duration);
}

void ParticleSystem::Restart() {
    time_ = 0;
    // Without this, the fraction owed from the earlier run would bring the first new particle
    // forward.
    carry_ = 0;
    emitting_ = true;
}

double ParticleSystem::Spread(double amount) {
    // A zero spread takes no number from the generator, so making one non-zero shifts all the
    // random values drawn after it.
    if (amount == 0) return 0;
    return std::uniform_real_distribution<double>(-amount, amount)(random_);
}

void ParticleSystem::Step(double dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    for (Particle& particle : particles_) particle.age += dt;
    // Expired particles go before the births, so that their places count as free under
    // max_particles.
    std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.life; });
    if (!IsEmitting() || settings_.rate <= 0) return;

    // The part of this step during which the emitter runs, as ages at the step's end: [end_age, end_age + window].
    double window = settings_.duration ? std::min(dt, *settings_.duration - time_) : dt;
    // With dt 1 and 0.25 s of duration left, window is 0.25 and end_age 0.75: the emitter stopped
    // 0.75 s before the step's end, so each newborn is at least that old.
    double end_age = dt - window;
    time_ += dt;
    // At rate 100 and dt 0.025 with no carry, 2.5 are owed: 2 are born and 0.5 is carried. The
    // interval is 0.0125, giving ages 0.01875 and 0.00625.
    double owed = settings_.rate * window + carry_;
    auto count = static_cast<std::int64_t>(std::floor(owed));
    carry_ = owed - static_cast<double>(count);
    if (count <= 0) return;
    // Particles born longer ago than the longest life are dead by the step's end: skip them unborn.
    std::int64_t first = 0;
    // With life 1, no spread and rate 100, a 10 s step owes 1000 births but survivors is 101, so
    // the loop starts at 899. The extra one is a margin for rounding; Emit still rejects a newborn
    // that is too old.
    if (settings_.life) {
        double longest = *settings_.life + std::abs(settings_.life_spread);
        auto survivors = static_cast<std::int64_t>(std::ceil(longest * settings_.rate)) + 1;
        first = std::max<std::int64_t>(0, count - survivors);
    }
    double interval = window / static_cast<double>(count);
    for (std::int64_t k = first; k < count; ++k) {
        // At the limit the remaining, younger births are dropped for good: they are not added to
        // carry_.
        if (particles_.size() >= settings_.max_particles) break;
        // The oldest first, each one interval younger than the last, the youngest born just now.
        Emit(end_age + interval * static_cast<double>(count - 1 - k) + interval * carry_);
    }
}

void ParticleSystem::Emit(double age) {
    Particle particle;
    // The floor keeps life above zero even when the spread exceeds it, so Draw can divide by it.
    particle.life = settings_.life ? std::max(1e-6, *settings_.life + Spread(settings_.life_spread))
                                   : std::numeric_limits<double>::infinity();
    if (age >= particle.life) return;
    particle.age = age;
    // A relative system's particles are born at the carrier's offset and stay there in the world.
    particle.origin = EmitPoint() + (relative_ ? offset_ : Vector{});
    double angle = settings_.direction + Spread(settings_.spread);
    particle.velocity = Vector::FromAngle(angle, settings_.speed + Spread(settings_.speed_spread));
    // One change is applied to both sizes, so a large particle stays large as it ages. From 16 to
    // 4 with a change of -6 it runs from 10 to 0, the end being clamped.
    double size_change = Spread(settings_.size_spread);
    particle.start_size = std::max(0.0, settings_.start_size + size_change);
    particle.end_size = std::max(0.0, settings_.end_size + size_change);
    particle.angle = Spread(std::numbers::pi);
    particle.spin = settings_.spin + Spread(settings_.spin_spread);
    particle.start_color = settings_.start_color;
    particle.end_color = settings_.end_color;
    particles_.push_back(particle);
    ++emitted_;
}

Vector ParticleSystem::EmitPoint() {
    std::uniform_real_distribution<double> unit(0, 1);
    switch (settings_.emitter) {
        case ParticleSettings::Emitter::Circle: {
            // The square root spreads points evenly over the area: a quarter of the draws fall
            // within half the radius, which holds a quarter of the disc. Without it they would
            // crowd the centre.
            double distance = settings_.radius * std::sqrt(unit(random_));
            return Vector::FromAngle(unit(random_) * 2 * std::numbers::pi, distance);
        }
        case ParticleSettings::Emitter::Line:
            return settings_.line_from + (settings_.line_to - settings_.line_from) * unit(random_);
        case ParticleSettings::Emitter::Mask: {
            if (!mask_ready_) {
                // Set before the lookup, so a picture that is not found is looked up once, not at
                // every birth; its particles then start from the origin.
                mask_ready_ = true;
                const SpriteFrame* frame = sprites_ ? sprites_->Find(settings_.mask) : nullptr;
                if (frame) {
                    for (int y = 0; y < static_cast<int>(frame->rect.h); ++y)
                        for (int x = 0; x < static_cast<int>(frame->rect.w); ++x)
                            if (frame->IsOpaqueAt({x + 0.5, y + 0.5}))
                                mask_points_.push_back(Vector{static_cast<double>(x), static_cast<double>(y)} -
                                                       frame->hot_spot);
                }
            }
            if (mask_points_.empty()) return {};
            auto index = std::uniform_int_distribution<std::size_t>(0, mask_points_.size() - 1)(random_);
            // The random fraction spreads births over the whole pixel, so a scaled-up mask does
            // not show a grid of points.
            Vector pixel = mask_points_[index] + Vector{unit(random_), unit(random_)};
            return pixel * settings_.mask_scale;
        }
    }
    return {};
}

// Gravity is read from the current settings, so changing it moves live particles too. For a
// relative system, a particle born at offset 10 and drawn at offset 30 gets local position -20,
// which the carrier's 30 brings back to 10.
Vector ParticleSystem::PositionOf(const Particle& particle) const {
    double t = particle.age;
    Vector position = particle.origin + particle.velocity * t + settings_.gravity * (0.5 * t * t);
    return relative_ ? position - offset_ : position;
}

std::vector<Vector> ParticleSystem::GetPositions() const {
    std::vector<Vector> positions;
    positions.reserve(particles_.size());
    for (const Particle& particle : particles_) positions.push_back(PositionOf(particle));
    return positions;
}

void ParticleSystem::Draw(DrawContext& context) const {
    if (!context.renderer || particles_.empty() || context.alpha <= 0) return;
    const SpriteFrame* frame = sprites_ && !settings_.texture.empty() ? sprites_->Find(settings_.texture) : nullptr;
    QuadEffects effects{.grey = context.grey, .brightness = context.brightness, .additive = settings_.additive};
    for (const Particle& particle : particles_) {
        // Endless particles stay at t = 0, keeping their start size and colour, though they still
        // move and spin.
        double t = std::isinf(particle.life) ? 0 : particle.age / particle.life;
        double size = particle.start_size + (particle.end_size - particle.start_size) * t;
        if (size <= 0) continue;
        Color color = Mix(particle.start_color, particle.end_color, t);
        color.a *= context.alpha;
        if (color.a <= 0) continue;
        Vector centre = PositionOf(particle);
        double angle = particle.angle + particle.spin * particle.age;
        // Two perpendicular half-edges give the corners, listed in order around the square. The
        // transform is applied to each corner, so the carrier's rotation and scale shape the quad
        // as well.
        Vector half_x = Vector::FromAngle(angle, size / 2),
               half_y = Vector::FromAngle(angle + std::numbers::pi / 2, size / 2);
        const Vector corners[4] = {
            context.transform.Apply(centre - half_x - half_y), context.transform.Apply(centre + half_x - half_y),
            context.transform.Apply(centre + half_x + half_y), context.transform.Apply(centre - half_x + half_y)};
        const Color colors[4] = {color, color, color, color};
        if (frame)
            context.renderer->DrawQuad(*frame, Rect{0, 0, frame->rect.w, frame->rect.h}, corners, colors, effects);
        else
            context.renderer->FillQuad(corners, colors, effects);
    }
}

}  // namespace zun
