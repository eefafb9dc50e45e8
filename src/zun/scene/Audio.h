// A sound on a scene object ("Zun::Components::Audio"): an explosion's bang, a menu's tune. It starts with its object
// (once the object is on the scene and updates), pauses while its object does not update and goes on from there when
// it does again, and stops when it is removed or its object dies. A one-shot runs its finish handler once it has
// played to the end, or in its first update when it cannot play at all; a cyclic one plays until stopped.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zun/audio/SoundManager.h"
#include "zun/scene/Component.h"

namespace zun {

class Audio : public Component {
public:
    static constexpr std::string_view kTypeName = "Zun::Components::Audio";

    explicit Audio(std::string path = "", SoundOptions options = {});
    ~Audio() override;
    std::string_view GetTypeName() const override { return kTypeName; }

    const std::string& GetPath() const { return path_; }
    // A new path takes effect at the next Play.
    void SetPath(std::string path) { path_ = std::move(path); }
    const SoundOptions& GetOptions() const { return options_; }
    void SetVolume(double volume);
    void SetPitch(double pitch);
    void SetPan(double pan);
    void SetCyclic(bool cyclic) { options_.cyclic = cyclic; }
    void SetStream(bool stream) { options_.stream = stream; }
    void SetGroup(SoundGroup group) { options_.group = group; }

    // Starts the sound again from its beginning (paused until its object updates).
    void Play();
    // Stops it; it starts again only by Play.
    void Stop();
    // Started and not yet played out or stopped; also while paused with its object.
    bool IsPlaying() const;
    // The one handler, run when a one-shot has played to its end; setting one replaces the last.
    void SetOnFinish(std::function<void()> handler) { on_finish_ = std::move(handler); }

    static std::shared_ptr<Audio> FromData(Object& object, const DataStorage& data);

protected:
    void OnAdded() override;
    void OnRemoved() override;
    void OnActiveChanged(bool active) override;
    bool WantsUpdate() const override { return true; }
    void Update(double dt) override;

private:
    bool IsObjectActive() const;
    void Start();
    void Finish();
    void Release();

    std::string path_;
    SoundOptions options_;
    std::optional<SoundId> sound_;
    // Waiting to start with its object, or to be told by Play; false once it has played or was stopped.
    bool pending_start_ = true;
    bool finished_ = false;
    std::function<void()> on_finish_;
};

}  // namespace zun
