#include "core/generation/PictureResize.h"

#include "core/generation/VipsLibrary.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/services/Paths.h"
#include "core/services/Sha256.h"
#include "core/services/TextFile.h"

namespace {

// A libvips picture, released with the object.
struct ImageRef {
    const VipsLibrary& vips;
    VipsImage* image = nullptr;
    ~ImageRef() {
        if (image) vips.objectUnref(image);
    }
};

// Puts a copy into the picture cache, written beside its entry and renamed, so
// a stopped export never leaves half a picture there. A cache that can't be
// written only costs the next export the resizing.
void KeepInCache(const std::string& cacheFolder, const std::string& entry, const std::string& webp) {
    MakeDirectories(cacheFolder);
    const std::string partial = entry + ".part" + std::to_string(getpid());
    std::error_code error;
    if (WriteTextFile(partial, webp)) std::filesystem::rename(partial, entry, error);
    else error = std::make_error_code(std::errc::io_error);
    if (error) std::filesystem::remove(partial, error);
}

}  // namespace

bool ReadPictureSize(const std::string& path, PictureSize& size) {
    const VipsLibrary* vips = Vips();
    if (!vips) return false;
    ImageRef picture{*vips};
    picture.image = vips->imageNewFromFile(path.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
    if (!picture.image) {
        vips->errorClear();
        return false;
    }
    size = {vips->imageGetWidth(picture.image), vips->imageGetHeight(picture.image)};
    return size.width > 0 && size.height > 0;
}

bool IsTooLargeToResize(const PictureSize& size) {
    return static_cast<long long>(size.width) * size.height > kMaxPicturePixels;
}

std::string PictureCacheDirectory() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = PathJoin(home, ".cache");
    } else {
        base = "/tmp";
    }
    return PathJoin(PathJoin(base, "Quillora"), "pictures");
}

bool ResizedWebp(const std::string& source, const std::string& sourceBytes, int width, std::string& webp) {
    const std::string cacheFolder = PictureCacheDirectory();
    const std::string cached = PathJoin(cacheFolder, Sha256Hex(sourceBytes) + "-" + std::to_string(width) + ".webp");
    if (std::filesystem::is_regular_file(cached) && ReadTextFile(cached, webp)) return true;
    PictureSize size;
    if (!ReadPictureSize(source, size) || IsTooLargeToResize(size)) return false;
    // The size was read, so the library is loaded.
    const VipsLibrary& vips = *Vips();
    ImageRef resized{vips};
    // A height no picture reaches: the width alone decides, the proportions stay.
    if (vips.thumbnail(source.c_str(), &resized.image, width, "height", VIPS_MAX_COORD, "size", VIPS_SIZE_DOWN,
                       nullptr) != 0) {
        vips.errorClear();
        return false;
    }
    void* buffer = nullptr;
    size_t length = 0;
    if (vips.webpSaveBuffer(resized.image, &buffer, &length, "Q", 78, "strip", TRUE, "effort", 4, nullptr) != 0) {
        vips.errorClear();
        return false;
    }
    webp.assign(static_cast<const char*>(buffer), length);
    vips.free(buffer);
    KeepInCache(cacheFolder, cached, webp);
    return true;
}
