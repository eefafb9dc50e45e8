// The title block of a unit or module page ("UI/Common/ComponentHeader"): the localised name, an underline that
// follows the name's length, and a rhombus badge with the level right after the name. The unit info and upgrade
// screens and the modules menu make one, name it, give it the level and move it into place.
#pragma once

#include <cstdint>
#include <string>

#include "zun/scene/Script.h"

namespace game::ui {

inline constexpr const char* kComponentHeaderModel = "UI/Common/ComponentHeader";

class ComponentHeader : public zun::Script {
public:
    static constexpr double kUnderlineHeight = 6;
    // The underline exceeds the span from the first to the last character by this factor.
    static constexpr double kUnderlineOverwidth = 1.4;
    // From the last character to the badge.
    static constexpr double kRhombusShiftPosition = 90;

    void Init(zun::Object& object) override;
    // Shows the text of the key `name` (a platform's or module's name is its own key) and sizes the underline.
    void SetComponentName(const std::string& name);
    // Shows the badge with `level`, right of the name's last character; call it after SetComponentName.
    void SetComponentLevel(std::int64_t level);
};

}  // namespace game::ui
