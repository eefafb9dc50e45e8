#include "zun/data/Model.h"

#include <fmt/format.h>

#include "zun/core/Log.h"
#include "zun/data/Components.h"
#include "zun/data/DataXml.h"
#include "zun/data/ModelRegistry.h"

namespace zun {

namespace {

// Keys that would read back as part of the object's shape rather than as its data.
bool IsShapeKey(std::string_view key) {
    return key == "Object" || key == "Resource" || key == "Children" || key == "Components" || IsComponentTag(key);
}

std::string ElementName(const std::string& path) {
    std::string name = path.substr(path.rfind('/') + 1);
    return name;
}

void WriteObject(const DataStorage& view, const std::string& path, Model::Owner* owner, pugi::xml_node& element) {
    DataPtr plain = view.Clone();
    plain->Remove("Children");
    plain->Remove("Components");
    plain->Remove("Name");
    WriteXmlContent(*plain, element, IsShapeKey);
    if (DataPtr components = view.GetData("Components")) {
        for (const std::string& type : components->GetDataKeys()) {
            std::string_view tag = type;
            if (tag.starts_with(kComponentPrefix)) tag.remove_prefix(kComponentPrefix.size());
            pugi::xml_node component = element.append_child(std::string(tag).c_str());
            WriteXmlContent(*components->GetData(type), component);
        }
    }
    auto write_child = [&](const char* tag, const std::string& child_path) {
        pugi::xml_node child = element.append_child(tag);
        ModelPtr model = owner ? owner->GetModel(child_path) : nullptr;
        std::string name = model ? model->GetData()->Get("Name", model->GetName()) : ElementName(child_path);
        child.append_attribute("Name") = name.c_str();
        if (model) WriteObject(*model->GetData(), child_path, owner, child);
    };
    for (const std::string& child_path : view.GetValueArray("Children")) write_child("Object", child_path);
    if (ModelNodePtr node = owner ? owner->Resolve(path) : nullptr) {
        for (const ModelNodePtr& resource : node->resources) write_child("Resource", path + "/" + resource->name);
    }
}

}  // namespace

std::string Model::GetName() const {
    return ElementName(path_);
}

bool Model::LoadXml(std::string_view xml, std::string* error) {
    pugi::xml_document document;
    std::string message;
    if (!ParseXml(xml, document, &message)) {
        // A caller that does not take the message still hears of the failure.
        if (error) {
            *error = message;
        } else {
            LogError(fmt::format("Model {}: {}", path_, message));
        }
        return false;
    }
    ModelNodePtr source = ParseModelNode(document.document_element());
    std::shared_ptr<Owner> owner = owner_.lock();
    if (!owner) {
        // A model made by hand has no packages to extend from, but a registry of its own for its children.
        owner = std::make_shared<Owner>();
        owner->self = owner;
        owner->models[path_] = std::shared_ptr<Model>(std::shared_ptr<Model>(), this);
        own_registry_ = owner;
        owner_ = owner;
    }
    owner->Replace(path_, std::move(source));
    return true;
}

std::string Model::ToXml() const {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Object");
    std::shared_ptr<Owner> owner = owner_.lock();
    WriteObject(*data_, path_, owner.get(), root);
    return SaveXml(document);
}

void Model::Save() {
    std::shared_ptr<Owner> owner = owner_.lock();
    if (!owner || !owner->save) {
        LogError(fmt::format("Model {}: no profile to save it in", path_));
        return;
    }
    owner->save(path_, ToXml());
}

}  // namespace zun
