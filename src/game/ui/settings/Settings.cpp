/*
 * Init sets both knobs from the application's audio volumes and wires the two tracks and the close
 * controls. A press on a track only records what is being dragged: the knob, the track's name and
 * the volume factor. OnInputEvent works from these three members on each later move or release,
 * and does nothing while no knob is held. The volume is read back from the knob's position, so the
 * knob must be moved before it is stored.
 */
#include "game/ui/settings/Settings.h"

#include "zun/core/Log.h"
#include "zun/input/InputEvent.h"
#include "zun/scene/Application.h"
#include "zun/scene/Button.h"
#include "zun/scene/Rectangle.h"

namespace game::ui {

ZUN_SCRIPT(Settings)

namespace {

// Volume 0 gives -453, 0.5 gives 0 and 1 gives 453; SaveKnobsValues does the reverse.
double KnobX(double volume) {
    return volume * Settings::kProgressLength + Settings::kKnobMin;
}

// True when the design-screen point lies on the track's hit area, its "SpatialRect".
bool IsOnTrack(const zun::Object& track, zun::Vector point) {
    const auto* area = track.GetComponent<zun::Rectangle>();
    return area && area->GetRect().Contains(track.GlobalToLocal(point));
}

}  // namespace

void Settings::Init(zun::Object& object) {
    Script::Init(object);
    // Read once, so the window must already have its x when Init runs; the drag limits in
    // OnInputEvent are built on it.
    object_offset_ = object.GetPosition().x;
    zun::Application& application = zun::GetApplication();
    for (const auto& [knob, factor] : {std::pair{"MusicKnob", "Music"}, std::pair{"SoundKnob", "Sound"}}) {
        if (zun::ObjectPtr found = object.GetChild(knob))
            found->SetPosition({KnobX(application.GetAudioVolume(factor)), found->GetPosition().y});
    }
    SetKnobBehaviour("MusicSpatial", "MusicKnob", "Music");
    SetKnobBehaviour("SoundSpatial", "SoundKnob", "Sound");
    for (const char* closer : {"CloseButton", "Fade"}) {
        zun::ObjectPtr control = object.GetChild(closer);
        if (!control) continue;
        if (auto* button = control->GetComponent<zun::Button>()) {
            button->SetOnClick([this] { CloseAndDetachSettings(); });
        } else {
            control->SetOnMouseUp([this](const zun::PointerEvent&) { CloseAndDetachSettings(); });
        }
    }
}

void Settings::SetKnobBehaviour(const std::string& spatial_name, const std::string& knob_name,
                                const std::string& volume_factor_name) {
    zun::ObjectPtr spatial = object_->GetChild(spatial_name);
    zun::ObjectPtr knob = object_->GetChild(knob_name);
    if (!spatial || !knob) {
        zun::LogError("The settings window lacks " + spatial_name + " or " + knob_name);
        return;
    }
    // Held weakly, so neither the handler nor a drag keeps the knob alive; once it is gone, lock()
    // gives null and OnInputEvent ignores the events.
    zun::WeakObject weak_knob = knob;
    spatial->SetOnMouseDown([this, weak_knob, spatial_name, volume_factor_name](const zun::PointerEvent&) {
        knob_to_drag_ = weak_knob;
        drag_spatial_ = spatial_name;
        drag_factor_ = volume_factor_name;
    });
}

bool Settings::OnInputEvent(const zun::InputEvent& event) {
    zun::ObjectPtr knob = knob_to_drag_.lock();
    if (!knob) return false;
    if (event.kind != zun::InputEvent::Kind::MouseMove && event.kind != zun::InputEvent::Kind::MouseUp) return false;
    // The pointer is in screen units, the knob's ends in local ones, hence the offset. With the
    // window at x 100 the ends lie at -353 and 553, so a pointer at 600 puts the knob at local
    // 453.
    const double x = event.position.x;
    if (x < kKnobMin + object_offset_) {
        knob->SetPosition({kKnobMin, knob->GetPosition().y});
    } else if (x > kKnobMax + object_offset_) {
        knob->SetPosition({kKnobMax, knob->GetPosition().y});
    } else {
        knob->SetGlobalPosition({x, knob->GetGlobalPosition().y});
    }
    // Only the track's own release stores the volume and ends the drag; a release elsewhere still moves the knob.
    zun::ObjectPtr track = object_->GetChild(drag_spatial_);
    if (event.kind == zun::InputEvent::Kind::MouseUp && track && IsOnTrack(*track, event.position)) {
        SaveKnobsValues(knob->GetName(), drag_factor_);
        knob_to_drag_.reset();
    }
    return true;
}

void Settings::SaveKnobsValues(const std::string& child_name, const std::string& factor_name) {
    zun::ObjectPtr knob = object_->GetChild(child_name);
    if (!knob) return;
    // A knob at 226.5 stores (226.5 + 453) / 906 = 0.75.
    zun::GetApplication().SetAudioVolume(factor_name, (knob->GetPosition().x - kKnobMin) / kProgressLength);
}

void Settings::CloseAndDetachSettings() {
    object_->Detach();
}

}  // namespace game::ui
