/*
 * Picks one random colour per path and returns a closure that redraws the path's segments as five
 * parallel one-unit lines. The points and the colour are held in the closure by value, so repeated
 * calls keep the same colour.
 */
#include "game/common/PathRender.h"

#include "zun/core/Random.h"
#include "zun/math/Color.h"
#include "zun/render/Renderer.h"
#include "zun/scene/Application.h"
#include "zun/scene/Object.h"

namespace game {

namespace {
constexpr double kLineWidth = 1;
}  // namespace

PathRender CreatePathRender(const std::vector<zun::Vector>& points) {
    zun::Random& random = zun::GetApplication().GetRandom();
    auto channel = [&] { return static_cast<double>(random.Int(0, 255)) / 255; };
    double r = channel();
    double g = channel();
    double b = channel();
    zun::Color colour{1, r, g, b};
    return [points, colour](const zun::Object& unit, zun::Renderer& renderer) {
        if (points.size() < 2) return;
        double s = unit.GetGlobalScale().x;
        // Solves global = local * s + offset for the unit itself. With local (10, 0), global (120,
        // 50) and s = 2 the offset is (100, 50), and the path point (10, 0) lands on the unit.
        zun::Vector offset = unit.GetGlobalPosition() - unit.GetPosition() * s;
        struct Stripe {
            double shift;
            zun::Color colour;
        };
        const Stripe stripes[] = {
            {-2, zun::Color{1, 0, 0, 0}}, {-1, colour}, {0, colour}, {1, colour}, {2, zun::Color::White()}};
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            zun::Vector from = points[i] * s + offset;
            zun::Vector to = points[i + 1] * s + offset;
            for (const Stripe& stripe : stripes) {
                zun::Vector shift{stripe.shift, stripe.shift};
                renderer.DrawLine(from + shift, to + shift, kLineWidth, stripe.colour);
            }
        }
    };
}

}  // namespace game
