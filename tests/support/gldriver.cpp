// Pins the loaded GL driver libraries, so closing a window never unloads them.
#include "support/gldriver.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace {

int pinDriver(struct dl_phdr_info* info, size_t, void*)
{
    const char* name = info->dlpi_name;
    if (name &&
        (strstr(name, "_dri.so") || strstr(name, "libgallium") || strstr(name, "libLLVM") ||
         strstr(name, "libGLX_mesa")))
        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    return 0;
}

} // namespace

void keepGlDriverLoaded() { dl_iterate_phdr(pinDriver, nullptr); }
