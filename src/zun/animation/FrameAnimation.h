// Frame animations on an object's sprite: "Zun::Components::SpriteAnimation" and "Zun::Components::TextureAnimation"
// play the pictures <Path>/0, <Path>/1, ... (or a given list) at FPS. They can be set, frozen and restarted, have one
// replaceable finish handler, and can loop, blank the sprite at the end, or detach their object, by data alone.
// A folder's pictures come from the application's sprite library, numbered frames only and in number order. The two
// type names behave alike. The object's sprite shows the frames; one is made when the object has none.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zun/scene/Component.h"

namespace zun {

class FrameAnimation : public Component {
public:
    static constexpr std::string_view kSpriteTypeName = "Zun::Components::SpriteAnimation";
    static constexpr std::string_view kTextureTypeName = "Zun::Components::TextureAnimation";

    explicit FrameAnimation(std::string_view type_name = kSpriteTypeName);
    std::string_view GetTypeName() const override { return type_name_; }

    // Frames from a folder of pictures (<path>/0, <path>/1, ...) or an explicit list; either starts again at frame 0.
    void SetPath(const std::string& path);
    void SetFrames(std::vector<std::string> frames);
    const std::vector<std::string>& GetFrames() const { return frames_; }
    void SetFPS(double fps) { fps_ = fps; }
    void SetCyclic(bool cyclic) { cyclic_ = cyclic; }
    void SetBlankAtEnd(bool blank) { blank_at_end_ = blank; }
    void SetDetachOnFinish(bool detach) { detach_on_finish_ = detach; }
    // Shows a frame and plays on from it.
    void SetFrame(int frame);
    int GetFrame() const { return frame_; }
    void Restart() {
        SetFrame(0);
        finished_ = false;
    }
    // A cyclic animation never finishes.
    bool IsFinished() const { return finished_; }
    void SetOnFinish(std::function<void()> handler) { on_finish_ = std::move(handler); }

    // The model form; `type_name` tells the two registered forms apart.
    static std::shared_ptr<FrameAnimation> FromData(Object& object, const DataStorage& data,
                                                    std::string_view type_name = kSpriteTypeName);

protected:
    bool WantsUpdate() const override { return true; }
    void Update(double dt) override;
    void OnAdded() override;

private:
    void Show(bool make_sprite = true);
    void ShowPicture(const std::string& path, bool make_sprite = true);
    void ResolvePath();
    void Finish();
    std::string type_name_;
    std::string path_;
    std::vector<std::string> frames_;
    double fps_ = 30;
    bool cyclic_ = false;
    bool blank_at_end_ = false;
    bool detach_on_finish_ = false;
    bool finished_ = false;
    // Whether the object's sprite got a frame yet.
    bool shown_ = false;
    int frame_ = 0;
    double time_ = 0;
    std::function<void()> on_finish_;
};

}  // namespace zun
