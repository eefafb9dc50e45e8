/*
 * Collects the shared tables in two passes: the four models are looked up first, then one named
 * element is read from each through the saved state. The result is filled in one go at the end, so
 * a caller gets either a complete set or nullopt.
 */
#include "game/shell/GameParameters.h"

#include "game/shell/SerializationManager.h"

namespace game {

std::optional<CommonGameParameters> LoadCommonGameParameters(const SerializationManager& saved_state) {
    zun::ModelPtr platforms = FindModel(model_paths::kPlatformLevelData);
    zun::ModelPtr modules = FindModel(model_paths::kModuleLevelData);
    zun::ModelPtr abilities = FindModel(model_paths::kAbilityData);
    zun::ModelPtr common = FindModel(model_paths::kCommonAttributes);
    // The reads below dereference all four pointers, so none may be null past this point.
    if (!platforms || !modules || !abilities || !common) return std::nullopt;
    std::optional<zun::DataPtr> platform_levels = saved_state.GetData(*platforms, "PlatformLevels");
    std::optional<zun::DataPtr> module_levels = saved_state.GetData(*modules, "ModuleLevels");
    std::optional<zun::DataPtr> ability_table = saved_state.GetData(*abilities, "Abilities");
    std::optional<std::string> link = saved_state.GetString(*common, "PlayStoreLink");
    // A model that is there but lacks its element also ends in nullopt; the dereferences below
    // rely on this check.
    if (!platform_levels || !module_levels || !ability_table || !link) return std::nullopt;
    return CommonGameParameters{.platform_levels = *platform_levels,
                                .module_levels = *module_levels,
                                .abilities = *ability_table,
                                .play_store_link = *link};
}

}  // namespace game
