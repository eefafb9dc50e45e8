// The components that a model can name: each element of an object whose tag is one of these becomes a component of
// that type ("Zun::Components::<tag>") and lands in the model's "Components" storage. This is the one list of them.
#pragma once

#include <string>
#include <string_view>

namespace zun {

inline constexpr std::string_view kComponentPrefix = "Zun::Components::";

bool IsComponentTag(std::string_view tag);
// "Sprite" gives "Zun::Components::Sprite".
std::string ComponentTypeName(std::string_view tag);

}  // namespace zun
