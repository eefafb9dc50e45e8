/*
 * Gives the console its commands for loading, generating and editing models and for steering a
 * running quest. The constructor registers them and then lets the installers collected by WhenMade
 * add theirs; Current holds the one live set, which Find returns. Loading goes through Load, which
 * prefers a registered opener to plain creation, and the generating commands go through
 * WriteModel, which ends by reloading the models. The quest and the progress reset are reached
 * through weak references, so their commands log an error when the other side is gone.
 */
#include "toolbox/console/DeveloperCommands.h"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <vector>

#include "toolbox/console/Console.h"
#include "zun/core/Debug.h"
#include "zun/core/Format.h"
#include "zun/core/Log.h"
#include "zun/data/Model.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Application.h"

namespace toolbox {

namespace {

namespace fs = std::filesystem;

constexpr const char* kQuestChild = "Quest";
constexpr const char* kQuestModel = "Quest/Quest";

// Returned by reference, so the constructor and the destructor can set it.
DeveloperCommands*& Current() {
    static DeveloperCommands* current = nullptr;
    return current;
}

// Filled by static objects of the pieces, so it must exist before any of them.
std::vector<std::function<void(DeveloperCommands&)>>& Installers() {
    static std::vector<std::function<void(DeveloperCommands&)>> installers;
    return installers;
}

zun::ModelManager& Models() {
    return zun::GetApplication().GetModelManager();
}

// Only these four spellings count; "TRUE" or "yes" gives nothing, which the caller reports.
std::optional<bool> ReadFlag(const std::string& text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

// Text left over after the number makes it invalid, so "12fps" gives nothing.
std::optional<double> ReadNumber(const std::string& text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Both argument limits stay at 0, so the console refuses the command with any argument.
Console::Command NoArguments(std::function<void()> run) {
    return {.run = [run = std::move(run)](const Console::Arguments&) { run(); }};
}

// The limits of 1 make the console check the count first, so arguments[0] is there when this runs.
Console::Command OnePath(std::string usage, std::function<void(const std::string&)> run) {
    return {.usage = std::move(usage),
            .min_arguments = 1,
            .max_arguments = 1,
            .run = [run = std::move(run)](const Console::Arguments& arguments) { run(arguments[0]); }};
}

}  // namespace

// The registered commands hold this object and the destructor leaves them in the console, so they
// must not be run once it is gone.
DeveloperCommands::DeveloperCommands(Console& console) : console_(&console) {
    zun::Assert(!Current(), "one set of developer commands at a time");
    Current() = this;
    console.Register("ReloadModels", NoArguments([] { Models().ReloadAll(); }));
    console.Register("SaveModels", NoArguments([] { Models().SaveAll(); }));
    console.Register("Clear", NoArguments([this] { Clear(); }));
    console.Register("Load", OnePath("MODEL_PATH", [this](const std::string& path) { Load(path); }));
    console.Register("ClearAndLoad", OnePath("MODEL_PATH", [this](const std::string& path) { ClearAndLoad(path); }));
    console.Register("Edit", OnePath("MODEL_PATH", [this](const std::string& path) { Edit(path); }));
    console.Register("GenerateObject",
                     OnePath("MODEL_PATH", [this](const std::string& path) { GenerateObject(path); }));
    console.Register("GenerateObjectAndEdit", OnePath("MODEL_PATH", [this](const std::string& path) {
                         // A failed write skips the edit, so the scene on show stays.
                         if (GenerateObject(path)) Edit(path);
                     }));
    console.Register("GenerateObjectWithChildAnimationAndEdit",
                     {.usage = "PICTURE_FOLDER [CYCLIC] [FPS]",
                      .min_arguments = 1,
                      .max_arguments = 3,
                      .run = [this](const Console::Arguments& arguments) {
                          std::optional<bool> cyclic;
                          std::optional<double> fps;
                          // The test asks whether a value was read, not whether it is true, so
                          // "false" passes. An argument that was not given leaves its optional
                          // empty.
                          if (arguments.size() > 1 && !(cyclic = ReadFlag(arguments[1])))
                              return zun::LogError("Console: CYCLIC is true or false, not " + arguments[1]);
                          if (arguments.size() > 2 && !(fps = ReadNumber(arguments[2])))
                              return zun::LogError("Console: FPS is a number, not " + arguments[2]);
                          if (GenerateObjectWithAnimation(arguments[0], cyclic, fps)) Edit(arguments[0]);
                      }});
    console.Register("MoveToScene",
                     OnePath("SCENE_MODEL_PATH", [this](const std::string& path) { MoveToScene(path); }));
    console.Register("OpenZoom", OnePath("ZOOM_NAME", [this](const std::string& name) { OpenZoom(name); }));
    console.Register("ResetProgress", NoArguments([this] { ResetProgress(); }));
    // Run last, so a piece can replace a command from above by registering its name again.
    for (const auto& install : Installers()) install(*this);
}

DeveloperCommands::~DeveloperCommands() {
    // Another set that has taken the place meanwhile stays current.
    if (Current() == this) Current() = nullptr;
}

DeveloperCommands* DeveloperCommands::Find() {
    return Current();
}

// Runs the installer at once for a set that already exists and also keeps it for later sets, so a
// piece may call this before or after the set is made.
void DeveloperCommands::WhenMade(std::function<void(DeveloperCommands&)> install) {
    if (Current()) install(*Current());
    Installers().push_back(std::move(install));
}

// Takes away everything under the game root, including things the commands did not load, such as
// the quest or the bot's cursor.
void DeveloperCommands::Clear() {
    zun::Object& root = zun::GetApplication().GetGame();
    // The last child first, as each detach may run a child's own farewell.
    while (root.GetChildCount() > 0) root.GetChildren().back()->Detach();
}

// A path with an opener never falls back to plain creation: an opener that returns null is logged
// and the null is passed on.
zun::ObjectPtr DeveloperCommands::Load(const std::string& model_path) {
    if (auto opener = openers_.find(model_path); opener != openers_.end()) {
        zun::ObjectPtr object = opener->second();
        if (!object) zun::LogError(fmt::format("Console: {} did not open", model_path));
        return object;
    }
    return CreateAndAttach(model_path);
}

zun::ObjectPtr DeveloperCommands::CreateAndAttach(const std::string& model_path) {
    zun::ObjectPtr object = zun::CreateObject(model_path);
    if (!object) {
        zun::LogError(fmt::format("Console: no model {}", model_path));
        return nullptr;
    }
    object->AttachTo(zun::GetApplication().GetGame());
    return object;
}

zun::ObjectPtr DeveloperCommands::ClearAndLoad(const std::string& model_path) {
    Clear();
    return Load(model_path);
}

// The editor is switched on even when the load fails; the selection is then set from a null
// object.
zun::ObjectPtr DeveloperCommands::Edit(const std::string& model_path) {
    zun::ObjectPtr object = ClearAndLoad(model_path);
    SetEditor(true);
    editor_.selection = object;
    return object;
}

// Takes a path without the extension: "Room/Door" is written as Room/Door.xml.writing under the
// data folder and then renamed to Room/Door.xml. Until the rename, an existing model keeps its old
// content. False means that the reason was logged.
bool DeveloperCommands::WriteModel(const std::string& model_path, const std::string& xml) {
    // Checked before the typed path is joined to the data folder and a file is written there.
    if (!zun::IsSafeResourcePath(model_path)) {
        zun::LogError(fmt::format("Console: {} is not a resource path", model_path));
        return false;
    }
    if (Models().HasModel(model_path)) zun::Log(fmt::format("Warning: {} model has been overwritten", model_path));
    fs::path file = fs::path(Models().GetFolders().data) / (model_path + ".xml");
    std::error_code error;
    // A failure here is not reported at once; the file in the missing folder then cannot be
    // opened, and the check after the write logs it.
    fs::create_directories(file.parent_path(), error);
    fs::path beside = file;
    beside += ".writing";
    {
        // The inner block closes the stream, so its buffered text is written out before the
        // rename.
        std::ofstream out(beside, std::ios::binary | std::ios::trunc);
        out << xml;
        if (!out) {
            zun::LogError(fmt::format("Console: cannot write {}", beside.string()));
            return false;
        }
    }
    fs::rename(beside, file, error);
    if (error) {
        // Logged before the clean-up, as remove puts its own result into the same error variable.
        zun::LogError(fmt::format("Console: cannot write {}: {}", file.string(), error.message()));
        fs::remove(beside, error);
        return false;
    }
    // Loaded models are read again, and a path that was missing is looked up anew.
    Models().ReloadAll();
    return true;
}

bool DeveloperCommands::GenerateObject(const std::string& model_path) {
    return WriteModel(model_path, "<Object/>\n");
}

// The folder serves twice, as the source of the pictures and as the path of the model, so the
// model file lands beside the folder under its name.
bool DeveloperCommands::GenerateObjectWithAnimation(const std::string& folder, std::optional<bool> cyclic,
                                                    std::optional<double> fps) {
    zun::SpriteLibrary* sprites = zun::GetApplication().FindSprites();
    // Without a sprite library the list is empty, which is treated like a folder without pictures.
    std::vector<std::string> pictures = sprites ? sprites->ListFolder(folder) : std::vector<std::string>{};
    zun::Assert(!pictures.empty(), "no pictures in the folder " + folder);
    if (pictures.empty()) return false;
    // The element is left open so that the optional attributes can be appended; the final format
    // closes it. An option that was not given writes no attribute.
    std::string animation = fmt::format("<SpriteAnimation Path=\"{}\"", folder);
    if (cyclic) animation += fmt::format(" Cyclic=\"{}\"", *cyclic ? "true" : "false");
    if (fps) animation += fmt::format(" FPS=\"{}\"", zun::FormatNumber(*fps));
    return WriteModel(
        folder, fmt::format("<Object>\n    <Sprite Path=\"{}\"/>\n    {}/>\n</Object>\n", pictures[0], animation));
}

// The quest kit is looked up before anything is cleared, so a failed call leaves the scene as it
// was. A quest already under the root is kept and only asked to change its scene.
void DeveloperCommands::MoveToScene(const std::string& scene_model_path) {
    std::shared_ptr<IQuestScenes> quest = quest_.lock();
    if (!quest) return zun::LogError("Console: MoveToScene needs the quest kit, which is not running");
    zun::Object& root = zun::GetApplication().GetGame();
    if (!root.GetChild(kQuestChild)) {
        Clear();
        // The bare quest: it is about to show the asked scene, so its first scene is not loaded on the way.
        if (!CreateAndAttach(kQuestModel)) return;
    }
    quest->MoveToScene(scene_model_path);
}

// Unlike MoveToScene, this loads no quest; it only passes the name to the kit.
void DeveloperCommands::OpenZoom(const std::string& zoom_name) {
    std::shared_ptr<IQuestScenes> quest = quest_.lock();
    if (!quest) return zun::LogError("Console: OpenZoom needs the quest kit, which is not running");
    quest->OpenZoom(zoom_name);
}

void DeveloperCommands::ResetProgress() {
    // The locked pointer keeps the other side alive for the length of the call.
    std::shared_ptr<IProgressReset> reset = reset_.lock();
    if (!reset) return zun::LogError("Console: ResetProgress needs the game's shell, which is not running");
    reset->ResetProgress();
}

}  // namespace toolbox
