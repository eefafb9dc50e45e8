#include "game/common/InputGate.h"

namespace game {

namespace {
std::shared_ptr<InputHandler>& CurrentHandler() {
    static std::shared_ptr<InputHandler> handler;
    return handler;
}
}  // namespace

bool InputRelay::AllowsInvocation(const InputQuery& /*query*/) {
    return true;
}

bool InputHandler::AllowsInput(const InputQuery& query) {
    // Held for the whole call: the relay may remove or replace itself while it answers.
    std::shared_ptr<InputRelay> relay = input_relay_;
    if (!relay) return true;
    return relay->AllowsInvocation(query);
}

InputHandler* GetInputHandler() {
    return CurrentHandler().get();
}

void SetInputHandler(std::shared_ptr<InputHandler> handler) {
    CurrentHandler() = std::move(handler);
}

bool AllowsInput(zun::Object* object, std::optional<zun::CellIndex> cell) {
    // Held for the call, as a relay's answer may end the lobby that owns the gate.
    std::shared_ptr<InputHandler> handler = CurrentHandler();
    return handler ? handler->AllowsInput(object, cell) : true;
}

}  // namespace game
