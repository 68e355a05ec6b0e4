#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// WebP copies for the background pictures a page's style names.

// The copies of one background picture, each as the style writes its address.
struct BackgroundCopies {
    std::string whole;                                 // WebP of the picture's own width
    std::vector<std::pair<int, std::string>> smaller;  // (width, address) of narrower WebP copies, widest first
};

// The widths a background picture is copied at: its own, and 960 and 1440 when
// it is wider (enough for screens up to half as wide at two device pixels per
// pixel); widest first.
std::vector<int> BackgroundCopyWidths(int width);

// The sheet with each "background-image: url(...)" naming a single picture
// that `copiesOf` has copies of (asked with the address as written) shown as
// its WebP copy through image-set(), the declaration as it was kept before it
// for browsers without image-set. When the rule scales the picture to its box
// (background-size cover, contain or a percentage) an "@media (max-width: ...)"
// rule follows it for each smaller copy, so a screen up to half the copy's width
// loads that one. Declarations marked !important and pictures without copies
// stay as written; a sheet with nothing to change comes back unchanged.
std::string AddBackgroundCopies(const std::string& css,
                                const std::function<std::optional<BackgroundCopies>(const std::string&)>& copiesOf);
