// Models: named data-storage documents by resource path ("UI/Common/YesNoWindow"), as docs/models.md describes. One
// shared model per path. A model's data is the storage that scripts read: its plain values, child storages and
// arrays, plus "Children" (an array of the child objects' model paths) and "Components" (a child storage keyed by
// component type name, "Zun::Components::Sprite", each holding that component's attributes). Child objects and
// resources are models of their own, at "<path>/<name>". `Extends` is resolved when the model is read.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zun/data/DataStorage.h"

namespace zun {

class Model;
using ModelPtr = std::shared_ptr<Model>;

class Model {
public:
    const std::string& GetPath() const { return path_; }
    // The last path segment.
    std::string GetName() const;
    // Live: changes are seen by everyone who holds the model, and written by Save.
    const DataPtr& GetData() const { return data_; }

    // Replaces the tree from XML text while old handles (this model and its data node) stay valid. A failed parse
    // changes nothing; it returns false and gives the message.
    bool LoadXml(std::string_view xml, std::string* error = nullptr);
    // The XML form, with child objects and resources inline, such that LoadXml of it gives the same model.
    std::string ToXml() const;
    // Stores the model into the profile, where it shadows the shipped one at the next start.
    void Save();

    // The manager's registry of sources and models; a model made by hand has none, and then reads no Extends.
    struct Owner;
    Model(std::string path, DataPtr data, std::weak_ptr<Owner> owner = {})
        : path_(std::move(path)), data_(std::move(data)), owner_(std::move(owner)) {}

private:
    std::string path_;
    DataPtr data_;
    std::weak_ptr<Owner> owner_;
    std::shared_ptr<Owner> own_registry_;  // for a model made by hand, once it has read XML
};

// Where models and other resources come from: the packages beside the program ("data/" by hand, "assets/" baked) and
// the profile, which shadows both. A resource path never leaves its package: ".." and absolute paths are refused.
class ModelManager {
public:
    struct Folders {
        std::string data;    // hand-written models and texts
        std::string assets;  // baked pictures, sounds and models (assets/Models/...)
    };
    explicit ModelManager(Folders folders);
    ~ModelManager();

    // Nothing when no package has it. Parsed once; later calls give the same model.
    ModelPtr GetModel(std::string_view path);
    bool HasModel(std::string_view path);
    // Model paths directly inside a folder ("Islands" gives "Islands/Island1", ...), sorted.
    std::vector<std::string> ListModels(std::string_view folder);
    // Reads every loaded model again from its file (the developer console's reload).
    void ReloadAll();
    // Stores every loaded model into the profile (the developer console's save).
    void SaveAll();

    // The file behind a resource path in the packages, e.g. "Sounds/click.ogg"; nothing when absent or unsafe.
    std::optional<std::string> FindFile(std::string_view resource_path) const;
    const Folders& GetFolders() const;

    // Set by the application: the profile in which saved models live (may be absent in tests).
    void SetProfileSaver(std::function<void(const std::string& path, const std::string& xml)> save,
                         std::function<std::optional<std::string>(const std::string& path)> load);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// True for a relative resource path without "..", "." segments, backslashes or a leading "/".
bool IsSafeResourcePath(std::string_view path);

}  // namespace zun
