// The markers that stand over the world's units: the liquid ready to collect over an extractor, the timer of a
// construction or upgrade, a building's notifications, the selected unit's name plate. They draw above every unit and
// below the screen's own controls and windows (the draw layers below), and a layout pass keeps them apart: each frame,
// from the front of the world to the back, a marker that would overlap one already placed, or a screen control that
// it must keep clear of, rises until it is clear. A marker goes back to its own place whenever it is clear there.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "zun/math/Rect.h"
#include "zun/math/Vector.h"
#include "zun/scene/Component.h"
#include "zun/scene/Object.h"

namespace game {

// Render orders, which lift a subtree above everything of a lower order across the scene. The world's units draw at 0
// in their own depth order.
namespace draw_layers {
inline constexpr int kWorldMarkers = 10;
// The HUD, a base's screen layer and its home buttons.
inline constexpr int kScreen = 20;
// What a screen lifts over its own parts (a world-space screen's controls over its copy of the unit).
inline constexpr int kScreenContent = 30;
// Modal windows and the cloud transition.
inline constexpr int kWindows = 40;
}  // namespace draw_layers

// The render order that an object is drawn at: the highest of its own and its ancestors'.
int GetEffectiveRenderOrder(const zun::Object& object);

// The tag of a marker: its own place, taken when the layout first meets it.
class WorldMarker final : public zun::Component {
public:
    static constexpr std::string_view kTypeName = "WorldMarker";
    std::string_view GetTypeName() const override { return kTypeName; }

    std::optional<zun::Vector> home;
};

// Lifts the object to the markers' layer and lays it out with them.
void MarkAsWorldMarker(zun::Object& marker);

// Lays out the shown markers found under `world` (the grid's layers: units and what hangs on them): each back at its
// own place, then, from the lowest on the screen (the front) upwards, raised above every marker placed before it and
// every rectangle of `keep_clear` (screen units) that it would overlap. The gap is left between raised markers.
void LayOutWorldMarkers(zun::Object& world, std::span<const zun::Rect> keep_clear);

// A shown object's box on the screen, from its subtree's box; nothing when it draws nothing.
std::optional<zun::Rect> GetScreenBounds(const zun::Object& object);

}  // namespace game
