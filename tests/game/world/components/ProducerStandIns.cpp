// The models of the extractors, the workshop, the hovercraft and the factory name their own platform scripts, which
// live a layer above this one. Here the plain platform stands in for them, so that these tests keep the real models.
#include "game/world/components/ObjectPlatform.h"
#include "zun/scene/Script.h"

namespace game::testing {
namespace {

[[maybe_unused]] const bool producer_stand_ins = [] {
    for (const char* name : {"Component_ExtractorPlatform", "Component_WorkshopPlatform", "Component_Hovercraft",
                             "Component_FactoryPlatform"}) {
        zun::RegisterScript(name, [] { return std::make_shared<ObjectPlatform>(); });
    }
    return true;
}();

}  // namespace
}  // namespace game::testing
