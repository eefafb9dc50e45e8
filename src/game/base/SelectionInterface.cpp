/*
 * Builds the visible parts of a selection and returns closures that take them away again.
 * ShowSelectedUnitInterface makes the caption, fills it from the unit, adds the context menu for
 * units with the click-selection service, then starts the brightness pulse, whose stop function
 * goes into the returned closure. SetUnitAsSelected does the same for the ring on its own. Both
 * closures refer to their objects weakly, so parts that have gone before the selection ends are
 * skipped.
 */
#include "game/base/SelectionInterface.h"

#include "game/base/Base.h"
#include "game/battle/SpecialArea.h"
#include "game/common/SceneUtilities.h"
#include "game/common/Sounds.h"
#include "game/common/WorldMarkers.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/UnitAnimations.h"
#include "game/world/grid/Grid.h"
#include "zun/scene/Text.h"

namespace game {

namespace {
// Localised text goes in as a key, anything else as literal text; a missing child or text
// component leaves the caption as it is.
void SetCaptionText(zun::Object& caption, const char* path, const std::string& key_or_value, bool localised) {
    zun::ObjectPtr child = caption.GetChild(path);
    auto* text = child ? child->GetComponent<zun::Text>() : nullptr;
    if (!text) return;
    if (localised) {
        text->SetKey(key_or_value);
    } else {
        text->SetText(key_or_value);
    }
}
}  // namespace

zun::ObjectPtr SelectionInterface::CreateCaption(zun::Vector global_position, zun::Vector offset, double with_scale) {
    Grid* grid = base_.GetGridScript();
    zun::ObjectPtr caption = zun::CreateObject(kCaptionModel);
    // Without a grid the caption comes back unattached and unplaced, and it is null when it could
    // not be created, so callers test it.
    if (!caption || !grid) return caption;
    grid->AttachToLayer(*caption, layers::kAirFront);
    // At a grid scale of 0.5 an offset of -200 becomes -100, so the distance to the unit follows
    // the grid's scale.
    caption->SetGlobalPosition(global_position + offset * grid->GetObject()->GetGlobalScale().x);
    caption->SetGlobalScale(zun::Scale{with_scale, with_scale});
    return caption;
}

std::function<void()> SelectionInterface::ShowSelectedUnitInterface(const UnitObject& unit) {
    PlayAudio(kSound);
    Unit& held = *GetUnit(unit);
    zun::ObjectPtr caption = CreateCaption(held.GetGlobalPosition(), {0, kCaptionRise}, 1);
    if (caption) {
        if (auto platform = held.GetPlatform()) {
            SetCaptionText(*caption, "Text", held.GetNameToDisplay(), true);
            SetCaptionText(*caption, "Level->Text", std::to_string(platform->GetLevel()), false);
            zun::ObjectPtr name = caption->GetChild("Text");
            zun::ObjectPtr level = caption->GetChild("Level");
            if (name && level) {
                // Half of both widths plus the gap: widths of 200 and 60 give 130 + 30 = 160. The
                // texts are set earlier because the sizes depend on them.
                double x = (name->GetSizeWithChildren().x + level->GetSizeWithChildren().x) / 2 + kBadgeGap;
                level->SetPosition({x, level->GetPosition().y});
            }
        } else {
            std::string component_name;
            // Each component overwrites the name, so the last one visited gives the caption.
            held.GetComponents().ForEach([&](IComponent& component) { component_name = component.GetName(); });
            SetCaptionText(*caption, "Text", component_name, true);
            if (zun::ObjectPtr level = caption->GetChild("Level")) level->RenderSwitch().Set(false);
        }
    }
    zun::ObjectPtr menu;
    if (held.GetService(Service_SelectionByClick::kName)) {
        menu = base_.GetSlots().MakeContextMenu ? base_.GetSlots().MakeContextMenu(unit) : nullptr;
        if (menu) {
            if (zun::ObjectPtr screen = base_.GetObject()->GetChild(Base::kBaseUI)) menu->AttachTo(*screen);
            ShowContextMenuAnimation(*menu);
        }
        // The zone of the previous selection goes; a unit that keeps attackers away shows the base's no-landing
        // zone once, as an outline, which fades on its own. Battle mode keeps the zone of its own battlefield.
        if (!base_.IsBattleModeEnabled()) {
            base_.RemoveSpecialArea();
            if (held.IsSpecialAreaEnabled()) {
                if (std::shared_ptr<SpecialArea> zone = base_.CreateSpecialArea())
                    zone->Show(false, zun::Color::White(), false);
            }
        }
    }
    if (caption) {
        caption->SetGlobalScale(zun::Scale{1, 1});
        MarkAsWorldMarker(*caption);
    }
    std::function<void()> stop_pulse = AddBrightnessChanger(*unit);
    zun::WeakObject weak_caption = caption;
    zun::WeakObject weak_menu = menu;
    return [weak_caption, weak_menu, stop_pulse] {
        if (zun::ObjectPtr held_caption = weak_caption.lock()) held_caption->Detach();
        zun::ObjectPtr held_menu = weak_menu.lock();
        // A menu that already carries the hide timeline is left to it, so the hiding is not
        // started twice.
        if (held_menu && !held_menu->GetComponentByName(kHideTimeline)) HideContextMenuAnimation(*held_menu);
        stop_pulse();
    };
}

std::function<void()> SelectionInterface::SetUnitAsSelected(const UnitObject& unit) {
    Unit* held = GetUnit(unit);
    zun::ObjectPtr bottom = held ? held->GetBottomLayer() : nullptr;
    zun::ObjectPtr circle = bottom ? zun::CreateObject(kHighlightModel) : nullptr;
    // An empty function rather than a null one lets the caller invoke the result without a test.
    if (!circle || !bottom) return [] {};
    circle->AttachTo(*bottom);
    circle->SetPosition({0, 10});
    zun::WeakObject weak = circle;
    return [weak] {
        if (zun::ObjectPtr held = weak.lock()) held->Detach();
    };
}

}  // namespace game
