#include "game/shell/ResourceValues.h"

#include "game/shell/AttributesManager.h"
#include "game/shell/Base64.h"
#include "game/shell/Server.h"

namespace game {

std::shared_ptr<ResourceValues> ResourceValues::Create(zun::ModelPtr player_attributes, Server& server,
                                                       SerializationManager saved_state, OnValueChange on_value_change,
                                                       ResourceChangePolicy resource_change_policy) {
    if (!player_attributes) return nullptr;
    std::optional<zun::DataPtr> resources = saved_state.GetData(*player_attributes, holdings::kResources);
    if (!resources) return nullptr;
    std::shared_ptr<ResourceValues> values(new ResourceValues(player_attributes, server, std::move(saved_state)));
    values->on_value_change_ = std::move(on_value_change);
    std::weak_ptr<ResourceValues> self = values;
    for (const std::string& name : (*resources)->GetDataKeys()) {
        zun::DataPtr child = (*resources)->GetData(name);
        auto policy = [name, resource_change_policy](double previous, double next) {
            double checked = toolbox::Value::AssertIfNegative(previous, next);
            return resource_change_policy ? resource_change_policy(name, checked) : checked;
        };
        auto on_change = [self, name, child](double, double stored) {
            if (std::shared_ptr<ResourceValues> owner = self.lock()) owner->Changed(name, child, stored);
        };
        values->values_.emplace(name, std::make_unique<toolbox::Value>(child->GetFloat("Value", 0), policy, on_change));
    }
    return values;
}

toolbox::Value* ResourceValues::Get(std::string_view resource) {
    auto found = values_.find(resource);
    return found == values_.end() ? nullptr : found->second.get();
}

std::vector<std::string> ResourceValues::GetNames() const {
    std::vector<std::string> names;
    for (const auto& entry : values_) names.push_back(entry.first);
    return names;
}

void ResourceValues::Changed(const std::string& resource, const zun::DataPtr& child, double amount) {
    child->Set("Value", amount);
    if (on_value_change_) on_value_change_(resource, amount);
    std::weak_ptr<ResourceValues> self = weak_from_this();
    server_->RequestAction("SavePlayerAttributesState", {{"attributes_model", Base64Encode(model_->ToXml())}},
                           [self](const ServerAnswer& answer) {
                               std::shared_ptr<ResourceValues> owner = self.lock();
                               if (!owner) return;
                               if (answer.status.value != 0) {
                                   owner->server_->HandleConnectionError(answer.status);
                                   return;
                               }
                               owner->saved_state_.SaveModel(*owner->model_);
                           });
}

}  // namespace game
