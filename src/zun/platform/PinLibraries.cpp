#include "zun/platform/PinLibraries.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace zun {

int PinLoadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    int pinned = 0;
    for (const std::string& name : names) {
        // Opening a loaded library again with RTLD_NODELETE marks it never to be unloaded; the extra reference goes.
        if (void* handle = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) {
            dlclose(handle);
            ++pinned;
        }
    }
    return pinned;
}

}  // namespace zun
