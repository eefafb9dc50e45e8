// A speech bubble with a short help text that the board shows over the level: the preview's reminder to start and
// the hidden-object phase's advice. It fades in and out, can carry a character beside it, and can point at a spot of
// the level with a small tail. Dropping the last reference takes it off the screen.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "zun/math/Vector.h"
#include "zun/scene/Object.h"

namespace kits::match3 {

class Hint {
public:
    enum class Side { left_side, right_side };
    // One unit of the bubble's width and height, in pixels of the level.
    static constexpr double kUnit = 24;

    // A bubble `width` x `height` units large whose top left corner is at `point` of `parent`, pointing at `target`
    // when one is given. `style` names the text style ("HintText").
    Hint(zun::Object& parent, int width, int height, const std::string& style, const std::string& text,
         zun::Vector point, std::optional<zun::Vector> target = std::nullopt);
    ~Hint();
    Hint(const Hint&) = delete;
    Hint& operator=(const Hint&) = delete;

    // Puts the sprite beside the bubble, `distance` pixels from its edge, centred on its height; a sprite that would
    // stand past the parent's left edge moves the bubble right until it is inside.
    void AddSprite(const std::string& path, double distance, Side side);
    void Show(double fade);
    void Hide(double fade);
    // Visible while shown or on its way to being shown.
    bool IsVisible() const;
    bool IsChangingState() const;
    const zun::ObjectPtr& GetObject() const { return object_; }

    // Hidden by the next left click.
    bool auto_hide = false;
    std::function<void()> on_show;
    std::function<void()> on_hide;

private:
    void Fade(bool visible, double time);

    zun::ObjectPtr object_;
    zun::Vector size_;
};

// Sets a text component's size, colour and alignment after a named style: "HintText", "LargeText"; other names keep
// the defaults.
class TextStyle {
public:
    static void Apply(zun::Object& text_object, const std::string& style);
};

}  // namespace kits::match3
