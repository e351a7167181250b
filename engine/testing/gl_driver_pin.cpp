// Sanitizer builds only (T3D_SANITIZE), linked into the window tests and the
// executable: keeps the GL driver loaded until the process ends. Mesa
// unloads its driver when the display closes, and LeakSanitizer cannot name
// the library of what an unloaded library still held, so such reports
// looked like leaks of ours; pinned, they carry the driver's name and the
// suppression file (scripts/lsan.supp) can tell them apart.
#include <dlfcn.h>

#include <initializer_list>

namespace {

struct GlDriverPin {
  GlDriverPin() {
    for (const char* lib : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"})
      if (dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE)) return;
  }
};
const GlDriverPin pin;

}  // namespace
