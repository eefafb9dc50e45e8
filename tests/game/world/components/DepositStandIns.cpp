// The deposits' models name their components, which live a layer above this one. Here a component that does nothing
// stands in for them, so that these tests keep the real models and the deposits stay what they were to the grid.
#include <functional>
#include <memory>

#include "game/world/entity/Entity.h"
#include "zun/scene/Script.h"

namespace game::testing {
namespace {

class DepositStandIn : public ScriptComponent<IComponent> {
public:
    void Init(zun::Object& object) override {
        Script::Init(object);
        SetNameOnce("Deposit");
    }

protected:
    void SetOnMouseDownImpl(std::function<void()> /*callback*/) override {}
    void SetOnMouseUpImpl(std::function<void()> /*callback*/) override {}
};

[[maybe_unused]] const bool deposit_stand_ins = [] {
    for (const char* name : {"Component_BlueResource", "Component_GreenResource", "Component_RedResource"})
        zun::RegisterScript(name, [] { return std::make_shared<DepositStandIn>(); });
    return true;
}();

}  // namespace
}  // namespace game::testing
