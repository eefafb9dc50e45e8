// One observable amount per player resource (each child of the player's "Resources" holding), through which every
// spending and income goes. Each value is bound to its live child: a change is written into the child's "Value", shown,
// and the whole holdings model is sent to the server; once the server has it, the model is saved into the profile.
// Every change, also one by 0, sends the model once. Amounts are reals: a refund may keep a half.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/shell/SerializationManager.h"
#include "toolbox/Value.h"
#include "zun/data/Model.h"

namespace game {

class Server;

class ResourceValues : public std::enable_shared_from_this<ResourceValues> {
public:
    // Hears the resource's name and every new amount (the HUD caption).
    using OnValueChange = std::function<void(const std::string& resource, double amount)>;
    // Turns a proposed amount into the one to hold (the storage capacity caps it); may be empty.
    using ResourceChangePolicy = std::function<double(const std::string& resource, double amount)>;

    static std::shared_ptr<ResourceValues> CreateResourceValues(zun::ModelPtr player_attributes, Server& server,
                                                                SerializationManager saved_state,
                                                                OnValueChange on_value_change,
                                                                ResourceChangePolicy resource_change_policy = {});

    // Nothing for a resource that the holdings do not list.
    toolbox::Value* Get(std::string_view resource);
    std::vector<std::string> GetNames() const;

private:
    ResourceValues(zun::ModelPtr model, Server& server, SerializationManager saved_state)
        : model_(std::move(model)), server_(&server), saved_state_(std::move(saved_state)) {}
    void Changed(const std::string& resource, const zun::DataPtr& child, double amount);

    zun::ModelPtr model_;
    Server* server_;
    SerializationManager saved_state_;
    OnValueChange on_value_change_;
    std::map<std::string, std::unique_ptr<toolbox::Value>, std::less<>> values_;
};

}  // namespace game
