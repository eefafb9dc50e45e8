/*
 * Checks tags against a fixed list, by exact match, and builds type names by prefixing a tag
 * without checking it.
 */
#include "zun/data/Components.h"

#include <algorithm>
#include <array>

namespace zun {

namespace {

// Keep the size equal to the entries: a larger one leaves empty tags, which IsComponentTag would
// accept.
constexpr std::array<std::string_view, 17> kTags = {
    "Sprite",           "Text",         "Rectangle", "RenderClipping", "Shader",      "SpriteAnimation",
    "TextureAnimation", "KeyChanger",   "Audio",     "Button",         "SpatialGrid", "SpatialGridElement",
    "Projection",       "CustomUpdate", "Timeline",  "ParticleSystem", "DepthSort",
};

}  // namespace

bool IsComponentTag(std::string_view tag) {
    return std::find(kTags.begin(), kTags.end(), tag) != kTags.end();
}

std::string ComponentTypeName(std::string_view tag) {
    return std::string(kComponentPrefix) + std::string(tag);
}

}  // namespace zun
