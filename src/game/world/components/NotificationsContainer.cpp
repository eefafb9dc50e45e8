#include "game/world/components/NotificationsContainer.h"

#include <algorithm>

namespace game {

ZUN_SCRIPT(NotificationsContainer)

void NotificationsContainer::Init(zun::Object& object) {
    Script::Init(object);
    if (object.GetModel()) spacing_ = object.GetModel()->GetData()->GetFloat("Spacing", spacing_);
}

bool NotificationsContainer::Has(std::string_view id) const {
    return std::any_of(icons_.begin(), icons_.end(), [&](const auto& entry) { return entry.first == id; });
}

bool NotificationsContainer::TryAdd(std::string_view id, const zun::ObjectPtr& icon) {
    if (!icon || Has(id)) return false;
    icon->AttachTo(*object_);
    icons_.emplace_back(std::string(id), icon);
    Layout();
    return true;
}

bool NotificationsContainer::TryRemove(std::string_view id) {
    auto found = std::find_if(icons_.begin(), icons_.end(), [&](const auto& entry) { return entry.first == id; });
    if (found == icons_.end()) return false;
    zun::ObjectPtr icon = std::move(found->second);
    icons_.erase(found);
    icon->Detach();
    Layout();
    return true;
}

void NotificationsContainer::Layout() {
    const double start = -spacing_ * (static_cast<double>(icons_.size()) - 1) / 2;
    for (std::size_t n = 0; n < icons_.size(); ++n)
        icons_[n].second->SetPosition({start + spacing_ * static_cast<double>(n), 0});
}

}  // namespace game
