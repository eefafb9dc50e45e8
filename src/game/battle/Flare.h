// The look of a flare in battle. The flare object "Base/Flare" (script `Flare`) stands where a thrown flare has
// landed and shows, for the flare's time, a ring that empties clockwise: its child "TimeCircle" (script `TimeCircle`)
// is two half rings, each turning inside the half of the circle that its side clips to. When the time is over the
// flare removes itself and reports. Two marks play where a flare is aimed, from the moment it is thrown: sparks and a
// fading ring on open ground, a reticle that fades and grows on an enemy building.
#pragma once

#include <functional>
#include <string_view>

#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

class Flare : public zun::Script {
public:
    static constexpr const char* kModel = "Base/Flare";
    static constexpr const char* kTimeCircle = "TimeCircle";
    static constexpr const char* kAppearName = "Appear";
    static constexpr const char* kUpdateName = "FlareUpdate";
    static constexpr double kAppearTime = 0.5;
    static constexpr double kUpdateRate = 30;

    // Fades the time circle in.
    void Init(zun::Object& object) override;
    // Runs the countdown over `time` seconds (above 0, asserted); at its end the flare detaches itself and then calls
    // `on_finish`.
    void SetTimer(double time, std::function<void()> on_finish = {});
    // Percent from 0 to 100: the right half empties first, then the left.
    void ShowTimeCircleActivationVisualProgress(double percent);
    double GetProgress() const { return progress_; }

private:
    zun::Object* object_ = nullptr;
    double progress_ = 0;
};

class TimeCircle : public zun::Script {
public:
    static constexpr const char* kLeft = "ElementHalfLeft";
    static constexpr const char* kRight = "ElementHalfRight";
    static constexpr const char* kHalfSprite = "ElementHalfSprite";
    static constexpr const char* kHalfSpriteModel = "/Data/ElementHalfSpriteBlue";

    // Makes a half ring for each side and clips each side to its own half of the circle.
    void Init(zun::Object& object) override;
};

inline constexpr const char* kLandingMarkModel = "Base/FlareLandingMark";
inline constexpr const char* kTargetMarkModel = "Base/TargetMark";
inline constexpr const char* kFlareParticlesModel = "Common/ParticleSystem/Flare";

// Sparks rising from the parent, swelling and dying away over 1.1 x `duration`, while the mark fades out in 1 s; then
// `on_finish`. The parent carries the timeline "FlareAnimation".
void StartLandingMarkAnimation(zun::Object& parent, double duration, zun::Object& mark,
                               std::function<void()> on_finish);
// The mark fades and, at the end, grows to 1.3 over 1.1 x `duration`; then `on_finish`.
void StartTargetMarkAnimation(zun::Object& parent, double duration, zun::Object& mark, std::function<void()> on_finish);

}  // namespace game
