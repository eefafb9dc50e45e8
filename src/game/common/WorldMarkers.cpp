/*
 * Keeps tagged objects from overlapping on the screen. A layout pass walks the scene for tags set
 * by MarkAsWorldMarker, puts each object back at the home in its tag, measures it with
 * GetScreenBounds and lifts it clear of a growing list of occupied boxes. The homes are the only
 * layout state kept between passes, so a lift never builds on the one before.
 */
#include "game/common/WorldMarkers.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {

// Screen units between a raised marker and what it rises over.
constexpr double kMarkerGap = 6;

// The walk stops at a marker, so one nested inside another is not laid out by itself. A
// switched-off object hides its whole subtree from the walk.
void CollectMarkers(zun::Object& object, std::vector<zun::Object*>& markers) {
    if (!object.RenderSwitch().Get()) return;
    if (object.GetComponent<WorldMarker>()) {
        markers.push_back(&object);
        return;
    }
    for (const zun::ObjectPtr& child : object.ChildrenRef()) CollectMarkers(*child, markers);
}

}  // namespace

int GetEffectiveRenderOrder(const zun::Object& object) {
    int order = 0;
    for (const zun::Object* up = &object; up; up = up->GetParent()) order = std::max(order, up->GetRenderOrder());
    return order;
}

void MarkAsWorldMarker(zun::Object& marker) {
    // An order already above the layer is kept, and a second call adds no second tag.
    marker.SetRenderOrder(std::max(marker.GetRenderOrder(), draw_layers::kWorldMarkers));
    if (!marker.GetComponent<WorldMarker>()) marker.AddComponent<WorldMarker>("");
}

std::optional<zun::Rect> GetScreenBounds(const zun::Object& object) {
    std::optional<zun::Rect> local = object.GetBoundsWithChildren();
    if (!local || local->w <= 0 || local->h <= 0) return std::nullopt;
    return zun::Rect::FromCorners(object.LocalToGlobal(local->Origin()),
                                  object.LocalToGlobal(local->Origin() + local->Size()));
}

void LayOutWorldMarkers(zun::Object& world, std::span<const zun::Rect> keep_clear) {
    std::vector<zun::Object*> markers;
    CollectMarkers(world, markers);
    struct Placed {
        zun::Object* object;
        zun::Rect box;
    };
    std::vector<Placed> shown;
    shown.reserve(markers.size());
    for (zun::Object* marker : markers) {
        auto* tag = marker->GetComponent<WorldMarker>();
        // Home is taken once. A position set by other code later is undone by the next pass unless
        // home changes too.
        if (!tag->home) tag->home = marker->GetPosition();
        if (marker->GetPosition() != *tag->home) marker->SetPosition(*tag->home);
        // The reset comes before this test, so a marker skipped here does not stay raised.
        if (!marker->IsRendered()) continue;
        if (std::optional<zun::Rect> box = GetScreenBounds(*marker)) shown.push_back({marker, *box});
    }
    // The front of the world keeps its markers in place; those behind give way.
    std::stable_sort(shown.begin(), shown.end(), [](const Placed& a, const Placed& b) { return a.box.y > b.box.y; });
    std::vector<zun::Rect> taken(keep_clear.begin(), keep_clear.end());
    taken.reserve(taken.size() + shown.size());
    for (Placed& placed : shown) {
        zun::Rect box = placed.box;
        // Each rise clears one box and may meet another above it: at most one rise for each box taken.
        for (std::size_t pass = 0; pass <= taken.size(); ++pass) {
            auto hit =
                std::find_if(taken.begin(), taken.end(), [&](const zun::Rect& other) { return box.Intersects(other); });
            if (hit == taken.end()) break;
            // With a hit at y 100 and a box 20 high, y becomes 100 - 6 - 20 = 74 and the bottom
            // edge 94, which leaves the gap of 6.
            box.y = hit->y - kMarkerGap - box.h;
        }
        if (box.y != placed.box.y) {
            zun::Object& object = *placed.object;
            // The boxes are in global units, so the shift is added to the global position, not the
            // local one.
            object.SetGlobalPosition(object.GetGlobalPosition() + zun::Vector{0, box.y - placed.box.y});
        }
        // Boxes that did not move are added as well, since later markers must clear them too.
        taken.push_back(box);
    }
}

}  // namespace game
