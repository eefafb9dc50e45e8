/*
 * Gives access to shared models and package files by resource path. Each manager owns one
 * registry, which does the parsing, resolving and caching, while listing a folder and finding a
 * file go straight to the disk under the two package roots. Profile access comes in as two
 * callbacks stored in the registry, so lookups made before they are set see only the packages.
 */
#include <fmt/format.h>

#include <filesystem>
#include <set>

#include "zun/data/Model.h"
#include "zun/data/ModelRegistry.h"

namespace zun {

struct ModelManager::Impl {
    std::shared_ptr<Model::Owner> owner;
};

ModelManager::ModelManager(Folders folders) : impl_(std::make_unique<Impl>()) {
    impl_->owner = std::make_shared<Model::Owner>();
    impl_->owner->folders = std::move(folders);
    // Models receive this weak reference, so a model that outlives the manager does not keep the
    // registry alive.
    impl_->owner->self = impl_->owner;
}

ModelManager::~ModelManager() = default;

ModelPtr ModelManager::GetModel(std::string_view path) {
    return impl_->owner->GetModel(std::string(path));
}

bool ModelManager::HasModel(std::string_view path) {
    // A hit loads the model for good: it is resolved and kept in the registry, just as with
    // GetModel.
    return GetModel(path) != nullptr;
}

std::vector<std::string> ModelManager::ListModels(std::string_view folder) {
    if (!folder.empty() && !IsSafeResourcePath(folder)) return {};
    const Folders& folders = impl_->owner->folders;
    // The set sorts the paths and keeps one entry when both packages hold the same model.
    std::set<std::string> paths;
    const std::pair<const std::string*, const char*> packages[] = {{&folders.data, ""}, {&folders.assets, "Models/"}};
    for (const auto& [root, below] : packages) {
        if (root->empty()) continue;
        std::error_code error;
        std::filesystem::path directory = std::filesystem::path(*root) / below / folder;
        // With the error code, a package that lacks the folder gives no entries instead of
        // throwing.
        for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
            if (!entry.is_regular_file(error) || entry.path().extension() != ".xml") continue;
            std::string name = entry.path().stem().string();
            paths.insert(folder.empty() ? name : fmt::format("{}/{}", folder, name));
        }
    }
    return {paths.begin(), paths.end()};
}

void ModelManager::ReloadAll() {
    Model::Owner& owner = *impl_->owner;
    // Resolved trees are built from the sources, so both go; the models stay, since Refill walks
    // them to renew their data in place.
    owner.sources.clear();
    owner.resolved.clear();
    owner.Refill("");
}

void ModelManager::SaveAll() {
    // A snapshot, since saving may make the registry read more models.
    std::vector<ModelPtr> models;
    for (const auto& [path, model] : impl_->owner->models) models.push_back(model);
    for (const ModelPtr& model : models)
        if (model) model->Save();
}

std::optional<std::string> ModelManager::FindFile(std::string_view resource_path) const {
    if (!IsSafeResourcePath(resource_path)) return std::nullopt;
    const Folders& folders = impl_->owner->folders;
    // The hand-written package is asked first, so its file wins over a baked one at the same path.
    for (const std::string* root : {&folders.data, &folders.assets}) {
        if (root->empty()) continue;
        std::filesystem::path file = std::filesystem::path(*root) / resource_path;
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) return file.string();
    }
    return std::nullopt;
}

const ModelManager::Folders& ModelManager::GetFolders() const {
    return impl_->owner->folders;
}

void ModelManager::SetProfileSaver(std::function<void(const std::string& path, const std::string& xml)> save,
                                   std::function<std::optional<std::string>(const std::string& path)> load) {
    Model::Owner& owner = *impl_->owner;
    owner.save = std::move(save);
    owner.load = std::move(load);
    // Misses looked up before the profile was known may be in it.
    std::erase_if(owner.sources, [](const auto& entry) { return !entry.second; });
}

bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
        // After "a/b/" nothing is left, which would end the loop as if the path were good.
        if (path.empty()) return false;  // a trailing slash
    }
    return true;
}

}  // namespace zun
