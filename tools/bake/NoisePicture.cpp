/*
 * Bakes pictures from short text recipes, computing each pixel from its position, the seed and,
 * for animations, the time. BakeNoisePicture reads the recipe, creates the pictures and picks the
 * painter for its kind. Still kinds share out their rows on the thread pool, while explosion and
 * smoke share out whole frames. The painters mix colours in linear light and pass them to
 * StoreLinear premultiplied, so a colour must be multiplied by the same alpha that goes into w.
 */
#include "bake/NoisePicture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include <fmt/core.h>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "bake/Noise.h"

namespace bake {

namespace {

// The defaults stand for statements the recipe leaves out. Only kind has no usable default: left
// empty, it is refused at the end of BakeNoisePicture.
struct Recipe {
    std::string kind;
    int width = 256;
    int height = 256;
    int frames = 1;
    std::uint32_t seed = 1;
    // An explosion's ember, flame and core colours, from cool to hot: a fire by default.
    std::uint32_t colours[3] = {0xC8401C, 0xF5A623, 0xFFF6D0};
};

// Statements may come in any order, and a repeated one replaces the earlier value. Errors carry
// the recipe's path.
Recipe ReadRecipe(const std::string& text, const std::string& path) {
    Recipe recipe;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        // Stays true only if all values of the statement could be read. Colours are read as hex,
        // and since the stream lives for one line, that does not affect a seed on the next.
        bool read = true;
        if (word == "kind")
            read = static_cast<bool>(words >> recipe.kind);
        else if (word == "size")
            read = static_cast<bool>(words >> recipe.width >> recipe.height);
        else if (word == "frames")
            read = static_cast<bool>(words >> recipe.frames);
        else if (word == "seed")
            read = static_cast<bool>(words >> recipe.seed);
        else if (word == "colours")
            read = static_cast<bool>(words >> std::hex >> recipe.colours[0] >> recipe.colours[1] >> recipe.colours[2]);
        else
            throw std::runtime_error(path + ": unknown statement '" + word + "'");
        if (!read) throw std::runtime_error(path + ": cannot read '" + line + "'");
    }
    if (recipe.width < 1 || recipe.height < 1 || recipe.width > 2040 || recipe.height > 2040 || recipe.frames < 1)
        throw std::runtime_error(path + ": size or frames out of range");
    return recipe;
}

glm::vec3 Mix(glm::vec3 a, glm::vec3 b, float t) {
    // t is limited to 0..1 because callers pass values outside it, as Smoke does for its shading.
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

// A gradient from the deep blue overhead to the pale horizon, with soft stretched clouds drifting through it.
void Sky(Image& image, std::uint32_t seed, ThreadPool& pool) {
    glm::vec3 top = LinearColour(0x3C8FE0), bottom = LinearColour(0xB5E0FA);
    // A row writes only its own pixels and otherwise just reads, so the rows need no lock. The
    // lambda refers to local variables, so ParallelFor must not return before the last row is
    // done.
    pool.ParallelFor(image.height, [&](int y) {
        float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(image.height);
        for (int x = 0; x < image.width; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(image.width);
            // The power holds the blue longer: halfway down, 0.5 becomes about 0.41.
            glm::vec3 colour = Mix(top, bottom, std::pow(v, 1.3f));
            // The width spans 5 noise cells and the height 9, so on a square picture the clouds
            // come out wider than tall.
            glm::vec2 p(u * 5.0f, v * 9.0f);
            // A second, coarser noise shifts the x position by up to 1.7 cells, which bends the
            // clouds and hides the regular lattice.
            float density = Fbm2({p.x + 1.7f * Fbm2(p * 0.5f, seed + 5, 2), p.y}, seed, 5);
            // band swings between 0.1 and 1 down the picture, so density is scaled by 0.785 to 1.1
            // and the clouds gather in loose layers.
            float band = 0.55f + 0.45f * std::sin(v * 7.0f + 1.3f);
            float cloud = SmoothStep(0.48f, 0.72f, density * (0.75f + 0.35f * band));
            float shade = Fbm2(p * 1.7f + glm::vec2(0.0f, 0.35f), seed + 9, 3);
            glm::vec3 white = Mix(LinearColour(0xFFFFFF), LinearColour(0xCFDDEE), shade * 0.8f);
            colour = Mix(colour, white, cloud * 0.92f);
            StoreLinear(image.At(x, y), glm::vec4(colour, 1.0f));
        }
    });
}

// A loose heap of soft round puffs, flatter underneath, eaten at the edges by noise.
void Cloud(Image& image, std::uint32_t seed, ThreadPool& pool) {
    struct Puff {
        glm::vec2 centre;
        float radius;
    };
    std::vector<Puff> puffs;
    for (int i = 0; i < 9; ++i) {
        float t = (static_cast<float>(i) + 0.5f) / 9.0f;
        // With nine puffs and a step of 31, neighbouring seeds hash different numbers: seed 1 uses
        // 31 to 39, seed 2 uses 62 to 70.
        float wobble = HashToUnit(seed * 31U + static_cast<std::uint32_t>(i));
        // The sine makes the middle puffs the largest: without wobble, about 0.18 at the ends and
        // 0.28 in the centre. The larger ones are also set higher, which arches the top of the
        // heap.
        float radius = 0.16f + 0.12f * std::sin(t * std::numbers::pi_v<float>) + 0.05f * wobble;
        puffs.push_back({{0.12f + 0.76f * t, 0.62f - 0.4f * radius - 0.06f * wobble}, radius});
    }
    float aspect = static_cast<float>(image.width) / static_cast<float>(image.height);
    pool.ParallelFor(image.height, [&](int y) {
        for (int x = 0; x < image.width; ++x) {
            glm::vec2 p((static_cast<float>(x) + 0.5f) / static_cast<float>(image.width),
                        (static_cast<float>(y) + 0.5f) / static_cast<float>(image.height));
            float field = 0;
            for (const Puff& puff : puffs) {
                // Multiplying x by the aspect measures both axes in picture heights, so the puffs
                // stay round in a wide picture.
                glm::vec2 d((p.x - puff.centre.x) * aspect, p.y - puff.centre.y);
                // A puff counts 1 at its centre, 0 at its rim and less outside. Taking the largest
                // value joins overlapping puffs without making them denser.
                field = std::max(field, 1 - glm::length(d) / (puff.radius * aspect * 0.5f));
            }
            float edge = Fbm2(p * glm::vec2(8.0f * aspect / 2, 8.0f), seed, 4);
            float floor_fade = 1 - SmoothStep(0.62f, 0.8f, p.y);
            // The noise moves the field by at most 0.175 either way, so it can eat into a rim or
            // push it out a little, but adds no stray specks far from the heap.
            float alpha = SmoothStep(0.0f, 0.45f, field + 0.35f * (edge - 0.5f)) * floor_fade;
            glm::vec3 colour = Mix(LinearColour(0xFFFFFF), LinearColour(0xC4D6EA), SmoothStep(0.3f, 0.75f, p.y));
            StoreLinear(image.At(x, y), glm::vec4(colour * alpha * 0.95f, alpha * 0.95f));
        }
    });
}

// A wide bank of haze: white, densest in the middle and fading out so gently that no edge can be seen however many
// overlap, its thickness stirred only a little by noise, so that a sky full of them reads as an even tint.
void Haze(Image& image, std::uint32_t seed, ThreadPool& pool) {
    pool.ParallelFor(image.height, [&](int y) {
        for (int x = 0; x < image.width; ++x) {
            glm::vec2 p((static_cast<float>(x) + 0.5f) / static_cast<float>(image.width) * 2 - 1,
                        (static_cast<float>(y) + 0.5f) / static_cast<float>(image.height) * 2 - 1);
            float r2 = glm::dot(p, p);
            // The second factor reaches 0 at r2 = 1, the ellipse that touches the middle of each
            // side, so the haze is gone before the border and leaves no straight edge.
            float body = std::exp(-3.2f * r2) * (1 - SmoothStep(0.55f, 1.0f, r2));
            float stir = 0.8f + 0.4f * Fbm2(p * 2.2f, seed, 3);
            float alpha = std::clamp(0.5f * body * stir, 0.0f, 1.0f);
            // White multiplied by alpha is alpha itself, so the colour needs no separate product.
            StoreLinear(image.At(x, y), glm::vec4(glm::vec3(alpha), alpha));
        }
    });
}

// A fireball that swells, cools from white through orange to soot, and thins away.
void Explosion(Image& image, float time, std::uint32_t seed, const std::uint32_t (&colours)[3]) {
    glm::vec3 ember = LinearColour(colours[0]), flame = LinearColour(colours[1]), hot = LinearColour(colours[2]);
    // Growth is fast at first and then slows: the radius runs from 0.16 towards 0.46 and is
    // already about 0.42 at half time.
    float radius = 0.16f + 0.3f * (1 - std::pow(1 - time, 3.0f));
    // The heat is used up at about time 0.74. Without the lower limit of 0, pow would get a
    // negative base after that and return NaN.
    float heat_left = std::pow(std::max(0.0f, 1 - time * 1.35f), 1.4f);
    float fade = 1 - SmoothStep(0.55f, 1.0f, time);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            glm::vec2 p((static_cast<float>(x) + 0.5f) / static_cast<float>(image.width) - 0.5f,
                        (static_cast<float>(y) + 0.5f) / static_cast<float>(image.height) - 0.5f);
            float distance = glm::length(p);
            // Frames share one seed and move through the noise with time, so the billows change
            // smoothly from frame to frame. The shift in y makes them drift upwards.
            glm::vec3 q(p.x * 5.0f, p.y * 5.0f + time * 1.5f, time * 2.2f);
            float billow = Fbm3(q, seed, 5);
            // Positive inside the fireball and negative outside; the noise varies the outline
            // between 0.78 and 1.28 of the radius.
            float body = radius * (0.78f + 0.5f * billow) - distance;
            float alpha = SmoothStep(-0.015f, 0.03f, body) * fade;
            if (alpha <= 0) {
                StoreLinear(image.At(x, y), glm::vec4(0.0f));
                continue;
            }
            float core = std::clamp(1 - distance / std::max(radius, 1e-3f), 0.0f, 1.0f);
            float heat = std::clamp(heat_left * (0.35f + 1.1f * core) + 0.35f * (billow - 0.5f), 0.0f, 1.0f);
            glm::vec3 soot = Mix(LinearColour(0x2E2C30), LinearColour(0x6A6668), billow);
            // Neighbouring ramps meet in the same colour, ember at 0.35 and flame at 0.7, so no
            // seam shows between them.
            glm::vec3 colour = heat < 0.35f  ? Mix(soot, ember, heat / 0.35f)
                               : heat < 0.7f ? Mix(ember, flame, (heat - 0.35f) / 0.35f)
                                             : Mix(flame, hot, (heat - 0.7f) / 0.3f);
            colour *= 1 + 1.4f * heat * heat;  // the hot core glows past white and is clipped by StoreLinear
            StoreLinear(image.At(x, y), glm::vec4(colour * alpha, alpha));
        }
    }
}

// A grey puff that rises, grows and thins out.
void Smoke(Image& image, float time, std::uint32_t seed) {
    // The square root makes the puff spread quickly at first, from 0.14 towards 0.40.
    float radius = 0.14f + 0.26f * std::sqrt(time);
    float rise = 0.12f * time;
    // The second factor is a short fade-in that is complete at time 0.06. With 8 frames the first
    // is at 0.0625, already past it; longer animations show it.
    float fade = (1 - SmoothStep(0.35f, 1.0f, time)) * SmoothStep(0.0f, 0.08f, time + 0.02f);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Adding rise to y moves the puff's centre up the picture, because rows count
            // downwards.
            glm::vec2 p((static_cast<float>(x) + 0.5f) / static_cast<float>(image.width) - 0.5f,
                        (static_cast<float>(y) + 0.5f) / static_cast<float>(image.height) - 0.5f + rise);
            float billow = Fbm3({p.x * 4.5f, p.y * 4.5f + time * 1.2f, time * 1.4f}, seed, 5);
            float body = radius * (0.7f + 0.6f * billow) - glm::length(p);
            float alpha = SmoothStep(-0.04f, 0.12f, body) * fade * 0.85f;
            glm::vec3 colour = Mix(LinearColour(0x5E6066), LinearColour(0xB9BCC2), billow * 1.2f - 0.1f - p.y);
            StoreLinear(image.At(x, y), glm::vec4(colour * alpha, alpha));
        }
    }
}

}  // namespace

std::vector<Picture> BakeNoisePicture(const std::string& text, const std::string& path, const std::string& group,
                                      ThreadPool& pool) {
    Recipe recipe = ReadRecipe(text, path);
    std::vector<Picture> pictures;
    // The returned reference points into the vector, and the next call may move its elements. The
    // still kinds use it at once; animations look their frames up by index after the last add.
    auto add = [&](std::string name) -> Image& {
        Picture picture{std::move(name), group, Image(recipe.width, recipe.height)};
        picture.hot_spot = {recipe.width / 2, recipe.height / 2};
        pictures.push_back(std::move(picture));
        return pictures.back().image;
    };
    if (recipe.kind == "sky") {
        Sky(add(path), recipe.seed, pool);
    } else if (recipe.kind == "cloud") {
        Cloud(add(path), recipe.seed, pool);
    } else if (recipe.kind == "haze") {
        Haze(add(path), recipe.seed, pool);
    } else if (recipe.kind == "explosion" || recipe.kind == "smoke") {
        // The frames are created before the parallel loop, so the vector no longer grows while
        // threads paint into it. They are named path/0, path/1 and so on.
        for (int frame = 0; frame < recipe.frames; ++frame) add(fmt::format("{}/{}", path, frame));
        pool.ParallelFor(recipe.frames, [&](int frame) {
            // Each frame shows the middle of its share of time: 4 frames give 0.125, 0.375, 0.625
            // and 0.875. The very start and the fully faded end are never drawn.
            float time = (static_cast<float>(frame) + 0.5f) / static_cast<float>(recipe.frames);
            if (recipe.kind == "explosion")
                Explosion(pictures[frame].image, time, recipe.seed, recipe.colours);
            else
                Smoke(pictures[frame].image, time, recipe.seed);
        });
    } else {
        throw std::runtime_error(path + ": unknown kind '" + recipe.kind + "'");
    }
    return pictures;
}

}  // namespace bake
