// Makes an object a button ("Zun::Components::Button"): a caption child whose text it sets, an enabled flag, and the
// looks "default", "pressed" and "disabled" (children of those names, shown one at a time; without them a disabled
// button turns grey and a pressed one darkens). A disabled button still covers what is below it; its click handler
// does not run.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "zun/scene/Component.h"

namespace zun {

class Text;

class Button : public Component {
public:
    static constexpr std::string_view kTypeName = "Zun::Components::Button";

    Button() = default;
    std::string_view GetTypeName() const override { return kTypeName; }

    void SetEnabled(bool enabled) override;
    void SetCaption(const std::string& text);
    // The child that holds the caption's text ("Caption" by default).
    void SetCaptionChild(std::string name) { caption_child_ = std::move(name); }
    // Runs on release over the button while it is enabled.
    void SetOnClick(std::function<void()> handler);
    bool IsPressed() const { return pressed_; }

    static std::shared_ptr<Button> FromData(Object& object, const DataStorage& data);

protected:
    void OnAdded() override;

private:
    void ShowLook();
    void SetPressed(bool pressed);
    Text* FindCaption() const;
    std::string caption_child_ = "Caption";
    std::function<void()> on_click_;
    bool pressed_ = false;
    bool darkened_ = false;
};

}  // namespace zun
