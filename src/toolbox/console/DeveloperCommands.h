// The developer's commands of the console: reload and save models, swap what the game shows, make new object models
// and open them in the editor, move into a quest scene and reset the player's progress. They are thin sequences of
// engine operations on the game's root object. Moving into a scene, opening a close-up and resetting progress belong
// to the quest kit and the shell: those pieces fill the interfaces below when they run, and until they do the
// commands say that they are not there.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "zun/scene/Object.h"

namespace toolbox {

class Console;

// The quest kit's side of "MoveToScene" and "OpenZoom": the running quest moves to a scene model, and a close-up of
// its current scene is shown.
class IQuestScenes {
public:
    virtual ~IQuestScenes() = default;
    virtual void MoveToScene(const std::string& scene_model_path) = 0;
    virtual void OpenZoom(const std::string& zoom_name) = 0;
};

// The shell's side of "ResetProgress".
class IProgressReset {
public:
    virtual ~IProgressReset() = default;
    virtual void ResetProgress() = 0;
};

// What "Edit" leaves for an editor: the editor flag and the object selected in it.
struct EditorState {
    bool enabled = false;
    std::weak_ptr<zun::Object> selection;
};

class DeveloperCommands {
public:
    // Registers the commands into the console. At most one lives at a time; Find gives it to the pieces that fill
    // the interfaces.
    explicit DeveloperCommands(Console& console);
    ~DeveloperCommands();
    DeveloperCommands(const DeveloperCommands&) = delete;
    DeveloperCommands& operator=(const DeveloperCommands&) = delete;
    static DeveloperCommands* Find();
    // Runs `install` on the commands that live now and on every set made later: a piece linked into the program
    // hands over its side of the commands this way, whichever of the two comes first.
    static void WhenMade(std::function<void(DeveloperCommands&)> install);

    // Held weakly: a piece that goes away takes its commands with it.
    void SetQuestScenes(std::weak_ptr<IQuestScenes> quest) { quest_ = std::move(quest); }
    void SetProgressReset(std::weak_ptr<IProgressReset> reset) { reset_ = std::move(reset); }
    // A model that its piece opens its own way (a quest shows its scene): Load of that path calls `open` in place of
    // creating and attaching the object, and returns what it returns.
    using Opener = std::function<zun::ObjectPtr()>;
    void SetOpener(const std::string& model_path, Opener open) { openers_[model_path] = std::move(open); }
    const EditorState& GetEditor() const { return editor_; }
    // Switches the game into the editor mode, or out of it.
    void SetEditor(bool enabled) { editor_.enabled = enabled; }
    // Where the pieces register commands of their own.
    Console& GetConsole() const { return *console_; }

    // The commands as calls, for what is not typed.
    void Clear();
    zun::ObjectPtr Load(const std::string& model_path);
    zun::ObjectPtr ClearAndLoad(const std::string& model_path);
    zun::ObjectPtr Edit(const std::string& model_path);
    // A fresh object model at the path, written into the data package over any model that was there.
    bool GenerateObject(const std::string& model_path);
    // An object model that plays the pictures of a folder (`<folder>/0`, `<folder>/1`, ...) as its animation.
    bool GenerateObjectWithAnimation(const std::string& folder, std::optional<bool> cyclic, std::optional<double> fps);
    void MoveToScene(const std::string& scene_model_path);
    void OpenZoom(const std::string& zoom_name);
    void ResetProgress();

private:
    bool WriteModel(const std::string& model_path, const std::string& xml);
    zun::ObjectPtr CreateAndAttach(const std::string& model_path);

    Console* console_;
    EditorState editor_;
    std::weak_ptr<IQuestScenes> quest_;
    std::weak_ptr<IProgressReset> reset_;
    std::map<std::string, Opener> openers_;
};

}  // namespace toolbox
