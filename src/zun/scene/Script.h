// A script: the game class attached to a scene object, named by the model's Script attribute and registered with
// ZUN_SCRIPT. It is constructed, then receives Init with its object (after the children's Init) and keeps it. The
// object owns the script; the script's link back is plain.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "zun/input/InputEvent.h"

namespace zun {

class Object;
struct PointerEvent;

class Script {
public:
    virtual ~Script() = default;

    // The object and its model's data are ready; children are made and initialised.
    virtual void Init(Object& object) { object_ = &object; }
    // Every input event while this object takes input, wherever the pointer is, before any pointer handler. True uses
    // the event up: no later script or handler sees it.
    virtual bool OnInputEvent(const InputEvent& /*event*/) { return false; }
    // A press or release whose target lies below this object.
    virtual void OnChildMouseDown(Object& /*target*/, const PointerEvent& /*event*/) {}
    virtual void OnChildMouseUp(Object& /*target*/, const PointerEvent& /*event*/) {}
    // The object is being destroyed (no callbacks into the scene from here).
    virtual void OnDestroy() {}

    Object* GetObject() const { return object_; }

protected:
    Object* object_ = nullptr;
};

using ScriptMaker = std::function<std::shared_ptr<Script>()>;
void RegisterScript(std::string_view name, ScriptMaker maker);
// Nothing for an unknown name.
std::shared_ptr<Script> MakeScript(std::string_view name);

// ZUN_SCRIPT(YesNoWindow): the model attribute Script="YesNoWindow" makes a YesNoWindow.
#define ZUN_SCRIPT(Type)                                                                         \
    namespace {                                                                                  \
    [[maybe_unused]] const bool zun_script_registered_##Type = [] {                              \
        ::zun::RegisterScript(#Type, [] { return std::shared_ptr<::zun::Script>(new Type()); }); \
        return true;                                                                             \
    }();                                                                                         \
    }

}  // namespace zun
