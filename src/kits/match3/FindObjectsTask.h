// The task of a hidden-object level: the names of the objects that the player is to find in the picture, each with
// its scene object and whether it has been found. The board handler offers every clicked object to it, and the level
// reads how many are left to tell when its find-objects condition is met.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zun/scene/Object.h"

namespace kits::match3 {

struct WinCondition;

class FindObjectsTask {
public:
    struct Entry {
        zun::WeakObject object;
        bool found = false;
    };

    // `lookup` gives the board's object of a name; names without an object are still to be found.
    FindObjectsTask(const std::vector<std::string>& names,
                    const std::function<zun::ObjectPtr(const std::string&)>& lookup);

    // True when the object was one still to find; it is then marked found.
    bool OnObjectFound(const zun::Object& object);
    int NumberOfObjectsLeft() const;
    bool HasObject(const std::string& name) const;
    // Names in the order given.
    const std::vector<std::string>& GetNames() const { return names_; }

    std::map<std::string, Entry> objects_to_find;
    // The win condition that this task fulfils.
    std::weak_ptr<WinCondition> lwc;

private:
    std::vector<std::string> names_;
};

}  // namespace kits::match3
