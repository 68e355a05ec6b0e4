#include "core/generation/VipsLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace {

// The name the library is installed under for the ABI the headers describe.
constexpr const char* kLibraryFile = "libvips.so.42";

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

bool FindAll(void* library, VipsLibrary& vips) {
    return Find(library, "vips_init", vips.init) && Find(library, "vips_version", vips.version) &&
           Find(library, "vips_cache_set_max", vips.cacheSetMax) &&
           Find(library, "vips_error_clear", vips.errorClear) &&
           Find(library, "vips_image_new_from_file", vips.imageNewFromFile) &&
           Find(library, "vips_image_get_width", vips.imageGetWidth) &&
           Find(library, "vips_image_get_height", vips.imageGetHeight) &&
           Find(library, "vips_thumbnail", vips.thumbnail) && Find(library, "vips_webpsave_buffer", vips.webpSaveBuffer) &&
           Find(library, "g_object_unref", vips.objectUnref) && Find(library, "g_free", vips.free);
}

// The check VIPS_INIT makes before starting the library.
bool HasExpectedAbi(const VipsLibrary& vips) {
    return vips.version(3) - vips.version(5) == VIPS_LIBRARY_CURRENT - VIPS_LIBRARY_AGE;
}

const VipsLibrary* Load() {
    // Kept loaded for the rest of the process, as a linked library would be.
    void* library = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static VipsLibrary vips;
    if (!FindAll(library, vips) || !HasExpectedAbi(vips) || vips.init("quillora") != 0) return nullptr;
    // The export reads each picture once: a cache would only hold memory.
    vips.cacheSetMax(0);
    return &vips;
}

}  // namespace

const VipsLibrary* Vips() {
    static std::once_flag once;
    static const VipsLibrary* loaded = nullptr;
    std::call_once(once, [] { loaded = Load(); });
    return loaded;
}
