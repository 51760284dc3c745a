#include "engine/render/GlDriverPin.h"

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>
#include <vector>
#endif

namespace engine::render {

void pinGlDriver() {
#if defined(__linux__)
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const char* name = info->dlpi_name;
            if (name && std::strstr(name, "/dri/") && std::strstr(name, "_dri.so"))
                static_cast<std::vector<std::string>*>(out)->push_back(name);
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD only finds what is loaded already; RTLD_NODELETE then keeps it past every dlclose.
    for (const std::string& d : drivers) dlopen(d.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace engine::render
