/*
 * Holds icons by id and places them in a grid around the container's origin. The layout comes from
 * the model at Init; after that each icon added or removed runs Sort, which computes the positions
 * afresh from the order of the list, so a removal closes the gap.
 */
#include "game/world/components/NotificationsContainer.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "zun/core/Log.h"
#include "zun/data/Model.h"

namespace game {

ZUN_SCRIPT(NotificationsContainer)

void NotificationsContainer::Init(zun::Object& object) {
    Script::Init(object);
    zun::ModelPtr model = object.GetModel();
    if (!model) return;
    const zun::DataStorage& data = *model->GetData();
    const auto integer = [&](std::string_view key, double fallback) {
        // A missing key is logged and the default of Layout stays.
        std::optional<std::int64_t> value = data.FindInt(key);
        if (!value) zun::LogError(fmt::format("Notifications container {}: {} is missing", model->GetPath(), key));
        return value ? static_cast<double>(*value) : fallback;
    };
    layout_.max_count = static_cast<int>(integer("MaxNotificationsCount", layout_.max_count));
    layout_.child_size_x = integer("ChildSizeX", layout_.child_size_x);
    layout_.child_size_y = integer("ChildSizeY", layout_.child_size_y);
    layout_.child_spacing = integer("ChildSpacing", layout_.child_spacing);
    // At least 1, since Sort divides by the column count.
    layout_.columns = std::max(1, static_cast<int>(integer("ColumnsCount", layout_.columns)));
    layout_.rows = std::max(1, static_cast<int>(integer("RowsCount", layout_.rows)));
}

bool NotificationsContainer::Has(std::string_view id) const {
    return std::any_of(icons_.begin(), icons_.end(), [&](const auto& entry) { return entry.first == id; });
}

bool NotificationsContainer::TryAdd(std::string_view id, const zun::ObjectPtr& icon) {
    // Refused before anything is attached: no icon, an id already held, or a full container.
    if (!icon || Has(id) || static_cast<int>(icons_.size()) >= layout_.max_count) return false;
    icon->AttachTo(*object_);
    icons_.emplace_back(std::string(id), icon);
    Sort();
    return true;
}

bool NotificationsContainer::TryRemove(std::string_view id) {
    auto found = std::find_if(icons_.begin(), icons_.end(), [&](const auto& entry) { return entry.first == id; });
    if (found == icons_.end()) return false;
    // Moved out first, because erasing the entry would leave no pointer to detach through.
    zun::ObjectPtr icon = std::move(found->second);
    icons_.erase(found);
    icon->Detach();
    Sort();
    return true;
}

void NotificationsContainer::Sort() {
    const int count = static_cast<int>(icons_.size());
    const Layout& l = layout_;
    // With the default measures two icons start at -(2 - 1) * (28 + 16) = -44 and step by 72, so
    // they stand at -44 and 28; a single icon stands at 0.
    const double first_x = count <= 1 ? 0 : -(std::min(count, l.columns) - 1) * (l.child_size_x / 2 + l.child_spacing);
    const double first_y = count <= l.columns ? 0 : -(std::min(count, l.rows) - 1) * (l.child_size_y / 2);
    const double step = l.child_size_x + l.child_spacing;
    const int slots = std::min(count, l.columns * l.rows);  // icons past the last slot stay where they are
    for (int k = 0; k < slots; ++k) {
        // The remainder gives the column and the quotient the row: with 2 columns the third icon
        // (k = 2) opens row 1.
        icons_[k].second->SetPosition({first_x + step * (k % l.columns), first_y + step * (k / l.columns)});
    }
}

}  // namespace game
