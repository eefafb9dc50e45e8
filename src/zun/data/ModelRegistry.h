// The inside of the model manager: model sources as parsed from their files, the models resolved from them (Extends
// applied, children and resources at their own paths) and the shared models handed out. Each source is parsed once
// and each model resolved once; a child path is served from its parent's resolution.
#pragma once

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "zun/data/Model.h"

namespace zun {

// An object element of a model: its plain data, its components and its child objects and resources. In a source it
// still carries its Extends; a resolved node has it applied.
struct ModelNode {
    std::string name;
    std::optional<std::string> extends;
    std::optional<std::string> before;
    bool remove = false;
    DataPtr data = DataStorage::Create();
    std::vector<std::pair<std::string, DataPtr>> components;  // by tag, in order
    std::vector<std::shared_ptr<ModelNode>> children;
    std::vector<std::shared_ptr<ModelNode>> resources;
};
using ModelNodePtr = std::shared_ptr<ModelNode>;

ModelNodePtr ParseModelNode(const pugi::xml_node& element);

struct Model::Owner {
    ModelManager::Folders folders;
    std::function<void(const std::string& path, const std::string& xml)> save;
    std::function<std::optional<std::string>(const std::string& path)> load;

    // Parsed files by model path; nothing where no package has one (so that a miss is looked up once).
    std::unordered_map<std::string, ModelNodePtr> sources;
    std::unordered_map<std::string, ModelNodePtr> resolved;
    std::unordered_map<std::string, ModelPtr> models;
    std::vector<std::string> resolving;  // the Extends chain being followed, to refuse cycles
    // Nodes copied and resolved for the model being resolved: Extends of Extends can grow a short text into a tree
    // that doubles with each level, so one resolution stops following Extends past a budget.
    std::size_t resolve_work = 0;
    std::weak_ptr<Owner> self;

    ModelNodePtr SourceFor(const std::string& path);
    ModelNodePtr Resolve(const std::string& path);
    ModelPtr GetModel(const std::string& path);
    // The data that scripts read: plain data, "Children" and "Components".
    DataPtr BuildView(const ModelNode& node, const std::string& path) const;
    std::vector<std::string> ChildPaths(const ModelNode& node, const std::string& path) const;
    // Makes `source` the model at `path` and refills the loaded models at and below it in place.
    void Replace(const std::string& path, ModelNodePtr source);
    void Refill(const std::string& prefix);

private:
    std::optional<std::string> OwningSource(const std::string& path);
    ModelNodePtr ResolveNode(const ModelNode& source, const std::string& path, const ModelNode* inherited);
    void Merge(ModelNode& base, const ModelNode& over, const std::string& path);
    void Register(const ModelNodePtr& node, const std::string& path);
};

// "../1" seen from "Levels/Base/2" is "Levels/Base/1": a leading "../" climbs from the model's own folder.
std::string ResolveRelativePath(const std::string& own_path, std::string_view reference);

}  // namespace zun
