// The end-of-battle screen ("UI/EndBattleScreen"): when a battle ends it drops onto the enemy base and shows the
// outcome, the player's losses and, after a victory, the resources won and a chest. Battle mode makes it under the
// enemy base's "BaseUI", fills it and binds its buttons; a click on the chest opens the chest reward window.
//
// Children: "Text" (the outcome), "TextGlow" (the glow behind it, not drawn after a defeat), "ReturnButton",
// "Chest", "RewardsContainer" and "LossesContainer" (each an `ObjectContainer` of `ImageText` cells), and "Summary",
// the line that says in words what was won (the liquids, and the chest when there is one) and what was lost. The model
// shows "ReturnButton" and hides "Chest" and "NoLosses", the note that takes the place of an empty losses row.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/common/Effects.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game::ui {

inline constexpr const char* kEndBattleScreenModel = "UI/EndBattleScreen";
inline constexpr const char* kImageTextModel = "UI/EndBattleScreen/Common/ImageText";
inline constexpr const char* kVictoryText = "Victory!";
inline constexpr const char* kDefeatText = "Defeat!";
inline constexpr const char* kBattleWinSound = "Sounds/battle_win.ogg";
inline constexpr const char* kBattleLooseSound = "Sounds/battle_loose_or_retreat.ogg";

// One cell of the rewards and losses: a picture in "ImageHolder" and a text.
class ImageText : public zun::Script {
public:
    // Attaches the object under "ImageHolder", names it "IconObject" and puts it at (0, 0).
    void SetObjectAsImage(const zun::ObjectPtr& icon_object);
    void SetText(const std::string& text);
};

class EndBattleScreen : public zun::Script {
public:
    static constexpr double kEnterStartY = -770;
    static constexpr double kEnterTime = 1;
    static constexpr double kRewardIconSize = 180;
    static constexpr const char* kEnterAnimation = "EnterAnimation";
    static constexpr const char* kChestPulse = "ClickAnimation";

    // Adds the chest's sparkle.
    void Init(zun::Object& object) override;
    // Rendering and input of "ReturnButton", and of "Chest" with its updates.
    void SetReturnButtonVisible(bool visible);
    void SetChestButtonVisible(bool visible);

    // ---- What battle mode fills it with
    // "Victory!" in green with its glow and the win sound, or "Defeat!" in red without the glow, the loot's heading
    // and with the other sound, the losses moved up into the loot's place. With no loss listed by then, the losses'
    // row says that none was lost.
    void ShowOutcome(bool victory);
    // One cell per lost unit scheme: the unit's model as the picture and the number lost; the summary names a unit
    // by its display name.
    void AddLoss(const zun::ObjectPtr& unit_image, int lost);
    // One cell per resource won: its HUD icon fitted into 180 x 180 and the amount.
    void AddReward(const std::string& resource, double amount);
    // Drops the screen in from y = -770 to its own place over 1 s (bounce ease-out).
    void Enter();
    // A click on "ReturnButton" (while shown) runs `on_return`, which leaves the battle and detaches the screen.
    void SetOnReturn(std::function<void()> on_return);
    // Hides "ReturnButton" and shows the pulsing chest; its click shows "ReturnButton" again, hides the chest and
    // runs `on_open`, once.
    void OfferChest(std::function<void()> on_open);

private:
    void CreateEffect();
    void SetNoLossesShown(bool shown);
    void ShowLootHeading(bool shown);
    void StopChestPulse();
    void UpdateSummary();

    std::function<void()> on_return_;
    std::function<void()> on_chest_open_;
    Remover stop_chest_pulse_;
    // How far a defeat has moved the losses up into the loot's place.
    std::optional<double> losses_raised_;
    // The summary's parts, in the order the screen was filled.
    std::vector<std::string> won_;
    std::vector<std::string> lost_;
    bool chest_offered_ = false;
};

}  // namespace game::ui
