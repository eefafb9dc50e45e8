/*
 * Builds the help bubble as one scene object with the tail, panel, text and optional characters as
 * its children, so moving or fading the parent object carries them all. The bubble starts
 * transparent, and Show and Hide both go through Fade, which drives its alpha. No separate
 * visibility flag is kept: the queries read the state back from the object.
 */
#include "kits/match3/HintBubble.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kits/match3/KitSupplements.h"
#include "toolbox/VisibilityPolicies.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace kits::match3 {

namespace {

constexpr double kTextMargin = 18;
constexpr double kTailSize = 26;

}  // namespace

// Objects without a text component are left alone. Only "HintText" touches the outline;
// "LargeText" keeps whatever was set.
void TextStyle::Apply(zun::Object& text_object, const std::string& style) {
    auto* text = text_object.GetComponent<zun::Text>();
    if (!text) return;
    if (style == "HintText") {
        text->SetSize(26);
        text->SetColor(zun::Color::FromArgb(0xFF3A2A18));
        text->SetOutline(false);
    } else if (style == "LargeText") {
        text->SetSize(72);
        text->SetColor(zun::Color::FromArgb(0xFFFFE9A8));
    }
}

Hint::Hint(zun::Object& parent, int width, int height, const std::string& style, const std::string& text,
           zun::Vector point, std::optional<zun::Vector> target)
    : object_(zun::Object::Create("Hint")), size_{width * kUnit, height * kUnit} {
    object_->SetPosition(point);
    object_->SetAlpha(0);
    object_->SetRenderOrder(250);
    // Measured from the bubble's centre. With no target, or one exactly at the centre, there is no
    // direction and so no tail.
    if (const zun::Vector toward = target ? *target - (point + size_ * 0.5) : zun::Vector{}; toward.Length() > 0) {
        // The tail: two small discs just outside the bubble's edge, on the way to the target.
        const zun::Vector half = size_ * 0.5;
        // The smaller ratio is the side that the line to the target meets first. For a 384 x 144
        // bubble and a target 400 right and 100 down of the centre, the ratios are 0.48 and 0.72,
        // so the edge point is (384, 120). The start value never survives, as one component is not
        // zero.
        double reach = 1e300;
        if (toward.x != 0) reach = std::min(reach, half.x / std::abs(toward.x));
        if (toward.y != 0) reach = std::min(reach, half.y / std::abs(toward.y));
        const zun::Vector edge = half + toward * reach;
        const zun::Vector direction = toward * (1 / toward.Length());
        for (const auto& [size, distance] : {std::pair{kTailSize, 14.0}, std::pair{kTailSize * 0.6, 34.0}}) {
            zun::ObjectPtr tail = zun::Object::Create("Tail");
            auto sprite = tail->AddComponent<zun::Sprite>("", "Kits/Match3/HintTail");
            sprite->SetSize(zun::Vector{size, size});
            tail->SetPosition(edge + direction * distance);
            tail->AttachTo(*object_);
        }
    }
    zun::ObjectPtr panel = zun::Object::Create("Panel");
    auto sprite = panel->AddComponent<zun::Sprite>("", "Kits/Match3/HintBubble");
    sprite->SetSize(size_);
    // With the pivot in the corner the panel covers 0 to size_, the space in which the text, tail
    // and characters are placed.
    sprite->SetPivot(zun::Vector{0, 0});
    panel->AttachTo(*object_);
    zun::ObjectPtr label = zun::Object::Create("Text");
    auto text_component = label->AddComponent<zun::Text>("");
    text_component->SetWidth(size_.x - 2 * kTextMargin);
    label->SetPosition(zun::Vector{kTextMargin, kTextMargin});
    TextStyle::Apply(*label, style);
    text_component->SetText(text);
    label->AttachTo(*object_);
    object_->AttachTo(parent);
}

Hint::~Hint() {
    object_->Detach();
}

void Hint::AddSprite(const std::string& path, double distance, Side side) {
    zun::ObjectPtr character = zun::Object::Create(path);
    auto sprite = character->AddComponent<zun::Sprite>("", SpritePicture(path));
    const double half = sprite->GetDrawSize().x / 2;
    const double x = side == Side::left_side ? -distance - half : size_.x + distance + half;
    character->SetPosition(zun::Vector{x, size_.y / 2});
    character->AttachTo(*object_);
    // A character that would stand past the left edge of the level moves the bubble in with it, so it is seen whole.
    const double left = object_->GetPosition().x + x - half;
    if (left < 0) object_->SetPosition(object_->GetPosition() + zun::Vector{-left, 0});
}

void Hint::Show(double fade) {
    Fade(true, fade);
}

void Hint::Hide(double fade) {
    Fade(false, fade);
}

void Hint::Fade(bool visible, double time) {
    // The callback is copied when the fade starts, so on_show and on_hide have to be set before
    // Show or Hide; a later change does not reach a fade under way.
    auto finish = visible ? on_show : on_hide;
    toolbox::VisibilityChangePolicies::ChangeAlpha policy(0, 1, time);
    policy.SetVisible(*object_, visible, [finish] {
        if (finish) finish();
    });
}

bool Hint::IsVisible() const {
    // The alpha range has to be the same as in Fade, or the state would be misread.
    return toolbox::VisibilityChangePolicies::ChangeAlpha(0, 1, 1).IsVisible(*object_);
}

bool Hint::IsChangingState() const {
    return toolbox::VisibilityChangePolicies::ChangeAlpha(0, 1, 1).IsChangingVisibility(*object_);
}

}  // namespace kits::match3
