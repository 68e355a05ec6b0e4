#pragma once
#include <string>

// Reading and resizing the raster pictures of an optimized export (libvips).

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The size of a JPEG, PNG, WebP or GIF file from its header; false when the file
// is no picture these can read. Only the header is read, whatever the size.
bool ReadPictureSize(const std::string& path, PictureSize& size);

// Pictures above this many pixels are never decoded: a small file can declare
// a huge picture (a few KB of PNG unpack to a 30000 x 30000 one), and decoding
// it would take memory and time out of all proportion to the file. A camera's
// largest photos stay below it.
inline constexpr long long kMaxPicturePixels = 50'000'000;
bool IsTooLargeToResize(const PictureSize& size);

// Writes `destination` as a WebP copy of the picture `width` pixels wide (never
// wider than the picture), the height in proportion, without metadata. The
// copy is taken from the picture cache when the same bytes were resized to that
// width before, and put there when not. False when the picture can't be read or
// the copy can't be written, and when the picture has more than
// kMaxPicturePixels (checked from its header before anything is decoded).
bool WriteResizedWebp(const std::string& source, const std::string& sourceBytes, int width,
                      const std::string& destination);

// Where resized pictures are kept between exports, by the hash of their source
// bytes: $XDG_CACHE_HOME/Quillora/pictures (~/.cache/Quillora/pictures).
std::string PictureCacheDirectory();
