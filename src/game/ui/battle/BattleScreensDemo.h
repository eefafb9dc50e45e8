// The battle screens' demo scene ("Test/BattleScreens", opened by the host for "-e BattleScreens" while no game
// runs): the battle panel over the sky with two squad buttons and the two abilities, whose presses are logged, and
// buttons that drop the end-of-battle screen in after a victory (with its chest, opened over a small pretend set of
// module holdings) or after a defeat.
#pragma once

#include "zun/data/DataStorage.h"
#include "zun/scene/Script.h"

namespace game::ui {

class BattleScreensDemo : public zun::Script {
public:
    void Init(zun::Object& object) override;

private:
    void AddPanelButtons();
    void ShowEndScreen(bool victory);
    void OpenChest();

    zun::DataPtr modules_;
};

}  // namespace game::ui
