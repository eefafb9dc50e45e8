/*
 * Lines up the children of a composition in their child order, each composer by its own rule:
 * fixed steps, or an offset that grows by the measured size of each element. The last one also
 * adds a staggered appearance on top of the fixed steps.
 */
#include "game/ui/kit/UIComposers.h"

#include "zun/animation/Timeline.h"

namespace game::ui {

namespace {

constexpr double kResourceGap = 40;
constexpr double kCostColumnTop = -80;
constexpr double kAppearScale = 0.01;
constexpr double kAppearDelayStep = 0.2;
constexpr double kAppearTime = 1;

}  // namespace

void SteppedComposer::PlaceElements(const CustomComposition& /*custom_composition*/) {
    double k = 0;
    for (const zun::ObjectPtr& element : GetCompositionObject()->GetChildren()) {
        element->SetPosition(step_ * k);
        ++k;
    }
}

void PlayerResourceComposer::PlaceElements(const CustomComposition& custom_composition) {
    double offset = 0;
    for (const zun::ObjectPtr& element : GetCompositionObject()->GetChildren()) {
        if (custom_composition) {
            // The callback is left to place the element and returns the offset handed to the next
            // one; no gap is added here.
            offset = custom_composition(*element, offset);
            continue;
        }
        element->SetPosition({offset, 0});
        // Elements 50 and 30 wide stand at 0 and 90.
        offset += element->GetSizeWithChildren().x + kResourceGap;
    }
}

void UpgradeUICostComposer::PlaceElements(const CustomComposition& /*custom_composition*/) {
    double y = kCostColumnTop;
    for (const zun::ObjectPtr& element : GetCompositionObject()->GetChildren()) {
        element->SetPosition({0, y});
        y += element->GetSizeWithChildren().y;
    }
}

void UnlockModulesComposer::PlaceElements(const CustomComposition& custom_composition) {
    SteppedComposer::PlaceElements(custom_composition);
    double k = 0;
    for (const zun::ObjectPtr& element : GetCompositionObject()->GetChildren()) {
        // Read before the timeline shrinks the element, since this is the size it must grow back
        // to.
        const double scale = element->GetScale().x;
        // The third element (k = 2) stays tiny for 0.6 s, then grows for 1 s.
        auto appear = element->AddComponent<zun::Timeline>(kUnlockModulesAppearName);
        zun::Object* target = element.get();  // the timeline lives on the widget
        appear->BindSetter([target](std::span<const double> values) { target->SetScale(values[0]); })
            .Tween(0, {kAppearScale})
            .Tween(kAppearDelayStep * (k + 1), {kAppearScale})
            .Tween(kAppearTime, {scale}, zun::Easing::BackOut)
            .SetRemoveOnFinish(true);
        ++k;
    }
}

}  // namespace game::ui
