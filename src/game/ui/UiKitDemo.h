// The interface kit's demo scene ("Test/UiKit", opened by the host for "-e UiKit" while no game runs): the HUD with
// values, a unit page with its header, attribute list and costs, a squad laid out by an object container, and buttons
// that open each modal window and fly collected liquid into its counter.
#pragma once

#include "zun/scene/Script.h"

namespace game::ui {

class UiKitDemo : public zun::Script {
public:
    void Init(zun::Object& object) override;

private:
    void SetUpHUD();
    void SetUpUnitPage();
    void SetUpSquad();
    void SetUpButtons();
    void OpenConfirmWindow();
    void OpenYesNoWindow();
    void OpenGemSpendWindow();
    void OpenNotEnoughGemsWindow();
    void Collect();

    double blue_liquid_ = 1350;
};

}  // namespace game::ui
