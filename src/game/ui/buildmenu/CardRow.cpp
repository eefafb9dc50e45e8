/*
 * Empties a row of cards, makes it scroll and lets its cards pop up. A page clears the row,
 * attaches the new cards, each with its pop-up, and then asks for a scroller sized by the number
 * of cards. These functions keep no state of their own: what lasts sits on the objects passed in
 * and in the returned scroller, which the page holds to switch dragging on and off.
 */
#include "game/ui/buildmenu/CardRow.h"

#include <span>

#include "game/common/Scrolling.h"
#include "zun/animation/Timeline.h"
#include "zun/scene/Rectangle.h"

namespace game::ui {

namespace {

constexpr const char* kPopUp = "PopUp";
constexpr double kPopUpStartScale = 0.01;
constexpr double kInertiaMultiplier = 0.4;
constexpr double kInertiaDuration = 1;

}  // namespace

void ClearCardRow(zun::Object& container) {
    // The scroller goes before the position is reset, so that leftover inertia cannot push the new
    // row off its start.
    container.RemoveComponent(Scrolling::kUpdateName);
    container.SetPosition({0, 0});
    container.DetachChildren();
}

std::shared_ptr<Scrolling> ScrollCardRow(const zun::Object& scroll_container, zun::Object& container,
                                         double extent_per_card, std::size_t cards) {
    // Stays zero when the scroll container has no clipping rectangle.
    zun::Vector visible{};
    if (auto* clip = scroll_container.GetComponent<zun::RenderClipping>())
        visible = {clip->GetRect().w, clip->GetRect().h};
    return Scrolling::Create(container, Scrolling::Options{
                                            .x_axis = true,
                                            .y_axis = false,
                                            .content_size = {extent_per_card * static_cast<double>(cards), 0},
                                            .visible_size = visible,
                                            .inertia_multiplier = kInertiaMultiplier,
                                            .inertia_duration = kInertiaDuration,
                                            .pulling = true,
                                        });
}

void AddCardPopUp(zun::Object& card, double delay, double time) {
    // Read before the timeline shrinks the card, so that the last tween ends at the card's own
    // scale.
    const zun::Scale own_scale = card.GetScale();
    zun::Object* target = &card;
    auto pop_up = card.AddComponent<zun::Timeline>(kPopUp);
    pop_up->BindSetter([target](std::span<const double> values) {
              target->SetScale(zun::Scale{values[0], values[1]});
          })
        .Tween(0, {kPopUpStartScale, kPopUpStartScale})
        .Tween(delay, {kPopUpStartScale, kPopUpStartScale})
        .Tween(time, {own_scale.x, own_scale.y}, zun::Easing::ElasticOut)
        .SetRemoveOnFinish(true);
}

// The walk starts at the parent, so a press on the container itself does not count.
bool IsInCardRow(const zun::Object& target, const zun::Object& container) {
    for (const zun::Object* at = target.GetParent(); at; at = at->GetParent())
        if (at == &container) return true;
    return false;
}

}  // namespace game::ui
