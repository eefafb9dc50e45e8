#pragma once
// Smooth value noise and its fractal sums, the raw material of islands, clouds, smoke and explosions. Pure functions of
// position and seed, so a bake gives the same pixels on every machine and thread.

#include <cmath>
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace bake {

inline float HashToUnit(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x) / 4294967295.0f;
}

inline float Lattice(int x, int y, int z, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343U ^ static_cast<std::uint32_t>(y) * 0xd8163841U ^
                      static_cast<std::uint32_t>(z) * 0xcb1ab31fU ^ seed * 0x9e3779b9U;
    return HashToUnit(h);
}

inline float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// Value noise in [0, 1].
inline float Noise3(glm::vec3 p, std::uint32_t seed) {
    float fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
    int x = static_cast<int>(fx), y = static_cast<int>(fy), z = static_cast<int>(fz);
    float u = Fade(p.x - fx), v = Fade(p.y - fy), w = Fade(p.z - fz);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float c00 = lerp(Lattice(x, y, z, seed), Lattice(x + 1, y, z, seed), u);
    float c10 = lerp(Lattice(x, y + 1, z, seed), Lattice(x + 1, y + 1, z, seed), u);
    float c01 = lerp(Lattice(x, y, z + 1, seed), Lattice(x + 1, y, z + 1, seed), u);
    float c11 = lerp(Lattice(x, y + 1, z + 1, seed), Lattice(x + 1, y + 1, z + 1, seed), u);
    return lerp(lerp(c00, c10, v), lerp(c01, c11, v), w);
}

// Fractal sum of octaves, each twice the frequency and half the weight; in [0, 1].
inline float Fbm3(glm::vec3 p, std::uint32_t seed, int octaves) {
    float sum = 0, weight = 0.5f, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += Noise3(p, seed + static_cast<std::uint32_t>(i) * 101U) * weight;
        total += weight;
        p = p * 2.03f + glm::vec3(17.1f, 5.3f, 9.7f);
        weight *= 0.5f;
    }
    return sum / total;
}

inline float Fbm2(glm::vec2 p, std::uint32_t seed, int octaves) {
    return Fbm3({p.x, p.y, 0.5f}, seed, octaves);
}

inline float SmoothStep(float edge0, float edge1, float x) {
    float t = std::fmin(std::fmax((x - edge0) / (edge1 - edge0), 0.0f), 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace bake
