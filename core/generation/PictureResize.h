#pragma once
#include <string>

// Reading and resizing the raster pictures of an optimized export (libvips).

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The size of a JPEG, PNG, WebP or GIF file from its header; false when the file
// is no picture these can read.
bool ReadPictureSize(const std::string& path, PictureSize& size);

// Writes `destination` as a WebP copy of the picture `width` pixels wide (never
// wider than the picture), the height in proportion, without metadata. The
// copy is taken from the picture cache when the same bytes were resized to that
// width before, and put there when not. False when the picture can't be read or
// the copy can't be written.
bool WriteResizedWebp(const std::string& source, const std::string& sourceBytes, int width,
                      const std::string& destination);

// Where resized pictures are kept between exports, by the hash of their source
// bytes: $XDG_CACHE_HOME/Quillora/pictures (~/.cache/Quillora/pictures).
std::string PictureCacheDirectory();
