/*
 * Keeps a map from script names to makers, from which MakeScript builds a new script at each call.
 */
#include "zun/scene/Script.h"

#include <map>
#include <string>

namespace zun {

namespace {
// Built on first use, since ZUN_SCRIPT registers during static initialisation, when a plain global
// here might not exist yet.
std::map<std::string, ScriptMaker, std::less<>>& Scripts() {
    static std::map<std::string, ScriptMaker, std::less<>> scripts;
    return scripts;
}
}  // namespace

void RegisterScript(std::string_view name, ScriptMaker maker) {
    // A name registered twice keeps the later maker.
    Scripts()[std::string(name)] = std::move(maker);
}

std::shared_ptr<Script> MakeScript(std::string_view name) {
    auto& scripts = Scripts();
    auto found = scripts.find(name);
    if (found == scripts.end() || !found->second) return nullptr;
    return found->second();
}

}  // namespace zun
