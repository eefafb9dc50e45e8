// What the test driver sees of the scene: the shown objects (rendered, on the scene), found by path, printed as a tree
// with their screen positions and texts, and the points where a tap reaches them.
//
// A path is names joined by "->". Its first name is looked for anywhere among the shown objects, in tree order; the
// rest goes down (or up, for "..") from there. The first object so found that is shown is the answer.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zun/math/Vector.h"

namespace zun {
class Object;
class Random;
}  // namespace zun

namespace playtest {

std::shared_ptr<zun::Object> FindShown(zun::Object& root, std::string_view path);

// Every shown object below `root` (root left out), in tree order.
std::vector<std::shared_ptr<zun::Object>> ListShown(zun::Object& root);

// The texts of the object and of its shown descendants, in tree order.
std::vector<std::string> ShownTexts(zun::Object& object);

// One line an object, indented by depth: name, screen position, size, the text it shows, and marks for a button and
// for input switched off. `root` itself is printed only when `include_root`.
std::string PrintTree(zun::Object& root, bool include_root);

// Whether a pointer event at `point` (design units) would go to `object` or one of its parts.
bool TapReaches(zun::Object& root, const zun::Object& object, zun::Vector point);

// A point on the design screen where `object` or a part of it is the topmost hit, nearest the middle of its box;
// nothing when there is none. With `random`, a random such point; then, unless `thorough`, a few random tries only.
std::optional<zun::Vector> FindTapPoint(zun::Object& root, zun::Object& object, zun::Random* random = nullptr,
                                        bool thorough = true);

// Shown objects that take a tap: input on, with a pointer handler or a button.
std::vector<std::shared_ptr<zun::Object>> ListTappable(zun::Object& root);

}  // namespace playtest
