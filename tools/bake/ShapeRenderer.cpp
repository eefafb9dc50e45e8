/*
 * Marches parallel rays through a distance field and stores what they hit as a picture with alpha.
 * RenderShape turns the view, the sun and the pixel axes into shape space once, so the shape
 * itself is never rotated, and projects the bounds to size the picture. Rows then run in parallel:
 * Marcher finds the hit, takes its surface from the palette or from the island's noise-made cover,
 * and lights it. The rim goes on last, because it reads the finished alpha. The rows share one
 * Marcher, so its methods must stay free of changing state.
 */
#include "bake/ShapeRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "bake/Noise.h"

namespace bake {

namespace {

// These constants are initialised in the order written and later ones use earlier ones, so keep
// the order.
const float kRootHalf = std::numbers::sqrt2_v<float> / 2;
const glm::vec3 kScreenRight(-kRootHalf, kRootHalf, 0);  // world direction drawn towards +x
const glm::vec3 kTowardsViewer(kRootHalf, kRootHalf, 0);
// Right, down and the view direction have unit length and stand at right angles: 0.36 + 0.64 = 1
// and 0.6 * 0.8 - 0.8 * 0.6 = 0. RenderShape relies on this to undo ScreenOffset by a plain
// division.
const glm::vec3 kScreenDown = 0.6f * kTowardsViewer - glm::vec3(0, 0, 0.8f);
const glm::vec3 kView = -(0.8f * kTowardsViewer + glm::vec3(0, 0, 0.6f));  // along the rays
const glm::vec3 kSun = glm::normalize(glm::vec3(0.52f, 0.12f, 0.84f));     // towards the sun, world

const glm::vec3 kSunColour(2.05f, 1.86f, 1.62f);
const glm::vec3 kSkyColour(0.36f, 0.46f, 0.62f);
const glm::vec3 kBounceColour(0.16f, 0.17f, 0.13f);

// Albedo scales the incoming light, while emission is added after lighting and so shows in shadow
// too.
struct Surface {
    glm::vec3 albedo;
    float specular;
    float shininess;
    glm::vec3 emission{0.0f};
};

// Island leaves the switch and gets plain grey, which Shade falls back on when the shape has no
// island node.
Surface PaletteSurface(Material material) {
    switch (material) {
        case Material::Hull:
            return {LinearColour(0xE8ECF0), 0.35f, 48};
        case Material::Steel:
            return {LinearColour(0x8896A8), 0.5f, 64};
        case Material::Dark:
            return {LinearColour(0x39424F), 0.25f, 32};
        case Material::Blue:
            return {LinearColour(0x2F7FD8), 0.45f, 56};
        case Material::Orange:
            return {LinearColour(0xF5A623), 0.35f, 40};
        case Material::Glow:
            return {LinearColour(0x5FE8FF) * 0.3f, 0.2f, 32, LinearColour(0x5FE8FF) * 1.1f};
        case Material::RedLiquid:
            return {LinearColour(0xF0443C), 0.7f, 80, LinearColour(0xF0443C) * 0.22f};
        case Material::GreenLiquid:
            return {LinearColour(0x3FD160), 0.7f, 80, LinearColour(0x3FD160) * 0.22f};
        case Material::BlueLiquid:
            return {LinearColour(0x2F8DF5), 0.7f, 80, LinearColour(0x2F8DF5) * 0.22f};
        case Material::Grass:
            return {LinearColour(0x6FB848), 0.05f, 8};
        case Material::Rock:
            return {LinearColour(0x95745A), 0.05f, 8};
        case Material::Leaf:
            return {LinearColour(0x2E7D4A), 0.1f, 16};
        case Material::Glass:
            return {LinearColour(0x6CC6F2), 0.9f, 90, LinearColour(0x6CC6F2) * 0.08f};
        case Material::Wood:
            return {LinearColour(0x8A5A3A), 0.08f, 12};
        case Material::Lilac:
            return {LinearColour(0xB07FE0), 0.12f, 16};
        case Material::Snow:
            return {LinearColour(0xF2F7FC), 0.15f, 20};
        case Material::Rust:
            return {LinearColour(0xB0542C), 0.2f, 24};
        case Material::Bone:
            return {LinearColour(0xE9DFC6), 0.25f, 32};
        case Material::Murk:
            return {LinearColour(0x4A5A3E), 0.8f, 90, LinearColour(0x4A5A3E) * 0.05f};
        case Material::Violet:
            return {LinearColour(0x9B5CF0), 0.6f, 72, LinearColour(0x9B5CF0) * 0.25f};
        case Material::Island:
            break;
    }
    return {glm::vec3(0.5f), 0, 1};
}

// The clamp lets callers pass weights that stray outside 0 to 1, such as patch * 1.3f - 0.2f,
// which is negative for a patch below about 0.15.
glm::vec3 Mix(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// The top's cover, by kind, at a point of the top; returns a linear colour.
glm::vec3 IslandTopColour(glm::vec3 p, const ShapeNode& island) {
    // The noise fields add different numbers to the seed so that their patterns do not line up.
    // Changing one of these numbers redraws existing islands.
    std::uint32_t seed = island.seed;
    // Sampled without z, so the large patches run straight down over the rim instead of changing
    // with height.
    float patch = Fbm2({p.x * 0.22f, p.y * 0.22f}, seed + 11, 3);
    float speckle = Noise3(p * 5.0f, seed + 13);
    glm::vec3 turf = Mix(LinearColour(0x5BA843), LinearColour(0x8CC84F), patch * 1.3f - 0.2f + 0.25f * speckle);
    // Clumps a cell or so across and fine tufts, so that the turf reads as grass at any zoom rather than paint.
    float clumps = Fbm2({p.x * 1.1f, p.y * 1.1f}, seed + 61, 2);
    float tufts = Noise3({p.x * 6.5f, p.y * 6.5f, 0.5f}, seed + 67);
    turf *= (0.8f + 0.34f * clumps) * (0.9f + 0.16f * tufts);
    switch (island.top) {
        case IslandTop::Grass:
            return turf;
        case IslandTop::Lush: {
            // Deep green meadow, sprinkled with pale flowers.
            glm::vec3 deep = Mix(LinearColour(0x3A8F3A), LinearColour(0x62B447), patch * 1.4f - 0.2f + 0.2f * speckle);
            // Flowers grow in drifts, not strewn evenly, so that at a distance they read as meadow, not as specks.
            float drift = SmoothStep(0.58f, 0.72f, Fbm2({p.x * 0.2f, p.y * 0.2f}, seed + 71, 2));
            // A flower needs both a peak of this noise and a drift around it. Its colour comes
            // from a slower noise, so that neighbouring flowers tend to match.
            float bloom = SmoothStep(0.76f, 0.84f, Noise3(p * 3.2f, seed + 23)) * drift;
            glm::vec3 flower = Noise3(p * 1.3f, seed + 29) > 0.5f ? LinearColour(0xFFF2B0) : LinearColour(0xF2B8E0);
            return Mix(deep, flower, bloom * 0.9f);
        }
        case IslandTop::Semi: {
            // Patches of grass on bare, sandy earth.
            float cover = SmoothStep(0.46f, 0.54f, Fbm2({p.x * 0.16f, p.y * 0.16f}, seed + 31, 4));
            glm::vec3 earth = Mix(LinearColour(0xA8865A), LinearColour(0xC9AB7A), patch + 0.3f * speckle - 0.15f);
            return Mix(earth, turf, cover);
        }
        case IslandTop::Dry: {
            // Straw-coloured grass, cracked.
            glm::vec3 straw =
                Mix(LinearColour(0xB89A4E), LinearColour(0xD9C27A), patch * 1.3f - 0.2f + 0.25f * speckle);
            // Cracks follow the lines where the noise passes through 0.5: full strength on the
            // line, none once the noise is 0.035 away from it.
            float crack =
                1 - SmoothStep(0.0f, 0.035f, std::abs(Noise3({p.x * 0.9f, p.y * 0.9f, 0.5f}, seed + 37) - 0.5f));
            return Mix(straw, LinearColour(0x7A5F3A), crack * 0.8f);
        }
        case IslandTop::Sand: {
            // The noise in the phase bends the ripples, which would otherwise be straight parallel
            // bands.
            float ripple =
                0.5f + 0.5f * std::sin(p.x * 2.6f + p.y * 1.1f + 6 * Fbm2({p.x * 0.2f, p.y * 0.2f}, seed, 2));
            return Mix(LinearColour(0xDCC28A), LinearColour(0xF3E3B3), 0.55f * patch + 0.3f * ripple + 0.15f * speckle);
        }
        case IslandTop::Snow: {
            glm::vec3 snow = Mix(LinearColour(0xCFDFEE), LinearColour(0xF6FAFF), patch * 1.2f + 0.2f * speckle - 0.1f);
            float ice = SmoothStep(0.62f, 0.68f, Fbm2({p.x * 0.13f, p.y * 0.13f}, seed + 41, 3));
            return Mix(snow, LinearColour(0x9FD4F0), ice * 0.8f);
        }
        case IslandTop::Moss: {
            // Flagstones two cells wide, moss growing in the joints.
            glm::vec2 tile(p.x * 0.5f + 0.3f * Noise3(p * 0.8f, seed + 43),
                           p.y * 0.5f + 0.3f * Noise3(p * 0.8f, seed + 47));
            glm::vec2 cell(std::floor(tile.x), std::floor(tile.y));
            glm::vec2 inside = tile - cell;
            // Distance to the nearest side in flagstones, 0 on the joint and 0.5 in the middle.
            // Moss is full up to 0.06, about 0.12 cells, and gone by 0.11 unless a high patch
            // value spreads it over the stone.
            float joint = std::min(std::min(inside.x, 1 - inside.x), std::min(inside.y, 1 - inside.y));
            // Looked up by whole cell numbers, so that a flagstone has one tint throughout.
            float tint = Lattice(static_cast<int>(cell.x), static_cast<int>(cell.y), 0, seed + 53);
            glm::vec3 stone = Mix(LinearColour(0x9C968A), LinearColour(0xC7C0B0), 0.6f * tint + 0.3f * speckle);
            float moss = std::max(1 - SmoothStep(0.06f, 0.11f, joint), SmoothStep(0.68f, 0.74f, patch));
            return Mix(stone, turf, moss);
        }
        case IslandTop::Lawn: {
            // A mown lawn: light and dark stripes two cells wide along j.
            float stripe = SmoothStep(0.45f, 0.55f, std::abs(std::fmod(std::abs(p.x) * 0.25f, 1.0f) - 0.5f) * 2);
            // The stripes repeat every 4 cells: x = 0 gives 1 (light), x = 2 gives 0 (dark), and
            // the edges fall at x = 1 and 3. The inner abs is there because fmod keeps the sign of
            // its input.
            glm::vec3 light = LinearColour(0x8CCB52), dark = LinearColour(0x5DA642);
            return Mix(dark, light, 0.75f * stripe + 0.25f * patch + 0.1f * speckle - 0.05f);
        }
    }
    return turf;
}

// The cover on the top and over the rounded rim, layered rock below.
Surface IslandSurface(glm::vec3 p, glm::vec3 normal, const ShapeNode& island) {
    std::uint32_t seed = island.seed;
    float lip = -0.42f + 0.14f * Noise3(p * 2.1f, seed + 3);
    // Cover lies where the surface faces up or where the point is above the wavy lip. The limit at
    // z = -0.7 keeps ledges further down the cliff bare.
    float grass = std::max(SmoothStep(0.55f, 0.8f, normal.z) * (p.z > -0.7f ? 1.0f : 0.0f),
                           SmoothStep(lip - 0.05f, lip + 0.05f, p.z));
    // The sine gives a band about every 1.5 units of height (2 * pi / 4.2), and the noise in its
    // phase bends the bands.
    float layers = 0.5f + 0.5f * std::sin(p.z * 4.2f + 5.0f * Fbm3(p * 0.35f, seed + 17, 2));
    float grain = Noise3(p * 3.0f, seed + 19);
    std::uint32_t low = 0x7A5B46, high = 0xB08D68;
    // The comma puts both assignments under the if, so low and high change as a pair.
    if (island.top == IslandTop::Snow) low = 0x6E7A8C, high = 0xA9B4C2;
    if (island.top == IslandTop::Sand) low = 0xA07A52, high = 0xD2B084;
    if (island.top == IslandTop::Dry) low = 0x8A5A3E, high = 0xBE8A5E;
    glm::vec3 stone = Mix(LinearColour(low), LinearColour(high), 0.65f * layers + 0.35f * grain);
    bool snow = island.top == IslandTop::Snow;
    // Where the cover turns down over the rim it darkens, so that the shore reads as a thick, rounded lip.
    glm::vec3 cover = IslandTopColour(p, island) * (0.7f + 0.3f * SmoothStep(0.2f, 0.9f, normal.z));
    // Darker seams between the rock's layers, and under the lip the shade of the overhang.
    float seam = 1 - SmoothStep(0.0f, 0.12f, std::abs(layers - 0.5f));
    // Right under the lip the rock keeps 0.75 of its brightness and regains the rest over the next
    // 0.8 units down.
    stone *= (1 - 0.25f * seam) * (0.75f + 0.25f * SmoothStep(0.0f, 0.8f, lip - p.z));
    return {Mix(stone, cover, grass), snow ? 0.2f : 0.04f, snow ? 24.0f : 8.0f};
}

// Refers to the caller's shape and its island node, so it must not outlive them. RenderShape fills
// the first members by position, so their order matters. Both directions have unit length, which
// makes a ray's t a distance in shape units.
struct Marcher {
    const Shape& shape;
    glm::vec3 sun;   // shape space
    glm::vec3 view;  // shape space
    const ShapeNode* island = nullptr;

    float Distance(glm::vec3 p) const { return shape.Evaluate(p).distance; }

    // Gets the gradient from four distances at the corners of a tetrahedron, where central
    // differences would take six. The four directions sum to zero, so the distance at p itself
    // cancels out.
    glm::vec3 Normal(glm::vec3 p) const {
        const float h = 0.002f;
        const glm::vec3 k1(1, -1, -1), k2(-1, -1, 1), k3(-1, 1, -1), k4(1, 1, 1);
        return glm::normalize(k1 * Distance(p + k1 * h) + k2 * Distance(p + k2 * h) + k3 * Distance(p + k3 * h) +
                              k4 * Distance(p + k4 * h));
    }

    // Entry and exit of a ray through the shape's bounds, or false.
    bool Clip(glm::vec3 origin, glm::vec3 direction, float& near, float& far) const {
        // Intersects the ray with three pairs of planes: near is the last entry, far the first
        // exit, and near > far means a miss. near is negative when the origin is already inside.
        // After false, neither value may be used.
        const Bounds& bounds = shape.GetBounds();
        near = -1e9f, far = 1e9f;
        for (int axis = 0; axis < 3; ++axis) {
            // The padding keeps a surface that lies exactly on the bounds from being cut off.
            float low = bounds.low[axis] - 0.02f, high = bounds.high[axis] + 0.02f;
            // A ray parallel to these planes never crosses them, so it is tested for lying between
            // them instead of dividing by almost zero.
            if (std::abs(direction[axis]) < 1e-7f) {
                if (origin[axis] < low || origin[axis] > high) return false;
                continue;
            }
            float a = (low - origin[axis]) / direction[axis], b = (high - origin[axis]) / direction[axis];
            near = std::max(near, std::min(a, b));
            far = std::min(far, std::max(a, b));
        }
        return near <= far;
    }

    // Advances by 0.9 of the distance to the shape, for example 0.45 at a distance of 0.5, until
    // it is within 0.0015. The factor leaves room for distances that come out slightly too large.
    // A grazing ray can use up its 256 steps and then counts as a miss.
    std::optional<float> Hit(glm::vec3 origin, glm::vec3 direction) const {
        float near = 0, far = 0;
        if (!Clip(origin, direction, near, far)) return std::nullopt;
        float t = near;
        for (int step = 0; step < 256 && t <= far; ++step) {
            float d = Distance(origin + direction * t);
            if (d < 0.0015f) return t;
            t += std::max(d * 0.9f, 0.0008f);
        }
        return std::nullopt;
    }

    // Returns 1 for full sun and 0 for full shadow. The narrowest clearance relative to the
    // distance travelled sets the penumbra: passing 0.1 from the shape at t = 1.8 gives 9 * 0.1 /
    // 1.8 = 0.5, while a clearance of t / 9 or more leaves the light whole.
    float SoftShadow(glm::vec3 p) const {
        float near = 0, far = 0;
        if (!Clip(p, sun, near, far)) return 1;
        float light = 1, t = 0.03f;
        for (int step = 0; step < 64 && t < far; ++step) {
            float d = Distance(p + sun * t);
            light = std::min(light, 9 * d / t);
            if (light < 0.002f) return 0;
            // The lower limit carries the ray away from the surface it left, and the upper one
            // keeps it from striding past a narrow penumbra. Together the 64 steps reach at most
            // about 22.4 units.
            t += std::clamp(d, 0.015f, 0.35f);
        }
        light = std::clamp(light, 0.0f, 1.0f);
        return light * light * (3 - 2 * light);
    }

    // Probes five points 0.12 to 0.48 along the normal. Over open, flat ground the distance at
    // each equals h and nothing is added; nearby geometry makes it smaller, and the shortfall
    // darkens, with nearer probes weighing more.
    float Occlusion(glm::vec3 p, glm::vec3 normal) const {
        float occluded = 0, weight = 1;
        for (int i = 1; i <= 5; ++i) {
            float h = 0.03f + 0.09f * static_cast<float>(i);
            occluded += (h - Distance(p + normal * h)) * weight;
            weight *= 0.75f;
        }
        return std::clamp(1 - 1.6f * occluded, 0.0f, 1.0f);
    }

    // Colour (tone-mapped, linear) and coverage of the surface at p.
    glm::vec4 Shade(glm::vec3 p) const {
        glm::vec3 normal = Normal(p);
        Material material = shape.Evaluate(p).material;
        Surface surface =
            material == Material::Island && island ? IslandSurface(p, normal, *island) : PaletteSurface(material);
        // The shadow ray starts just off the surface, or the point would tend to shade itself.
        float shadow = SoftShadow(p + normal * 0.004f);
        float occlusion = Occlusion(p, normal);
        float lambert = std::max(0.0f, glm::dot(normal, sun));
        // Sky and bounce light trade places with the slope: facing up gives 1 and 0, a wall 0.6
        // and 0.5, facing down 0.2 and 1, before occlusion. The cast shadow dims the sun's share
        // alone.
        glm::vec3 light = kSunColour * lambert * shadow + kSkyColour * (0.6f + 0.4f * normal.z) * occlusion +
                          kBounceColour * (0.5f - 0.5f * normal.z) * occlusion;
        // view points away from the viewer, so subtracting it adds the direction towards the
        // viewer.
        glm::vec3 half = glm::normalize(sun - view);
        // The last factor makes tight highlights brighter: a third at shininess 8, 1 at 40 and 2
        // at 88.
        float highlight = surface.specular * std::pow(std::max(0.0f, glm::dot(normal, half)), surface.shininess) *
                          shadow * (surface.shininess + 8) / 48;
        glm::vec3 colour = surface.albedo * light + kSunColour * highlight * 0.5f + surface.emission;
        // A soft shoulder keeps lit white from clipping flat.
        colour = glm::vec3(1.0f) - glm::exp(-colour * 1.08f);
        float alpha = 1;
        if (island && material == Material::Island) {
            // Depth below z = 0 as a share of island->c. The underside fades into sky colour and
            // thins out: at 0.8 alpha is about 0.53, and from 1.05 on it stays at 0.05. The haze
            // is mixed in after the tone curve, which would otherwise shift its colour.
            float depth = std::clamp(-p.z / island->c, 0.0f, 1.2f);
            float haze = SmoothStep(0.3f, 1.0f, depth);
            colour = Mix(colour, LinearColour(0x9CC9EC), haze * 0.75f);
            alpha = 1 - SmoothStep(0.55f, 1.05f, depth) * 0.95f;
        }
        // Premultiplied, so that averaging with missed samples, which add zeros, lowers the
        // coverage without darkening the colour.
        return {colour * alpha, alpha};
    }
};

float FacingAngle(int direction) {
    // Per quarter turn the grid's cell edges give 0, atan(1/3), 45 and atan(3) degrees on the ground.
    static const float quarter[4] = {0.0f, std::atan(1.0f / 3), std::numbers::pi_v<float> / 4, std::atan(3.0f)};
    // direction must not be negative, as it would index before the table. 16 wraps round to 0, and
    // 5 gives 90 degrees plus atan(1/3).
    return quarter[direction % 4] + std::numbers::pi_v<float> / 2 * static_cast<float>((direction / 4) % 4);
}

// The rim that keeps a small sprite apart from the ground it stands on: every pixel within `width` of the silhouette
// is laid over a dark edge colour, with a soft outer edge.
void AddOutline(Image& image, float width, ThreadPool& pool) {
    // Stored 8-bit values, blended directly with the finished pixels and not converted to linear
    // light.
    const glm::vec3 edge(0x16, 0x1C, 0x26);
    const float kEdgeAlpha = 0.9f;
    const int reach = static_cast<int>(std::ceil(width));
    // Rows are changed in parallel, so neighbours' alpha is read from an untouched copy; otherwise
    // the rim would grow from pixels that are already rimmed.
    const Image source = image;
    pool.ParallelFor(image.height, [&](int y) {
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t* pixel = image.At(x, y);
            float alpha = pixel[3] / 255.0f;
            if (alpha >= 1) continue;
            float rim = 0;
            for (int dy = -reach; dy <= reach; ++dy) {
                int sy = y + dy;
                if (sy < 0 || sy >= image.height) continue;
                for (int dx = -reach; dx <= reach; ++dx) {
                    int sx = x + dx;
                    if (sx < 0 || sx >= image.width) continue;
                    // With a width of 2, a neighbour up to 1.5 pixels away counts in full, one at
                    // 2 counts half and one at 2.5 no longer counts.
                    float near =
                        std::clamp(width + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
                    rim = std::max(rim, near * source.At(sx, sy)[3] / 255.0f);
                }
            }
            // The rim lies under the picture and fills just what the pixel leaves open: at alpha
            // 0.5 and full rim it adds 0.45, for a total of 0.95.
            float under = rim * kEdgeAlpha * (1 - alpha);
            float total = alpha + under;
            if (total <= 0) continue;
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<std::uint8_t>(std::lround((pixel[c] * alpha + edge[c] * under) / total));
            pixel[3] = static_cast<std::uint8_t>(std::lround(total * 255));
        }
    });
}

}  // namespace

// The columns are the images of the shape's x, y and z axes. They are orthonormal, so RenderShape
// can use the transpose as the inverse. Direction 2, at 45 degrees, faces exactly along world +y.
glm::mat3 DirectionRotation(int direction) {
    float angle = FacingAngle(direction);
    glm::vec3 forward = std::cos(angle) * kScreenRight + std::sin(angle) * kTowardsViewer;
    glm::vec3 left = glm::cross(glm::vec3(0, 0, 1), forward);
    return glm::mat3(forward, left, glm::vec3(0, 0, 1));
}

// The tilted camera shortens ground distances towards the viewer to 0.6. Direction 2 therefore
// appears at atan(0.6), about 31 degrees, not 45.
double DirectionScreenAngle(int direction) {
    double angle = FacingAngle(direction);
    double screen = std::atan2(0.6 * std::sin(angle), std::cos(angle));
    return screen < 0 ? screen + 2 * std::numbers::pi : screen;
}

// The part along the view direction is dropped, since a parallel projection does not change with
// depth.
glm::vec2 ScreenOffset(const ShapeView& view, glm::vec3 point) {
    glm::vec3 world = view.rotation * (point - view.pivot);
    float k = kPixelsPerCell * view.scale;
    return {k * glm::dot(world, kScreenRight), k * glm::dot(world, kScreenDown)};
}

RenderedShape RenderShape(const Shape& shape, const ShapeView& view, ThreadPool& pool) {
    glm::mat3 to_shape = glm::transpose(view.rotation);
    Marcher marcher{shape, to_shape * kSun, to_shape * kView};
    for (const ShapeNode& node : shape.nodes) {
        // Points into shape.nodes; with several islands the last one supplies the cover and the
        // fade.
        if (node.kind == ShapeNode::Kind::Island) marcher.island = &node;
    }

    // The frame sets the size of the picture and nothing else: rays are still clipped to the
    // shape's own bounds, and parts of the shape outside the frame may be cut off.
    const Bounds& bounds = view.frame ? *view.frame : shape.GetBounds();
    glm::vec2 low(1e9f), high(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 p((corner & 1) ? bounds.high.x : bounds.low.x, (corner & 2) ? bounds.high.y : bounds.low.y,
                    (corner & 4) ? bounds.high.z : bounds.low.z);
        glm::vec2 screen = ScreenOffset(view, p);
        low = glm::min(low, screen);
        high = glm::max(high, screen);
    }
    const int margin = 2 + static_cast<int>(std::ceil(view.outline));
    int x0 = static_cast<int>(std::floor(low.x)) - margin, y0 = static_cast<int>(std::floor(low.y)) - margin;
    int x1 = static_cast<int>(std::ceil(high.x)) + margin, y1 = static_cast<int>(std::ceil(high.y)) + margin;
    // The pivot projects to (0, 0), so its pixel is the negated corner: a leftmost point at -31.4
    // without outline gives x0 = -32 - 2 = -34 and a hot spot of 34.
    RenderedShape result{Image(x1 - x0, y1 - y0), {-x0, -y0}};

    float k = kPixelsPerCell * view.scale;
    glm::vec3 right = to_shape * kScreenRight / k, down = to_shape * kScreenDown / k;
    glm::vec3 rays = to_shape * kView;
    const float extent = glm::length(bounds.high - bounds.low) + 1;
    // No two samples share a column or a row, so nearly upright and nearly level edges still get
    // four steps of coverage.
    const glm::vec2 samples[4] = {{0.375f, 0.125f}, {0.875f, 0.375f}, {0.125f, 0.625f}, {0.625f, 0.875f}};
    pool.ParallelFor(result.image.height, [&](int y) {
        for (int x = 0; x < result.image.width; ++x) {
            glm::vec4 sum(0.0f);
            for (glm::vec2 offset : samples) {
                glm::vec2 screen(static_cast<float>(x0 + x) + offset.x, static_cast<float>(y0 + y) + offset.y);
                glm::vec3 on_plane = view.pivot + right * screen.x + down * screen.y;
                // Set back along the ray to start in front of the shape. Hit moves on to the entry
                // into the bounds, so the exact setback does not change the picture.
                glm::vec3 origin = on_plane - rays * extent * 2.0f;
                if (auto t = marcher.Hit(origin, rays)) sum += marcher.Shade(origin + rays * *t);
            }
            StoreLinear(result.image.At(x, y), sum / 4.0f);
        }
    });
    if (view.outline > 0) AddOutline(result.image, view.outline, pool);
    return result;
}

}  // namespace bake
