// The terrain editor lets a developer drag islands, terrain and buildings about; while it runs, what is dragged is
// shown half transparent. Its environment switches this on when it loads; no other environment does.
#pragma once

namespace game {

bool IsTerrainEditorMode();
void SetTerrainEditorMode(bool on);

}  // namespace game
