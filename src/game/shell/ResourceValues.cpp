/*
 * Makes one observable value per child of the "Resources" element and turns each change into a
 * write to the model, a call to the listener and a request to the server. CreateResourceValues
 * builds the owner first and then, through the factory, its values, whose handlers find the owner
 * by a weak pointer and call Changed. The server's answer decides between error handling and
 * saving the model into the profile.
 */
#include "game/shell/ResourceValues.h"

#include "game/shell/AttributesManager.h"
#include "game/shell/Base64.h"
#include "game/shell/Server.h"

namespace game {

namespace {

// Makes the values of the player's "Resources" holding, one per child, each starting at the child's "Value".
class ResourceValueFactory {
public:
    explicit ResourceValueFactory(zun::DataPtr resources) : resources_(std::move(resources)) {}

    std::vector<std::string> GetResourcesNameList() const { return resources_->GetDataKeys(); }

    // Amounts never go below 0; the resource's own policy (the storage capacity) has the last word.
    std::unique_ptr<toolbox::Value> CreateResourceValue(
        const std::string& resource_name, toolbox::Value::ChangeHandler on_change,
        const ResourceValues::ResourceChangePolicy& resource_change_policy) const {
        zun::DataPtr child = resources_->GetData(resource_name);
        // Captures copies, because the value keeps this closure after the factory, a local of
        // CreateResourceValues, is gone. The order counts: the negative check comes first and its
        // result goes to the resource's policy, so with a policy that caps at 500, a checked
        // amount of 620 is held as 500.
        auto value_change_policy = [resource_name, resource_change_policy](double previous, double next) {
            double checked = toolbox::Value::AssertIfNegative(previous, next);
            return resource_change_policy ? resource_change_policy(resource_name, checked) : checked;
        };
        // A child without a "Value" starts at 0.
        return std::make_unique<toolbox::Value>(child->GetFloat("Value", 0), value_change_policy, std::move(on_change));
    }

    zun::DataPtr GetChild(const std::string& resource_name) const { return resources_->GetData(resource_name); }

private:
    zun::DataPtr resources_;
};

}  // namespace

std::shared_ptr<ResourceValues> ResourceValues::CreateResourceValues(zun::ModelPtr player_attributes, Server& server,
                                                                     SerializationManager saved_state,
                                                                     OnValueChange on_value_change,
                                                                     ResourceChangePolicy resource_change_policy) {
    // A missing model gives null, as does a model without the holdings below, so callers must
    // check the result.
    if (!player_attributes) return nullptr;
    std::optional<zun::DataPtr> resources = saved_state.GetData(*player_attributes, holdings::kResources);
    if (!resources) return nullptr;
    // Plain new, because the constructor is private and make_shared cannot reach it. The saved
    // state is moved only here, after the read above has used it.
    std::shared_ptr<ResourceValues> values(new ResourceValues(player_attributes, server, std::move(saved_state)));
    values->on_value_change_ = std::move(on_value_change);
    // The handlers live in values that this object owns; a shared pointer in them would form a
    // cycle, and the object would never be freed.
    std::weak_ptr<ResourceValues> self = values;
    const ResourceValueFactory factory(*resources);
    for (const std::string& name : factory.GetResourcesNameList()) {
        // Each handler carries its own name and child, so Changed writes to the right element
        // without another lookup.
        auto on_change = [self, name, child = factory.GetChild(name)](double, double stored) {
            if (std::shared_ptr<ResourceValues> owner = self.lock()) owner->Changed(name, child, stored);
        };
        values->values_.emplace(name, factory.CreateResourceValue(name, on_change, resource_change_policy));
    }
    return values;
}

// The map's transparent comparison takes a string_view without building a string. The value stays
// owned by the map, so the pointer must not outlive this object.
toolbox::Value* ResourceValues::Get(std::string_view resource) {
    auto found = values_.find(resource);
    return found == values_.end() ? nullptr : found->second.get();
}

// The names come in the map's sorted order, not in the order of the holdings.
std::vector<std::string> ResourceValues::GetNames() const {
    std::vector<std::string> names;
    for (const auto& entry : values_) names.push_back(entry.first);
    return names;
}

void ResourceValues::Changed(const std::string& resource, const zun::DataPtr& child, double amount) {
    // Written before the model is turned into XML below, so that the request carries the new
    // amount.
    child->Set("Value", amount);
    if (on_value_change_) on_value_change_(resource, amount);
    // The answer may come after the owner is gone; then it is ignored and nothing is saved.
    std::weak_ptr<ResourceValues> self = weak_from_this();
    server_->RequestAction("SavePlayerAttributesState", {{"attributes_model", Base64Encode(model_->ToXml())}},
                           [self](const ServerAnswer& answer) {
                               std::shared_ptr<ResourceValues> owner = self.lock();
                               if (!owner) return;
                               // After a failed request the profile is not written, although the
                               // live child and the listener already have the new amount.
                               if (answer.status.value != 0) {
                                   owner->server_->HandleConnectionError(answer.status);
                                   return;
                               }
                               owner->saved_state_.SaveModel(*owner->model_);
                           });
}

}  // namespace game
