// The battle mode's screens over the base's interface: the battle panel under "BaseUI", the lists of the end screen and
// the chest window opened through the lobby's modal hook.
#include <memory>
#include <string>

#include "game/base/Base.h"
#include "game/base/BattleModeSetup.h"
#include "game/battle/BattleMode.h"
#include "game/ui/kit/ObjectContainer.h"
#include "zun/scene/Text.h"

namespace game {

namespace {
constexpr const char* kBattlePanel = "BaseUI->BattlePanel";
constexpr const char* kImageTextModel = "UI/EndBattleScreen/Common/ImageText";
constexpr const char* kChestRewardWindow = "UI/ChestRewardWindow";

std::function<Base*()> Getter(Base& base) {
    zun::WeakObject weak = base.GetObject() ? base.GetObject()->GetPtr() : nullptr;
    return [weak]() -> Base* {
        zun::ObjectPtr held = weak.lock();
        return held ? Base::Of(*held) : nullptr;
    };
}

void SetChildVisible(zun::Object& screen, const char* child, bool visible) {
    if (zun::ObjectPtr object = screen.GetChild(child)) object->SetVisible(visible);
}
}  // namespace

BattleModeScreens MakeBattleModeScreens(Base& base, Base& /*home_base*/) {
    std::function<Base*()> self = Getter(base);
    return BattleModeScreens{
        .HideBattlePanel =
            [self] {
                Base* held = self();
                zun::ObjectPtr panel = held ? held->GetObject()->GetChild(kBattlePanel) : nullptr;
                if (panel) panel->SetVisible(false);
            },
        .RemoveButtons =
            [self] {
                Base* held = self();
                if (held && held->GetSlots().RemoveBattlePanelButtons) held->GetSlots().RemoveBattlePanelButtons();
            },
        .AddImageText =
            [](zun::Object& container, const zun::ObjectPtr& image, const std::string& text) {
                zun::ObjectPtr entry = zun::CreateObject(kImageTextModel);
                if (!entry) return;
                if (zun::ObjectPtr holder = entry->GetChild("Image"); holder && image) image->AttachTo(*holder);
                if (zun::ObjectPtr caption = entry->GetChild("Text")) {
                    if (auto* component = caption->GetComponent<zun::Text>()) component->SetText(text);
                }
                if (auto* list = container.GetScript<ui::ObjectContainer>()) {
                    list->Add(entry);
                } else {
                    entry->AttachTo(container);
                }
            },
        .SetReturnButtonVisible = [](zun::Object& screen,
                                     bool visible) { SetChildVisible(screen, "ReturnButton", visible); },
        .SetChestButtonVisible = [](zun::Object& screen, bool visible) { SetChildVisible(screen, "Chest", visible); },
        .OpenChestRewardWindow =
            [self] {
                Base* held = self();
                if (!held) return;
                ModalWindow window = held->CreateModalWindow(kChestRewardWindow);
                if (held->GetSlots().SetupChestRewardWindow) held->GetSlots().SetupChestRewardWindow(window);
            },
    };
}

}  // namespace game
