/*
 * Turns pointer events on an object into a pressed state, a click and a matching look. OnAdded
 * hangs the mouse handlers on the object; they go through SetPressed, and both it and SetEnabled
 * end in ShowLook, which works out the look afresh from the two flags and the look children it
 * finds. Only the darkening carries over from one look to the next, since it alters colours in
 * place and has to be taken back later.
 */
#include "zun/scene/Button.h"

#include "zun/core/Log.h"
#include "zun/data/DataStorage.h"
#include "zun/scene/Object.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Text.h"

namespace zun {

ZUN_COMPONENT(Button, Button::kTypeName)

namespace {
constexpr std::string_view kDefaultLook = "default";
constexpr std::string_view kPressedLook = "pressed";
constexpr std::string_view kDisabledLook = "disabled";
constexpr std::string_view kGreyName = "ButtonGrey";
// A pressed button without a look of its own is drawn at this share of its colour.
constexpr double kPressedShade = 0.75;
}  // namespace

std::shared_ptr<Button> Button::FromData(Object& /*object*/, const DataStorage& data) {
    auto button = std::make_shared<Button>();
    if (auto caption = data.GetString("Caption")) button->caption_child_ = *caption;
    // The base version is called directly: there is no object to show a look on yet, and OnAdded
    // shows the first one.
    button->Component::SetEnabled(data.GetBool("Enabled", true));
    return button;
}

void Button::OnAdded() {
    Object* object = GetObject();
    // The handlers live on the object, which may outlive this component: they reach it weakly.
    std::weak_ptr<Component> weak = weak_from_this();
    auto self = [weak]() -> Button* {
        auto component = weak.lock();
        // A removed component can stay alive until the frame ends, so a successful lock alone does
        // not mean the button still counts.
        return component && !component->IsRemoved() ? static_cast<Button*>(component.get()) : nullptr;
    };
    object->SetOnMouseDown([self](const PointerEvent&) {
        if (Button* button = self()) button->SetPressed(true);
    });
    object->SetOnMouseLeave([self](const PointerEvent&) {
        if (Button* button = self()) button->SetPressed(false);
    });
    object->SetOnMouseUp([self](const PointerEvent&) {
        Button* button = self();
        if (!button) return;
        // Let go before the enabled check, so that a button disabled while held does not stay
        // pressed, and before the click, so that its handler finds the button up.
        button->SetPressed(false);
        if (!button->IsEnabled() || !button->on_click_) return;
        // A copy: the click may replace the handler or end the button.
        std::function<void()> click = button->on_click_;
        click();
    });
    ShowLook();
}

void Button::SetEnabled(bool enabled) {
    Component::SetEnabled(enabled);
    ShowLook();
}

void Button::SetPressed(bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    ShowLook();
}

void Button::SetOnClick(std::function<void()> handler) {
    on_click_ = std::move(handler);
}

Text* Button::FindCaption() const {
    Object* object = GetObject();
    if (!object) return nullptr;
    ObjectPtr child = object->GetChild(caption_child_);
    // A missing child and a child without a Text end the same way: an error in the log and no
    // caption to change.
    Text* text = child ? child->GetComponent<Text>() : nullptr;
    if (!text) LogError("button \"" + object->GetName() + "\" has no caption text in \"" + caption_child_ + "\"");
    return text;
}

void Button::SetCaption(const std::string& text) {
    if (Text* caption = FindCaption()) caption->SetText(text);
}

void Button::ShowLook() {
    Object* object = GetObject();
    if (!object) return;
    bool enabled = IsEnabled();
    ObjectPtr normal = object->GetChild(kDefaultLook);
    ObjectPtr pressed = object->GetChild(kPressedLook);
    ObjectPtr disabled = object->GetChild(kDisabledLook);

    // Stays null when there is no "default" child; the loop below then hides whichever other looks
    // exist, unless one of them is chosen.
    Object* shown = normal.get();
    bool grey = false;
    bool darken = false;
    if (!enabled) {
        if (disabled)
            shown = disabled.get();
        else
            grey = true;
    } else if (pressed_) {
        if (pressed)
            shown = pressed.get();
        else
            darken = true;
    }
    for (Object* look : {normal.get(), pressed.get(), disabled.get()})
        if (look) look->RenderSwitch().Set(look == shown);

    Shader* shader = object->GetComponent<Shader>(kGreyName);
    // The shader is added the first time grey is needed; after that it is only switched on and
    // off.
    if (grey && !shader) shader = object->AddComponent<Shader>(std::string(kGreyName)).get();
    if (shader) shader->SetEnabled(grey);

    // The darkening scales the colours that were there before the press.
    if (darken != darkened_) {
        // Going back multiplies by the inverse: a red of 0.8 falls to 0.6, and 0.6 / 0.75 gives
        // 0.8 again. The test against darkened_ keeps repeated calls from scaling twice. Alpha is
        // left as it is.
        double factor = darken ? kPressedShade : 1 / kPressedShade;
        for (Object* tinted : {object, normal.get()}) {
            if (!tinted) continue;
            Color color = tinted->GetColor();
            tinted->SetColor({color.a, color.r * factor, color.g * factor, color.b * factor});
        }
        darkened_ = darken;
    }
}

}  // namespace zun
