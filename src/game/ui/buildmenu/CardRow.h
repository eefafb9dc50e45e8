// The scrolling row of cards that the build menu's pages share: emptied and refilled on every showing, scrolled
// sideways with inertia and a pull past its ends, each card popping up a little after the one before.
#pragma once

#include <cstddef>
#include <memory>

#include "zun/scene/Object.h"

namespace game {
class Scrolling;
}

namespace game::ui {

// Takes the last showing's scroller and cards off the row and puts it back at its start.
void ClearCardRow(zun::Object& container);
// A sideways scroller over `cards` cards, visible within the clipping rectangle of `scroll_container`.
std::shared_ptr<Scrolling> ScrollCardRow(const zun::Object& scroll_container, zun::Object& container,
                                         double extent_per_card, std::size_t cards);
// The card grows from a hundredth of its size after `delay`, over `time`, with an elastic end.
void AddCardPopUp(zun::Object& card, double delay, double time);
// Whether a pressed object lies below the row, so that the press drags the row.
bool IsInCardRow(const zun::Object& target, const zun::Object& container);

}  // namespace game::ui
