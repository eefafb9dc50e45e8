// The radar module: while mounted it gives its unit a target acquirer that holds the flag "stealth", so every weapon
// of the unit may pick and shoot hidden units. It does not survive its own unit's stealth, which switches all the
// unit's acquirers off.
#pragma once

#include "game/world/components/ObjectModule.h"

namespace game {

class Component_Radar : public ObjectModule {
public:
    static constexpr std::string_view kScriptName = "Component_Radar";
    static constexpr const char* kStealthFlag = "stealth";

protected:
    void Enable() override;
    void Disable() override;
};

}  // namespace game
