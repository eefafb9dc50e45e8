// The settings window: two sliders for the music and the sound volume, kept in the player's profile. A press on a
// slider's track picks its knob up; the knob then follows the pointer along the track and stops at its ends, and a
// release on the track stores the volume it shows. The close button and the backdrop detach the window.
#pragma once

#include <optional>
#include <string>

#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game::ui {

class Settings : public zun::Script {
public:
    static constexpr const char* kModelPath = "UI/Settings";
    // The ends of each track as a knob's local x, and their distance: a volume v sits at v * 906 - 453.
    static constexpr double kKnobMin = -453;
    static constexpr double kKnobMax = 453;
    static constexpr double kProgressLength = 906;

    void Init(zun::Object& object) override;
    // Moves the knob being dragged; true when it did.
    bool OnInputEvent(const zun::InputEvent& event) override;
    // Stores the volume that the knob shows under the factor ("Music" or "Sound") and saves the profile.
    void SaveKnobsValues(const std::string& child_name, const std::string& factor_name);

private:
    void SetKnobBehaviour(const std::string& spatial_name, const std::string& knob_name,
                          const std::string& volume_factor_name);
    void CloseAndDetachSettings();

    double object_offset_ = 0;  // the window's x in its parent, which is taken to sit at the screen's origin
    zun::WeakObject knob_to_drag_;
    std::string drag_spatial_;
    std::string drag_factor_;
};

}  // namespace game::ui
