/*
 * Turns model XML into the data that scripts read, in cached stages. SourceFor parses a text into
 * a tree of nodes, Resolve copies what Extends names and merges the written nodes over it, and
 * GetModel wraps the view built from the result in one shared model per path. Resolving a model
 * also registers its descendants at their own paths, which is how a child without a source is
 * found. Resolve, ResolveNode and Merge call each other recursively and share the `resolving`
 * chain and the work budget. When a source changes, the resolved entries built from it must go
 * before Refill, or the old tree comes back.
 */
#include "zun/data/ModelRegistry.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "zun/core/Log.h"
#include "zun/data/Components.h"
#include "zun/data/DataXml.h"

namespace zun {

namespace {

constexpr std::string_view kObject = "Object";
// The game's largest models resolve to some thousands of nodes.
constexpr std::size_t kMaxResolveWork = 200'000;
constexpr std::string_view kResource = "Resource";

// Attributes that shape the tree rather than feed the script.
bool IsStructural(std::string_view name) {
    return name == "Name" || name == "Extends" || name == "Before" || name == "Remove";
}

std::string LastSegment(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// "A/B/C" gives "A/B", and "A" gives an empty path, which ends the upward walk in OwningSource.
std::string ParentPath(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash));
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::error_code error;
    // On Linux a directory can be opened as a stream, so the kind of file is checked first.
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t CountNodes(const ModelNode& node) {
    std::size_t count = 1;
    for (const ModelNodePtr& child : node.children) count += CountNodes(*child);
    for (const ModelNodePtr& resource : node.resources) count += CountNodes(*resource);
    return count;
}

// Clones all data, so that merging into the copy leaves the cached base as it was. Extends, Before
// and Remove are not carried over, since they have done their work in a resolved node.
ModelNodePtr DeepCopy(const ModelNode& node) {
    auto copy = std::make_shared<ModelNode>();
    copy->name = node.name;
    copy->data = node.data->Clone();
    for (const auto& [tag, data] : node.components) copy->components.emplace_back(tag, data->Clone());
    for (const ModelNodePtr& child : node.children) copy->children.push_back(DeepCopy(*child));
    for (const ModelNodePtr& resource : node.resources) copy->resources.push_back(DeepCopy(*resource));
    return copy;
}

// Values and child storages key by key; arrays replaced whole.
void MergeData(DataStorage& base, const DataStorage& over) {
    for (const std::string& key : over.GetValueKeys()) base.Set(key, over.Get(key));
    for (const std::string& key : over.GetDataKeys()) {
        DataPtr theirs = over.GetData(key);
        if (DataPtr ours = base.GetData(key)) {
            // Merging in depth keeps the base's keys that the overlay does not mention.
            MergeData(*ours, *theirs);
        } else {
            base.SetData(key, theirs->Clone());
        }
    }
    for (const std::string& key : over.GetArrayKeys()) {
        std::vector<std::string> values = over.GetValueArray(key);
        // An array that has entries but no plain values is one of storages and takes the other
        // branch; an empty array is set as a value array.
        if (!values.empty() || over.GetArraySize(key) == 0) {
            base.SetValueArray(key, std::move(values));
        } else {
            base.SetDataArray(key, over.GetDataArray(key));
        }
    }
}

std::vector<ModelNodePtr>::iterator FindNamed(std::vector<ModelNodePtr>& nodes, std::string_view name) {
    return std::find_if(nodes.begin(), nodes.end(), [&](const ModelNodePtr& node) { return node->name == name; });
}

// The path segments of a node's children: a name, and for the second and later child of one name "<name>#<n>".
std::vector<std::string> ChildSegments(const std::vector<ModelNodePtr>& children) {
    // Segment i belongs to child i, and callers index both lists together. Children named Button,
    // Label, Button give "Button", "Label", "Button#2".
    std::vector<std::string> segments;
    std::unordered_map<std::string, int> seen;
    for (const ModelNodePtr& child : children) {
        int count = ++seen[child->name];
        segments.push_back(count == 1 ? child->name : fmt::format("{}#{}", child->name, count));
    }
    return segments;
}

// Children are searched before resources. The pointer is borrowed from the tree and lasts only as
// long as the tree does.
const ModelNode* FindChildBySegment(const ModelNode& node, std::string_view segment) {
    std::vector<std::string> segments = ChildSegments(node.children);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (segments[i] == segment) return node.children[i].get();
    }
    for (const ModelNodePtr& resource : node.resources) {
        if (resource->name == segment) return resource.get();
    }
    return nullptr;
}

}  // namespace

ModelNodePtr ParseModelNode(const pugi::xml_node& element) {
    auto node = std::make_shared<ModelNode>();
    if (pugi::xml_attribute extends = element.attribute("Extends")) node->extends = extends.value();
    if (pugi::xml_attribute before = element.attribute("Before")) node->before = before.value();
    node->remove = element.attribute("Remove").as_bool();
    node->name = element.attribute("Name").value();
    // An element with Extends="UI/Common/YesNoWindow" and no Name is called "YesNoWindow".
    if (node->name.empty() && node->extends) node->name = LastSegment(*node->extends);
    ReadXmlAttributes(element, *node->data, IsStructural);
    for (const pugi::xml_node& child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string_view tag = child.name();
        if (tag == kObject || tag == kResource) {
            ModelNodePtr parsed = ParseModelNode(child);
            // Each list numbers its own unnamed entries from the count so far: the third child is
            // "2" even when resources stand between.
            auto& list = tag == kObject ? node->children : node->resources;
            // An unnamed object without Extends is known by its place.
            if (parsed->name.empty()) parsed->name = std::to_string(list.size());
            list.push_back(std::move(parsed));
        } else if (IsComponentTag(tag)) {
            DataPtr data = DataStorage::Create();
            ReadXmlContent(child, *data);
            auto same = std::find_if(node->components.begin(), node->components.end(),
                                     [&](const auto& entry) { return entry.first == tag; });
            // An object has at most one of each component; a repeated element adds to the first.
            if (same != node->components.end()) {
                MergeData(*same->second, *data);
            } else {
                node->components.emplace_back(std::string(tag), std::move(data));
            }
        } else {
            // An element that is neither an object, a resource nor a component is plain data of
            // this node.
            ReadXmlElement(child, *node->data);
        }
    }
    return node;
}

std::string ResolveRelativePath(const std::string& own_path, std::string_view reference) {
    // The first "../" only drops the model's own name, and each further one climbs a folder:
    // "../../X" from "A/B/C" goes from "A/B" to "A" and gives "A/X". Climbing past the top leaves
    // just the rest of the reference. A ".." later in the reference stays in, and ResolveNode then
    // refuses the path.
    if (!reference.starts_with("../")) return std::string(reference);
    std::string folder = ParentPath(own_path);
    reference.remove_prefix(3);
    while (reference.starts_with("../")) {
        folder = ParentPath(folder);
        reference.remove_prefix(3);
    }
    return folder.empty() ? std::string(reference) : folder + "/" + std::string(reference);
}

ModelNodePtr Model::Owner::SourceFor(const std::string& path) {
    if (auto found = sources.find(path); found != sources.end()) return found->second;
    std::optional<std::string> text;
    std::string origin;
    // The profile's copy shadows the packages.
    if (load) {
        text = load(path);
        origin = "the profile";
    }
    const std::pair<const std::string*, const char*> packages[] = {{&folders.data, ""}, {&folders.assets, "Models/"}};
    for (const auto& [folder, below] : packages) {
        // The first text found wins, in the order profile, hand-written, baked.
        if (text || folder->empty()) continue;
        std::filesystem::path file = std::filesystem::path(*folder) / (below + path + ".xml");
        text = ReadFile(file);
        origin = file.string();
    }
    ModelNodePtr node;
    if (text) {
        pugi::xml_document document;
        std::string error;
        if (ParseXml(*text, document, &error)) {
            node = ParseModelNode(document.document_element());
        } else {
            LogError(fmt::format("Model {} in {}: {}", path, origin, error));
        }
    }
    // A text that fails to parse is remembered as a miss too, so its error is logged once and not
    // at every lookup. No later package is tried in its place.
    sources[path] = node;
    return node;
}

std::optional<std::string> Model::Owner::OwningSource(const std::string& path) {
    // The nearest source wins: for "Levels/Base/2" the path itself is tried, then "Levels/Base",
    // then "Levels".
    for (std::string prefix = path; !prefix.empty(); prefix = ParentPath(prefix)) {
        if (SourceFor(prefix)) return prefix;
    }
    return std::nullopt;
}

ModelNodePtr Model::Owner::Resolve(const std::string& path) {
    if (auto found = resolved.find(path); found != resolved.end()) return found->second;
    if (std::find(resolving.begin(), resolving.end(), path) != resolving.end()) {
        std::string chain;
        for (const std::string& each : resolving) chain += each + " -> ";
        LogError(fmt::format("Model {} extends itself: {}{}", path, chain, path));
        return nullptr;
    }
    std::optional<std::string> owner = OwningSource(path);
    if (!owner) return nullptr;

    // Only the outermost call resets the budget, so everything reached through nested Extends
    // counts against the same sum.
    if (resolving.empty()) resolve_work = 0;
    // Every return above comes before this push, and the code below runs on to the matching pop,
    // so the chain stays balanced.
    resolving.push_back(path);
    ModelNodePtr node;
    if (*owner == path) {
        node = ResolveNode(*SourceFor(path), path, nullptr);
        Register(node, path);
    } else if (std::find(resolving.begin(), resolving.end(), *owner) == resolving.end()) {
        // Resolving the owner registers its descendants, so the wanted node is then in the map,
        // unless the owner has no such child.
        Resolve(*owner);
        if (auto found = resolved.find(path); found != resolved.end()) node = found->second;
    } else {
        // The model that holds this one is itself being resolved (a child extends a sibling resource): resolve the
        // written node alone.
        const ModelNode* source = SourceFor(*owner).get();
        // With owner "Levels/Base" and path "Levels/Base/2/Icon" this leaves "2/Icon"; the loop
        // then steps to child "2" and on to "Icon". A segment that matches nothing makes `source`
        // null and ends the walk.
        std::string_view rest = std::string_view(path).substr(owner->size() + 1);
        while (source && !rest.empty()) {
            std::size_t slash = rest.find('/');
            source = FindChildBySegment(*source, rest.substr(0, slash));
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        }
        // This result is returned but not registered, because the owner registers its full version
        // of the node once it is done.
        if (source) node = ResolveNode(*source, path, nullptr);
    }
    resolving.pop_back();
    return node;
}

// Starts from a copy of the Extends target, else from a copy of the inherited node, else from an
// empty node, and merges the written content over it. The result is never null: a failed Extends
// is logged and the written content still counts.
ModelNodePtr Model::Owner::ResolveNode(const ModelNode& source, const std::string& path, const ModelNode* inherited) {
    ModelNodePtr result;
    ++resolve_work;
    if (source.extends) {
        std::string target = ResolveRelativePath(path, *source.extends);
        ModelNodePtr base = resolve_work <= kMaxResolveWork && IsSafeResourcePath(target) ? Resolve(target) : nullptr;
        // The base's size is added before it is copied, so a copy that would break the budget is
        // never made. At 150,000 with a base of 60,000 nodes the sum is 210,000, above 200,000,
        // and the base is left out. The sum stays there, so later Extends in the same outer
        // resolution are refused as well.
        if (base) resolve_work += CountNodes(*base);
        if (resolve_work > kMaxResolveWork) {
            LogError(
                fmt::format("Model {}: Extends not followed, the model grows past {} nodes", path, kMaxResolveWork));
        } else if (base) {
            result = DeepCopy(*base);
        } else {
            LogError(fmt::format("Model {}: Extends names no model: {}", path, *source.extends));
        }
    } else if (inherited) {
        result = DeepCopy(*inherited);
    }
    if (!result) result = std::make_shared<ModelNode>();
    // A copied base brings its own name, which must give way to the written one, since paths and
    // Before go by name.
    result->name = source.name;
    Merge(*result, source, path);
    return result;
}

// Changes `base` in place, so it must be a node that nobody else uses yet; ResolveNode passes a
// fresh copy or an empty node. `path` is where the result will live, and relative Extends of the
// children are read from there.
void Model::Owner::Merge(ModelNode& base, const ModelNode& over, const std::string& path) {
    MergeData(*base.data, *over.data);
    for (const auto& [tag, data] : over.components) {
        auto same = std::find_if(base.components.begin(), base.components.end(),
                                 [&](const auto& entry) { return entry.first == tag; });
        if (same != base.components.end()) {
            MergeData(*same->second, *data);
        } else {
            // Cloned, so that later merges into this node do not reach the parsed source.
            base.components.emplace_back(tag, data->Clone());
        }
    }
    auto merge_list = [&](std::vector<ModelNodePtr>& into, const std::vector<ModelNodePtr>& from) {
        // Only inherited children are changed by name, each once: two written children of one name are two children.
        std::unordered_map<std::string, std::deque<const ModelNode*>> inherited;
        // Collected before the loop, so children inserted by it are never taken for inherited
        // ones. With two inherited Buttons, the first written Button changes the first, the second
        // changes the second, and a third is added as new.
        for (const ModelNodePtr& node : into) inherited[node->name].push_back(node.get());
        for (const ModelNodePtr& child : from) {
            auto existing = into.end();
            if (auto named = inherited.find(child->name); named != inherited.end() && !named->second.empty()) {
                const ModelNode* match = named->second.front();
                named->second.pop_front();
                // The node is searched for again each time, because the inserts and erases of
                // earlier rounds make stored iterators invalid.
                existing = std::find_if(into.begin(), into.end(),
                                        [&](const ModelNodePtr& node) { return node.get() == match; });
            }
            if (child->remove) {
                // Remove takes one inherited child of that name; with none left it does nothing.
                if (existing != into.end()) into.erase(existing);
                continue;
            }
            std::string child_path = path + "/" + child->name;
            // A child with its own Extends starts afresh; one without changes the inherited child of its name.
            const ModelNode* base_child = existing != into.end() && !child->extends ? existing->get() : nullptr;
            ModelNodePtr resolved_child = ResolveNode(*child, child_path, base_child);
            if (existing != into.end()) {
                *existing = resolved_child;
                // Without Before, a changed child keeps its inherited place.
                if (!child->before) continue;
                into.erase(existing);
            }
            // Looked up after the erase, which invalidates iterators. In A, B, C, a changed C with
            // Before="A" is taken out and put back as C, A, B. A name that is not found gives the
            // end of the list.
            auto before = child->before ? FindNamed(into, *child->before) : into.end();
            into.insert(before, resolved_child);
        }
    };
    merge_list(base.children, over.children);
    merge_list(base.resources, over.resources);
}

void Model::Owner::Register(const ModelNodePtr& node, const std::string& path) {
    // Runs down the tree until it meets a path with a source of its own; that child and everything
    // under it are left to their own resolution.
    resolved[path] = node;
    std::vector<std::string> child_paths = ChildPaths(*node, path);
    for (std::size_t i = 0; i < child_paths.size(); ++i) {
        // A child saved or shipped as a model of its own is served from that.
        if (!SourceFor(child_paths[i])) Register(node->children[i], child_paths[i]);
    }
    for (const ModelNodePtr& resource : node->resources) {
        std::string resource_path = path + "/" + resource->name;
        if (!SourceFor(resource_path)) Register(resource, resource_path);
    }
}

std::vector<std::string> Model::Owner::ChildPaths(const ModelNode& node, const std::string& path) const {
    // Both Register and BuildView take child paths from here, so that each path listed in
    // "Children" is the one its node is registered under. Two Buttons in "UI/Menu" become
    // "UI/Menu/Button" and "UI/Menu/Button#2".
    std::vector<std::string> paths = ChildSegments(node.children);
    for (std::string& segment : paths) segment = path + "/" + segment;
    return paths;
}

DataPtr Model::Owner::BuildView(const ModelNode& node, const std::string& path) const {
    // Scripts may change a view, so it is a clone; the resolved node stays as it was for models
    // that extend it. Resources are not listed in the view and are reached by path.
    DataPtr view = node.data->Clone();
    if (std::vector<std::string> children = ChildPaths(node, path); !children.empty()) {
        view->SetValueArray("Children", std::move(children));
    }
    if (!node.components.empty()) {
        DataPtr components = view->GetOrCreateData("Components");
        for (const auto& [tag, data] : node.components) components->SetData(ComponentTypeName(tag), data->Clone());
    }
    // A second child of one name has a path of its own; its name stays that of the element.
    if (LastSegment(path) != node.name && !node.name.empty()) view->Set("Name", node.name);
    return view;
}

ModelPtr Model::Owner::GetModel(const std::string& path) {
    // Only paths that passed the check below are ever stored, so a hit needs no check.
    if (auto found = models.find(path); found != models.end()) return found->second;
    if (!IsSafeResourcePath(path)) return nullptr;
    ModelNodePtr node = Resolve(path);
    if (!node) return nullptr;
    auto model = std::make_shared<Model>(path, BuildView(*node, path), self);
    // The map holds the model strongly, so changes made to its data last even when no one else
    // keeps a handle.
    models[path] = model;
    return model;
}

void Model::Owner::Replace(const std::string& path, ModelNodePtr source) {
    sources[path] = std::move(source);
    std::string below = path + "/";
    // The slash in `below` keeps neighbours out: replacing "UI/Menu" drops "UI/Menu/Button" but
    // not "UI/MenuBar".
    std::erase_if(resolved, [&](const auto& entry) { return entry.first == path || entry.first.starts_with(below); });
    Refill(path);
}

void Model::Owner::Refill(const std::string& prefix) {
    std::string below = prefix + "/";
    std::vector<ModelPtr> loaded;
    for (const auto& [path, model] : models) {
        // An empty prefix takes in every loaded model, which is how ReloadAll uses it.
        if (prefix.empty() || path == prefix || path.starts_with(below)) loaded.push_back(model);
    }
    // A model whose path no longer resolves keeps the data it had.
    for (const ModelPtr& model : loaded) {
        // The same node is refilled, so every handle to the model or its data sees the new tree.
        if (ModelNodePtr node = Resolve(model->GetPath()))
            model->GetData()->Assign(*BuildView(*node, model->GetPath()));
    }
}

}  // namespace zun
