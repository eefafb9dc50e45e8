// The small icons over a platform (an upgrade is available, the unit is switched off) live in one container per
// platform, keyed by an id. The container's script belongs to the interface; the platform knows it by this face.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

inline constexpr const char* kNotificationsContainerModel = "UI/NotificationsContainer";

class INotificationsContainer : public zun::Script {
public:
    // Attaches the icon and lays the icons out, unless an icon is held under that id: then false, nothing attached.
    virtual bool TryAdd(std::string_view id, const zun::ObjectPtr& icon) = 0;
    // Detaches the icon of that id and lays the rest out again; false when there is none.
    virtual bool TryRemove(std::string_view id) = 0;
};

// The plain container: at most "MaxNotificationsCount" icons, in a grid of "ColumnsCount" by "RowsCount" slots filled
// row by row in the order added, with the measures of its model. The first line is shifted left by half an icon and a
// gap per further icon, so two icons do not sit quite symmetrically about the origin, and rows step by the width, as
// the icons always have.
class NotificationsContainer : public INotificationsContainer {
public:
    struct Layout {
        int max_count = 2;
        double child_size_x = 56;
        double child_size_y = 56;
        double child_spacing = 16;
        int columns = 2;
        int rows = 1;
    };

    void Init(zun::Object& object) override;
    bool TryAdd(std::string_view id, const zun::ObjectPtr& icon) override;
    bool TryRemove(std::string_view id) override;
    bool Has(std::string_view id) const;
    std::size_t GetCount() const { return icons_.size(); }
    void SetLayout(const Layout& layout) { layout_ = layout; }

private:
    void Sort();
    Layout layout_;
    std::vector<std::pair<std::string, zun::ObjectPtr>> icons_;
};

}  // namespace game
