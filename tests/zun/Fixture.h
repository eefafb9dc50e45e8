// What an engine test stands on: a temporary data folder to write models into, an application made over it, and the
// log's errors collected, so that a test expects the errors it provokes and fails on any other. Probe is a component
// whose callbacks a test fills in.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zun/core/Log.h"
#include "zun/data/Model.h"
#include "zun/scene/Application.h"
#include "zun/scene/Component.h"
#include "zun/scene/Object.h"
#include "zun/scene/Scene.h"

namespace zun::testing {

// A folder under the system's temporary folder, removed with everything in it when this goes.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zun-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& GetPath() const { return path_; }
    // Writes a file at a path relative to the folder, making the folders on the way.
    void Write(const std::string& relative, std::string_view content) const {
        std::filesystem::path file = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

private:
    std::string path_;
};

// Collects what is logged while it lives; errors apart.
class LogCatcher {
public:
    LogCatcher() {
        previous_ = SetLogSink([this](LogLevel level, std::string_view line) {
            (level == LogLevel::Error ? errors_ : lines_).emplace_back(line);
        });
    }
    ~LogCatcher() { SetLogSink(previous_); }
    LogCatcher(const LogCatcher&) = delete;
    LogCatcher& operator=(const LogCatcher&) = delete;

    const std::vector<std::string>& GetLines() const { return lines_; }
    std::vector<std::string> TakeErrors() { return std::exchange(errors_, {}); }

private:
    LogSink previous_;
    std::vector<std::string> lines_;
    std::vector<std::string> errors_;
};

// A component with callbacks filled in by the test. It takes part in the update walk.
class Probe : public Component {
public:
    std::function<void(Probe&, double dt)> on_update;
    std::function<void(Probe&)> on_removed;
    std::vector<bool> active_changes;
    int updates = 0;

    explicit Probe(std::function<void(Probe&, double)> update = {}) : on_update(std::move(update)) {}
    std::string_view GetTypeName() const override { return "Test::Probe"; }

protected:
    bool WantsUpdate() const override { return true; }
    void Update(double dt) override {
        ++updates;
        if (auto update = on_update) update(*this, dt);
    }
    void OnRemoved() override {
        if (auto removed = on_removed) removed(*this);
    }
    void OnActiveChanged(bool active) override { active_changes.push_back(active); }
};

// A test with an application over a temporary data folder. Models written before the first use of App() (or
// before their first read) are seen; the application is made on first use.
class EngineTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void WriteModel(const std::string& path, std::string_view xml) { data_.Write(path + ".xml", xml); }
    Application& App() {
        if (!app_) {
            settings_.data_folder = data_.GetPath();
            settings_.assets_folder = assets_.GetPath();
            settings_.audio = false;
            app_ = std::make_unique<Application>(settings_);
        }
        return *app_;
    }
    Scene& GetScene() { return App().GetScene(); }
    Object& Root() { return App().GetGame(); }
    void Frames(int count, double dt = kFrame) {
        for (int i = 0; i < count; ++i) GetScene().Frame(dt, nullptr);
    }
    // An object attached under the root.
    ObjectPtr Attached(std::string name, Object* parent = nullptr) {
        ObjectPtr object = Object::Create(std::move(name));
        object->AttachTo(parent ? *parent : Root());
        return object;
    }
    std::vector<std::string> TakeErrors() { return log_.TakeErrors(); }
    void DropApplication() { app_.reset(); }

    void TearDown() override {
        app_.reset();
        EXPECT_EQ(log_.TakeErrors(), std::vector<std::string>{}) << "errors logged that the test did not expect";
    }

    Application::Settings settings_;
    TemporaryFolder data_;
    TemporaryFolder assets_;
    LogCatcher log_;
    std::unique_ptr<Application> app_;
};

// The test program's folder: the build folder, beside which data/ is linked and assets/ baked.
inline std::filesystem::path ProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// An application over the shipped content beside the test program, in the debug mode and silent.
inline Application::Settings ShippedContentSettings(std::uint64_t seed) {
    Application::Settings settings;
    settings.data_folder = (ProgramFolder() / "data").string();
    settings.assets_folder = (ProgramFolder() / "assets").string();
    settings.audio = false;
    settings.debug = true;
    settings.seed = seed;
    return settings;
}

// Serves the models that a test writes in front of the shipped ones, as saved models of the profile would; saving
// goes nowhere. The map must outlive the application.
inline void ServeModelsInFront(Application& app, const std::map<std::string, std::string>& models) {
    app.GetModelManager().SetProfileSaver([](const std::string&, const std::string&) {},
                                          [&models](const std::string& path) -> std::optional<std::string> {
                                              auto found = models.find(path);
                                              if (found == models.end()) return std::nullopt;
                                              return found->second;
                                          });
}

}  // namespace zun::testing
