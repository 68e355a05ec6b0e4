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

// The bytes of a WebP copy of the picture in the file `source` (whose bytes are
// `sourceBytes`), `width` pixels wide (never wider than the picture), the height
// in proportion, without metadata. The copy is taken from the picture cache
// when the same bytes were resized to that width before, and put there when
// not. False when the picture can't be read or resized, and when it has more
// than kMaxPicturePixels (checked from its header before anything is decoded).
bool ResizedWebp(const std::string& source, const std::string& sourceBytes, int width, std::string& webp);

// Where resized pictures are kept between exports, by the hash of their source
// bytes: $XDG_CACHE_HOME/Quillora/pictures (~/.cache/Quillora/pictures).
std::string PictureCacheDirectory();
