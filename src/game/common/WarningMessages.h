// Short warnings in the upper middle of the screen ("NoPlace", "EmptyHovercraft", the island-rolling menu's): each
// shows for five seconds, fades, and goes; a new one pushes the parent's earlier ones up by their own height, and one
// pushed past the top edge goes at once. The parent keeps its list of shown warnings, newest first.
#pragma once

#include <string>
#include <vector>

#include "zun/scene/Object.h"

namespace game {

inline constexpr const char* kWarningMessageModel = "Common/WarningMessage";
inline constexpr double kWarningFadeInTime = 1;
inline constexpr double kWarningHideDelay = 5;
inline constexpr double kWarningFadeOutTime = 0.7;

// Shows `caption` (a finished text, already localised) on `parent`; returns the new message.
zun::ObjectPtr AddWarningMessageAndShiftToTop(const std::string& caption, zun::Object& parent);
// The parent's warnings still shown, newest first.
std::vector<zun::ObjectPtr> GetWarningMessages(const zun::Object& parent);

}  // namespace game
