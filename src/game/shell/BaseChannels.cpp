/*
 * Wraps shell objects in callbacks, so that a base can use them without knowing their classes.
 * Each factory returns lambdas that capture what they need and forward the call. Lifetimes differ:
 * the server is held by plain pointer, the manager by shared ownership and the saved state by
 * value.
 */
#include "game/shell/BaseChannels.h"

#include "game/shell/AttributesManager.h"
#include "game/shell/Base64.h"
#include "game/shell/Server.h"

namespace game {

BaseServerChannel MakeBaseServerChannel(Server& server) {
    // The server must outlive the channel and every copy of its callbacks.
    Server* client = &server;
    return BaseServerChannel{
        .RequestServerAction =
            [client](const std::string& action, const BaseServerChannel::Fields& fields,
                     BaseServerChannel::OnAnswer on_answer) {
                client->RequestAction(action, fields, [on_answer](const ServerAnswer& answer) {
                    // The callback may be empty when the caller does not need the answer.
                    if (on_answer) on_answer(answer.status.value);
                });
            },
        .HandleConnectionError =
            [client](int error_code) {
                // The base passes only a code, so the error's text is left empty.
                return client->HandleConnectionError({error_code, ""});
            },
        .EncodeBase64 = [](std::string_view text) { return Base64Encode(text); },
    };
}

OwnerAttributes MakeOwnerAttributes(std::shared_ptr<AttributesManager> manager) {
    // Each callback holds its own share of the manager, so either one alone keeps it alive.
    return OwnerAttributes{
        .Get = [manager](std::string_view name) { return manager->Get(name); },
        .Set = [manager](std::string_view name, const zun::DataPtr& element) { manager->Set(name, element); },
    };
}

decltype(BaseSetup::GetElementFromSavedState) MakeElementGetter(SerializationManager saved_state) {
    return [saved_state](const zun::Model& model, std::string_view name) {
        // A base without saved units is no fault: it starts empty.
        if (!model.GetData()->HasArray(name)) return std::optional<std::vector<zun::DataPtr>>();
        // Both returns must have the same type, because the lambda's result type is deduced from
        // them.
        return saved_state.GetDataArray(model, name);
    };
}

decltype(BaseSetup::SaveElementState) MakeElementSaver(SerializationManager saved_state) {
    return [saved_state](const zun::Model& model, std::string_view name, const std::vector<zun::DataPtr>& element) {
        saved_state.SaveDataArray(model, name, element);
    };
}

}  // namespace game
