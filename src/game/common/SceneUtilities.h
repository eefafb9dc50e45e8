// Free functions over scene objects and their subtrees that the whole game shares: walking a subtree, hanging mouse
// callbacks on every clickable part of a unit, showing and hiding groups of objects, fitting an icon into a box,
// taking a plain sprite object from its pool, and the grey blink of the selected unit.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zun/math/Vector.h"
#include "zun/scene/Object.h"

namespace game {

inline constexpr const char* kObjectWithSpriteModel = "Common/Empty/ObjectWithSprite";
inline constexpr const char* kBrightnessChangerName = "BrightnessChanger";

// An object with a white 1 x 1 sprite from the pool "Common/Empty/ObjectWithSprite": lines, rays, text backgrounds.
zun::ObjectPtr CreateObjectWithSprite();
// The object, then each child's whole subtree in child order: depth first, parent before children. The walk goes over
// snapshots, so the action may change the tree.
void ForEachChildRecursively(zun::Object& object, const std::function<void(zun::Object&)>& action);
// The largest picture width and the largest picture height among the children that draw something.
zun::Vector GetObjectChildrenSize(std::span<const zun::ObjectPtr> children);

// Appends to the object's list and (re)sets, on every part of its subtree that draws or has a hit area, a handler that
// runs the whole list in the order of adding. Parts attached later have none until the next call.
void AddMouseDownCallback(zun::Object& object, std::function<void()> callback);
void AddMouseUpCallback(zun::Object& object, std::function<void()> callback);
// Gives the parts of `parts` (a subtree attached under `owner` after its callbacks were added, such as a mounted
// module) the owner's handlers, so that a click on them runs the owner's lists; nothing when the owner has none.
void ExtendMouseCallbacks(zun::Object& owner, zun::Object& parts);
// Takes the handlers of another owner off the parts of the subtree (a module taken off its platform); the subtree's
// own lists, if it has any, stay in force.
void ClearMouseHandlers(zun::Object& parts);

// Sets the render, update and input switches of the objects, up to the first absent one, and then calls `callback`.
void SetVisible(std::span<const zun::ObjectPtr> objects, bool state, const std::function<void()>& callback = {});

// The picture of `path` with its hot spot at its centre, scaled so that its longer side fits `size`.
zun::ObjectPtr CreateObjectWithSpriteSize(const std::string& path, zun::Vector size);

// The selected unit's blink: every sprite of the subtree is painted opaque grey, between 150 and 255 and back, about
// 1.4 s a blink. It stops after `duration` seconds if one is given; the remover stops it earlier. Either way the
// sprites get their colours back (those that are still there); a remover called after the end changes nothing.
std::function<void()> AddBrightnessChanger(zun::Object& object, std::optional<double> duration = std::nullopt);

}  // namespace game
