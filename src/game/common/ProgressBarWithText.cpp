/*
 * Two scripts that fill a bar by cutting a sprite to a fraction of its authored width. Init
 * measures that width once, so it has to run before the first fill, while the sprite still has its
 * full size. ProgressBarWithText also rewrites the remaining time on each fill, and its glow runs
 * apart from the fill, on a timeline that drives a second sprite.
 */
#include "game/common/ProgressBarWithText.h"

#include <algorithm>
#include <cmath>

#include "toolbox/TextFunctions.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Debug.h"
#include "zun/core/Log.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace game {

ZUN_SCRIPT(ProgressBarWithText)
ZUN_SCRIPT(SimpleProgressBar)

namespace {

constexpr zun::Vector kIconShift{48, 0};

zun::Sprite* SpriteOf(const zun::ObjectPtr& object) {
    return object ? object->GetComponent<zun::Sprite>() : nullptr;
}

double Fraction(double progress) {
    return std::isnan(progress) ? 0 : std::clamp(progress, 0.0, 1.0);
}

}  // namespace

void ProgressBarWithText::Init(zun::Object& object) {
    Script::Init(object);
    line_ = object.GetChild("Line");
    zun::Sprite* sprite = SpriteOf(line_);
    if (!sprite) {
        zun::LogError("A progress bar with text without its Line");
        return;
    }
    // Measured before the sprite is cut to zero width; in the other order full_width_ would be 0
    // and later fills would stay empty.
    zun::Vector size = sprite->GetDrawSize();
    full_width_ = size.x;
    line_height_ = size.y;
    sprite->SetSize(zun::Vector{0, line_height_});
}

void ProgressBarWithText::SetIcon(zun::Object& icon) {
    object_->SetPosition(object_->GetPosition() + kIconShift);
    if (zun::ObjectPtr background = object_->GetChild("IconBackground")) {
        background->RenderSwitch().Set(true);
        icon.AttachTo(*background);
    }
}

void ProgressBarWithText::SetProgress(double progress, double full_progress_time) {
    double fill = Fraction(progress);
    if (zun::Sprite* sprite = SpriteOf(line_)) sprite->SetSize(zun::Vector{full_width_ * fill, line_height_});
    zun::ObjectPtr text = object_->GetChild("Text");
    // The elapsed part is rounded down, so a whole total never shows less time than is left: 10 s
    // at 0.25 gives 10 - floor(2.5) = 8.
    if (auto* component = text ? text->GetComponent<zun::Text>() : nullptr)
        component->SetText(toolbox::GetTimeString(full_progress_time - std::floor(full_progress_time * fill)));
}

void ProgressBarWithText::SetProgressBarGlowing(double glow_progress) {
    zun::ObjectPtr glow = object_->GetChild("LineGlow");
    zun::Sprite* sprite = SpriteOf(glow);
    if (!sprite) return;
    double height = sprite->GetDrawSize().y;
    sprite->SetSize(zun::Vector{0, height});
    auto timeline = object_->AddComponent<zun::Timeline>(kProgressBarGlowName);
    double width = full_width_;
    // Holds the glow weakly and the sizes by value, so the setter needs neither this script nor a
    // living glow.
    timeline->BindSetter([weak_glow = zun::WeakObject(glow), width, height](std::span<const double> values) {
        zun::ObjectPtr glow = weak_glow.lock();
        if (!glow) return;
        glow->SetAlpha(values[1]);
        if (auto* glow_sprite = glow->GetComponent<zun::Sprite>())
            glow_sprite->SetSize(zun::Vector{width * values[0], height});
    });
    // The values are a fraction of the full width and an alpha. For a glow_progress of 0.8 the
    // first second widens the glow to 0.4 and brightens it to 0.3, the second widens it to 0.8
    // while it fades out, and the third holds it there, invisible.
    timeline->Tween(0, {0, 0});
    timeline->Tween(1, {glow_progress / 2, 0.3}, zun::Easing::QuadIn);
    timeline->Tween(1, {glow_progress, 0}, zun::Easing::QuadOut);
    timeline->Tween(1, {glow_progress, 0}, zun::Easing::QuadOut);
    timeline->SetRemoveOnFinish(true);
}

void SimpleProgressBar::Init(zun::Object& object) {
    Script::Init(object);
    zun::Assert(object.GetChild("Back") != nullptr, "a simple progress bar without Back");
    front_ = object.GetChild("Front");
    zun::Assert(front_ != nullptr, "a simple progress bar without Front");
    // With assertions off, a missing front leaves the sizes at 0 and SetProgress does nothing.
    if (zun::Sprite* sprite = SpriteOf(front_)) {
        zun::Vector size = sprite->GetDrawSize();
        full_width_ = size.x;
        height_ = size.y;
    }
}

void SimpleProgressBar::SetProgress(double progress) {
    zun::Assert(progress >= 0 && progress <= 1, "a progress outside 0..1");
    if (zun::Sprite* sprite = SpriteOf(front_)) sprite->SetSize(zun::Vector{full_width_ * Fraction(progress), height_});
}

}  // namespace game
