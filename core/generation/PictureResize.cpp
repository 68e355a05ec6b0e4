#include "core/generation/PictureResize.h"

#include "core/generation/VipsLibrary.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/services/Paths.h"
#include "core/services/Sha256.h"

namespace {

// A libvips picture, released with the object.
struct ImageRef {
    const VipsLibrary& vips;
    VipsImage* image = nullptr;
    ~ImageRef() {
        if (image) vips.objectUnref(image);
    }
};

bool CopyFile(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    return !error;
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

bool WriteResizedWebp(const std::string& source, const std::string& sourceBytes, int width,
                      const std::string& destination) {
    const std::string cacheFolder = PictureCacheDirectory();
    const std::string cached = PathJoin(cacheFolder, Sha256Hex(sourceBytes) + "-" + std::to_string(width) + ".webp");
    if (std::filesystem::is_regular_file(cached) && CopyFile(cached, destination)) return true;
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
    // Written beside the cache entry and renamed, so a stopped export never
    // leaves half a picture in the cache.
    MakeDirectories(cacheFolder);
    const std::string partial = cached + ".part" + std::to_string(getpid());
    if (vips.webpSave(resized.image, partial.c_str(), "Q", 78, "strip", TRUE, "effort", 4, nullptr) != 0) {
        vips.errorClear();
        std::filesystem::remove(partial);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(partial, cached, error);
    if (error) return CopyFile(partial, destination) && std::filesystem::remove(partial);
    return CopyFile(cached, destination);
}
