#include "game/base/LandingDemo.h"

#include "game/base/Base.h"
#include "game/base/BaseUnits.h"
#include "game/base/DemoBaseSetup.h"
#include "game/common/ReusablesMap.h"
#include "zun/core/Log.h"
#include "zun/scene/Application.h"

namespace game {

ZUN_SCRIPT(LandingDemo)

namespace {

// A base set up over the shipped level tables and the shipped player's holdings, answering every server request at
// once. Only a saving base restores its units' processes and loads: the home base saves, into its own model.
void SetUpBase(Base& base, bool saving) {
    base.Setup(MakeDemoBaseSetup(saving));
}

}  // namespace

void LandingDemo::Init(zun::Object& object) {
    zun::Script::Init(object);
    // A developer scene starts without the shell, which makes the pools; the game's stop releases them.
    if (GetReusablesMap().IsEmpty()) CreateReusablePools();
    const zun::DataPtr& data = object.GetModel()->GetData();

    // The attacker's home stays out of sight: only its hovercraft and holdings take part.
    home_ = Base::CreateFromTemplate(Base::kHomeBaseName, data->GetDataArray(kHomeUnitsElement));
    home_->AttachTo(object);
    SetUpBase(*Base::Of(*home_), true);
    home_->RenderSwitch().Set(false);
    home_->InputSwitch().Set(false);

    enemy_ = Base::CreateFromTemplate(Base::kEnemyBaseName, data->GetDataArray(Base::kUnitsElement));
    enemy_->AttachTo(object);
    Base& enemy = *Base::Of(*enemy_);
    SetUpBase(enemy, false);
    enemy.SetupBattleMode(*home_, Base::Of(*home_)->GetUnits().GetHovercrafts(), [] {});
    zun::Log("Landing demo started");
}

}  // namespace game
