// The presentation of islands when the player rolls a new one or replaces one. The island manager has already changed
// the grid; the staging only plays what the player sees, with clones of the units' pictures: the camera flies out,
// the new island rises into place and sparkles, its buildings fade in one by one; a replaced island fades away.
//
// Each step waits for a camera pan. Another pan started meanwhile (the hovercraft button, for one) replaces the
// staging's pan, whose finish then never runs; the staging notices and goes on to its next step, so that the real
// units are never left hidden.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/world/entity/UnitCategory.h"
#include "game/world/entity/UnitObject.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"

namespace game {

class Camera;
class Grid;

struct IslandStagingCallbacks {
    std::function<Camera*()> GetCamera;
    std::function<Grid*()> GetGrid;
    // Attaches an object under the base's "BaseCamera".
    std::function<void(const zun::ObjectPtr& object)> AttachToBaseCamera;
};

// A building of a replaced island where it stood before it moved: the model path of its grid-element child.
struct StagedTransit {
    std::string path;
    zun::Vector position;
};

// A removed unit as it was read before its removal.
struct StagedRemoval {
    std::string element_path;  // the model path of its grid-element child
    zun::Vector position;      // global
    std::optional<UnitCategory> category;
};

class IslandStaging {
public:
    static constexpr const char* kAttachSound = "Sounds/island_attach.ogg";
    static constexpr const char* kTransition = "IslandTransition";
    static constexpr const char* kSparkle = "Common/ParticleSystem/MagicLand";
    static constexpr const char* kSparkleTimeline = "PSTimeline";
    static constexpr const char* kPanWatch = "StagingPanWatch";
    // The clones start this far below their places and slide up.
    static constexpr double kRise = 2500;
    // Seen from far enough to take in the whole grid.
    static constexpr double kOverviewScale = 0.25;
    static constexpr double kPanTime = 1;
    static constexpr double kFadeTime = 0.5;

    // The island is on the grid; its units are hidden until the staging reveals them.
    static void LoadIslandAnimation(const UnitObject& new_island, IslandStagingCallbacks base);
    // The old island's units, read before their removal; `on_finish` runs once the old island has faded out.
    static void RemoveIslandAnimation(const UnitObject& new_island, const std::vector<StagedRemoval>& old_units,
                                      const std::vector<StagedTransit>& transit, IslandStagingCallbacks base,
                                      std::function<void()> on_finish);

    // A picture of the model without behaviour or grid presence.
    static zun::ObjectPtr MakeClone(const std::string& element_path);
    // Pans and then runs `next` once: when the pan ends, or when another pan has replaced it.
    static void PanThen(Camera& camera, zun::Object& watcher, zun::Vector target, double scale,
                        std::function<void()> next);
};

}  // namespace game
