/*
 * Holds one replaceable query for the whole process and asks it anew on each check, after the
 * debug mode; an unset query counts as no.
 */
#include "game/ui/kit/DeveloperTools.h"

#include "zun/scene/Application.h"

namespace game::ui {
namespace {

std::function<bool()>& KeepsLocalPlayerAttributes() {
    static std::function<bool()> query;
    return query;
}

}  // namespace

void SetKeepsLocalPlayerAttributes(std::function<bool()> query) {
    KeepsLocalPlayerAttributes() = std::move(query);
}

bool ShowsDeveloperEditButtons() {
    const std::function<bool()>& query = KeepsLocalPlayerAttributes();
    return zun::GetApplication().IsInDebugMode() && query && query();
}

}  // namespace game::ui
