// The gold match effect, the match sphere's callbacks and the help bubble of the hidden-object phase.
#include "kits/match3/BoardEventHandler.h"
#include "kits/match3/EffectTables.h"
#include "kits/match3/KitSupplements.h"
#include "toolbox/Helpers.h"
#include "zun/animation/KeyChanger.h"

namespace kits::match3 {

namespace {

constexpr double kGoldLifetime = 3;
// Above the chips and the stones.
constexpr int kChipEffectsLayer = 190;

}  // namespace

void IBoardEH::AddOrbGoldMatchEffect(Cell& cell) {
    zun::ObjectPtr last;
    for (const EffectSprite& effect : GoldSparkles()) {
        last = MakeSprite(effect.sprite, *cell.object);
        last->SetRenderOrder(kChipEffectsLayer);
        last->AddComponent<zun::KeyChanger>("GoldSparkle")->SetKeys(effect.keys);
        o->AddTemporaryObject(last, kGoldLifetime);
    }
    GetSound("Level_OrbGold").BindTo(last).Play();
}

void IBoardEH::ShowHelp() {
    if (ho_hint || !left_only_find_objects_condition || !has_triggers) return;
    ho_hint = std::make_shared<match3::Hint>(EffectsParent(), 16, 6, "HintText",
                                             toolbox::L("003_INTERACTIVE_ALTERNATIVE"), zun::Vector{250, 280});
    ho_hint->AddSprite("OrbHelpCharacter", 10, match3::Hint::Side::left_side);
    ho_hint->Show(0.2);
}

}  // namespace kits::match3
