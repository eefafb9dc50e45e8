/*
 * Turns a list of names into targets and ticks them off as objects are offered. The constructor
 * fills the map and the ordered name list with the same names; offers, counts and lookups then
 * work on the map alone, by object name.
 */
#include "kits/match3/FindObjectsTask.h"

namespace kits::match3 {

FindObjectsTask::FindObjectsTask(const std::vector<std::string>& names,
                                 const std::function<zun::ObjectPtr(const std::string&)>& lookup) {
    // A repeated name counts once: "key", "coin", "key" leaves two to find.
    for (const std::string& name : names) {
        // Empty names are no targets.
        if (name.empty() || objects_to_find.contains(name)) continue;
        objects_to_find[name] = Entry{.object = lookup ? lookup(name) : nullptr, .found = false};
        names_.push_back(name);
    }
}

bool FindObjectsTask::OnObjectFound(const zun::Object& object) {
    auto found = objects_to_find.find(object.GetName());
    if (found == objects_to_find.end() || found->second.found) return false;
    found->second.found = true;
    return true;
}

int FindObjectsTask::NumberOfObjectsLeft() const {
    int left = 0;
    for (const auto& [name, entry] : objects_to_find)
        if (!entry.found) ++left;
    return left;
}

bool FindObjectsTask::HasObject(const std::string& name) const {
    return objects_to_find.contains(name);
}

}  // namespace kits::match3
