// Keeps the shared libraries that are loaded now for the rest of the process. The GL driver (Mesa's EGL and its DRI
// driver) is loaded by SDL when a window opens and unloaded when the last one closes; its process-wide state goes
// with it unfreed, so the leak checker reports it, and every window opened later loads and sets the driver up again.
// The host calls this once its window is open.
#pragma once

namespace zun {

// How many libraries are now pinned.
int PinLoadedLibraries();

}  // namespace zun
