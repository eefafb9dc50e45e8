// The shell's pieces in the forms a base takes them: the server channel, an owner's holdings and the two storage
// callbacks. The lobby fills a base's set-up with these.
#pragma once

#include <memory>

#include "game/base/BaseHooks.h"
#include "game/base/PlayerHoldings.h"
#include "game/base/SaveQueue.h"
#include "game/shell/SerializationManager.h"

namespace game {

class AttributesManager;
class Server;

// Requests through the shell's server client; an answer comes back as 0 or the connection error's code.
BaseServerChannel MakeBaseServerChannel(Server& server);
// The manager is held by the callbacks.
OwnerAttributes MakeOwnerAttributes(std::shared_ptr<AttributesManager> manager);
// The storage callbacks of BaseSetup over a saved state; the saver is for the home base only.
decltype(BaseSetup::GetElementFromSavedState) MakeElementGetter(SerializationManager saved_state);
decltype(BaseSetup::SaveElementState) MakeElementSaver(SerializationManager saved_state);

}  // namespace game
