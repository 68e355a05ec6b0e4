#pragma once
#include <vips/vips.h>

// The few libvips calls the picture resizing makes. The library and the many
// it depends on are loaded the first time a picture is resized, not when the
// program starts: most runs never touch a picture, and loading them all takes
// longer than the rest of a small export.
struct VipsLibrary {
    decltype(&vips_init) init;
    decltype(&vips_version) version;
    decltype(&vips_cache_set_max) cacheSetMax;
    decltype(&vips_error_clear) errorClear;
    decltype(&vips_image_new_from_file) imageNewFromFile;
    decltype(&vips_image_get_width) imageGetWidth;
    decltype(&vips_image_get_height) imageGetHeight;
    decltype(&vips_thumbnail) thumbnail;
    decltype(&vips_webpsave_buffer) webpSaveBuffer;
    decltype(&g_object_unref) objectUnref;
    decltype(&g_free) free;
};

// The library, loaded and started once per process (its operation cache left
// off); null when it cannot be loaded, lacks a call, is of another ABI version
// or does not start.
const VipsLibrary* Vips();
