#include "zun/animation/FrameAnimation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>

#include "zun/core/Log.h"
#include "zun/data/DataStorage.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Application.h"
#include "zun/scene/Object.h"
#include "zun/scene/Sprite.h"

namespace zun {
namespace {

// The two model forms differ by their type name alone.
struct SpriteAnimation {
    static std::shared_ptr<FrameAnimation> FromData(Object& object, const DataStorage& data) {
        return FrameAnimation::FromData(object, data, FrameAnimation::kSpriteTypeName);
    }
};
struct TextureAnimation {
    static std::shared_ptr<FrameAnimation> FromData(Object& object, const DataStorage& data) {
        return FrameAnimation::FromData(object, data, FrameAnimation::kTextureTypeName);
    }
};

std::optional<long> FrameNumber(std::string_view path) {
    std::string_view name = path.substr(path.rfind('/') + 1);
    long number = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return number;
}

// The folder's pictures named by numbers, in the order of those numbers ("10" after "9").
std::vector<std::string> ListFrames(const SpriteLibrary& sprites, const std::string& folder) {
    std::vector<std::pair<long, std::string>> numbered;
    for (std::string& path : sprites.ListFolder(folder))
        if (auto number = FrameNumber(path)) numbered.emplace_back(*number, std::move(path));
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    std::vector<std::string> frames;
    frames.reserve(numbered.size());
    for (auto& [number, path] : numbered) frames.push_back(std::move(path));
    return frames;
}

}  // namespace

ZUN_COMPONENT(SpriteAnimation, FrameAnimation::kSpriteTypeName)
ZUN_COMPONENT(TextureAnimation, FrameAnimation::kTextureTypeName)

FrameAnimation::FrameAnimation(std::string_view type_name) : type_name_(type_name) {}

void FrameAnimation::SetPath(const std::string& path) {
    path_ = path;
    frames_.clear();
    ResolvePath();
    Restart();
}

void FrameAnimation::ResolvePath() {
    if (path_.empty() || !frames_.empty() || !Application::Exists()) return;
    // Without pictures installed (a test without a display) the folder is listed once they are.
    SpriteLibrary* sprites = GetApplication().FindSprites();
    if (!sprites) return;
    frames_ = ListFrames(*sprites, path_);
    if (frames_.empty()) LogError("no frames in the picture folder \"" + path_ + "\"");
}

void FrameAnimation::SetFrames(std::vector<std::string> frames) {
    path_.clear();
    frames_ = std::move(frames);
    Restart();
}

void FrameAnimation::SetFrame(int frame) {
    int last = static_cast<int>(frames_.size()) - 1;
    frame_ = std::clamp(frame, 0, std::max(last, 0));
    time_ = 0;
    finished_ = false;
    Show();
}

void FrameAnimation::OnAdded() {
    ResolvePath();
    // While a model is being made its sprite may come after this component: use one that is there, make none yet.
    Show(false);
}

void FrameAnimation::Show(bool make_sprite) {
    if (frames_.empty()) return;
    ShowPicture(frames_[static_cast<std::size_t>(frame_)], make_sprite);
}

void FrameAnimation::ShowPicture(const std::string& path, bool make_sprite) {
    Object* object = GetObject();
    if (!object) return;
    Sprite* sprite = object->GetComponent<Sprite>();
    if (!sprite && !make_sprite) return;
    if (!sprite) sprite = object->AddComponent<Sprite>("").get();
    if (sprite->GetPath() != path) sprite->SetPath(path);
    shown_ = true;
}

void FrameAnimation::Update(double dt) {
    if (!shown_) Show();
    if (finished_ || frames_.empty() || fps_ <= 0) return;
    time_ += dt;
    double frame_length = 1 / fps_;
    if (time_ < frame_length) return;
    auto steps = static_cast<int>(std::floor(time_ / frame_length));
    time_ -= steps * frame_length;
    int count = static_cast<int>(frames_.size());
    int next = frame_ + steps;
    if (next < count) {
        frame_ = next;
        Show();
        return;
    }
    if (cyclic_) {
        frame_ = next % count;
        Show();
        return;
    }
    Finish();
}

void FrameAnimation::Finish() {
    // The last frame stays on screen unless the data blanks it.
    frame_ = static_cast<int>(frames_.size()) - 1;
    finished_ = true;
    if (blank_at_end_)
        ShowPicture("");
    else
        Show();
    Object* object = GetObject();
    if (on_finish_) {
        // The handler may replace itself or remove this component: call a copy.
        std::function<void()> handler = on_finish_;
        try {
            handler();
        } catch (...) {
            std::exception_ptr error = std::current_exception();
            Guarded("a frame animation's finish handler", [&] { std::rethrow_exception(error); });
        }
    }
    if (detach_on_finish_ && object && GetObject() == object) object->Detach();
}

std::shared_ptr<FrameAnimation> FrameAnimation::FromData(Object& /*object*/, const DataStorage& data,
                                                         std::string_view type_name) {
    auto animation = std::make_shared<FrameAnimation>(type_name);
    animation->SetFPS(data.GetFloat("FPS", 30));
    animation->SetCyclic(data.GetBool("Cyclic", false));
    animation->SetBlankAtEnd(data.GetBool("BlankAtEnd", false));
    animation->SetDetachOnFinish(data.GetBool("DetachOnFinish", false));
    animation->SetEnabled(data.GetBool("Enabled", true));
    if (data.HasArray("Frames")) {
        std::vector<std::string> frames;
        for (const DataPtr& item : data.GetDataArray("Frames")) frames.push_back(item->Get("Texture"));
        if (frames.empty()) frames = data.GetValueArray("Frames");
        animation->SetFrames(std::move(frames));
    } else if (auto path = data.GetString("Path")) {
        animation->SetPath(*path);
    }
    return animation;
}

}  // namespace zun
