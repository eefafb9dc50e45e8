/*
 * Makes the world map and turns its button presses into battles or a return home. Create attaches
 * the map, registers it with the screens and installs the button callbacks; both attack buttons
 * pass through HasHovercraftsOrWarn before anything reaches the battle launcher.
 */
#include "game/shell/lobby/LobbyWorldMap.h"

#include "game/base/Base.h"
#include "game/common/WarningMessages.h"
#include "game/shell/UserIdentity.h"
#include "game/shell/lobby/BattleLauncher.h"
#include "game/shell/lobby/LobbyScreens.h"
#include "game/ui/worldmap/WorldMap.h"
#include "zun/core/Log.h"
#include "zun/data/Localization.h"
#include "zun/scene/Application.h"

namespace game {

namespace {

constexpr const char* kEmptyHovercraftKey = "EmptyHovercraft";

}  // namespace

void LobbyWorldMap::Create(zun::Object& screen_container, zun::Object& lobby_object, const zun::ObjectPtr& hud) {
    map_ = zun::CreateObject(ui::WorldMap::kModelPath);
    auto* map = map_ ? map_->GetScript<ui::WorldMap>() : nullptr;
    // Dropping the object keeps GetObject empty, and returning before SetMapList leaves the map
    // list as it was.
    if (!map) {
        zun::LogError("The world map cannot be made");
        map_.reset();
        return;
    }
    map_->AttachTo(screen_container);
    map->Setup(UserIDHelper::GetUID());
    screens_.SetMapList(map_, hud);
    std::weak_ptr<int> alive = alive_;
    map->SetOnEnemyBaseButtonPress(
        [this, alive](std::optional<std::string> uid, std::optional<std::string> npc_base_name) {
            if (!alive.expired() && HasHovercraftsOrWarn())
                battles_.CreateNonRankedOpponentBase(std::move(uid), std::move(npc_base_name));
        });
    map->SetOnSelfAttackButtonPress([this, alive](std::optional<std::string> uid) {
        if (alive.expired() || !HasHovercraftsOrWarn()) return;
        // With no player on the server the own base is the shipped one that the lobby loaded as home.
        if (uid) {
            battles_.CreateNonRankedOpponentBase(std::move(uid), std::nullopt);
        } else {
            // Uses the base name recorded by a developer environment if there is one, otherwise
            // Base::kHomeBaseName.
            battles_.CreateNonRankedOpponentBase(std::nullopt,
                                                 screens_.GetDefaultEnemyBase().value_or(Base::kHomeBaseName));
        }
    });
    map->SetOnHomeBaseButtonPress([this, alive] {
        if (!alive.expired()) screens_.TransitTo(LobbyScreens::States::kHome);
    });
    // The map hangs below the lobby object, so a strong pointer in its callback would form an
    // ownership cycle.
    zun::WeakObject weak_lobby = lobby_object.GetPtr();
    map->AddWarningMessageAndShiftToTop = [weak_lobby](const std::string& text) {
        if (zun::ObjectPtr lobby = weak_lobby.lock()) AddWarningMessageAndShiftToTop(text, *lobby);
    };
}

// Without a home base it refuses silently; with a home base but no hovercraft it refuses and shows
// the localized warning. The warning callback is checked because calling an empty std::function
// throws.
bool LobbyWorldMap::HasHovercraftsOrWarn() {
    if (!battles_.HasHomeBase()) return false;
    if (battles_.HasHovercrafts()) return true;
    if (ui::WorldMap* map = map_ ? map_->GetScript<ui::WorldMap>() : nullptr;
        map && map->AddWarningMessageAndShiftToTop)
        map->AddWarningMessageAndShiftToTop(zun::GetApplication().GetLocalization().GetWord(kEmptyHovercraftKey));
    return false;
}

}  // namespace game
