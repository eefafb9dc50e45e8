/*
 * Holds one flag for the whole program, off until the setter turns it on.
 */
#include "game/world/components/TerrainEditorMode.h"

namespace game {

namespace {
bool terrain_editor_mode = false;
}

bool IsTerrainEditorMode() {
    return terrain_editor_mode;
}

void SetTerrainEditorMode(bool on) {
    terrain_editor_mode = on;
}

}  // namespace game
