// The developer's scene of a home base ("Test/Base", opened by `-e Base` while no game start is registered): the base
// made from the shipped template with the starting holdings and the real level tables, without a server. Saves are
// answered at once and go no further. It is what a developer looks at, and what the played scenario drives. A scene
// may list its own "Units", set the holdings' "Resources" and ask for the lobby's window and full-screen hooks
// ("LobbyHooks"), as "Test/UnitScreens" does.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "toolbox/Value.h"
#include "zun/data/DataStorage.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

class Base;

class BaseDemo : public zun::Script {
public:
    static constexpr const char* kModelPath = "Test/Base";

    void Init(zun::Object& object) override;

private:
    void InstallLobbyHooks(zun::Object& object, Base& base);

    zun::ObjectPtr base_;
    zun::ObjectPtr modal_root_;
    zun::DataPtr attributes_;
    std::map<std::string, std::unique_ptr<toolbox::Value>, std::less<>> resources_;
};

}  // namespace game
