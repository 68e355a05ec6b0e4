#pragma once
#include <string>
#include <vector>

#include "core/generation/PictureResize.h"

// How an optimized page loads its pictures.

// A picture where a page shows it: its own size, how far from the top of the
// page its box begins (-1: not known), the width of that box (0: not known) and
// whether it lies in a part the page hides until the visitor asks for it (a
// tab not chosen yet, a dialog, a folded panel).
struct PictureOnPage {
    PictureSize size;
    int top = -1;
    int boxWidth = 0;
    bool hidden = false;
};

struct PicturePlan {
    std::vector<int> widths;    // of the WebP copies, narrowest first, none wider than the picture
    bool lazy = false;          // below the first screen or hidden: loaded when about to show
    bool highPriority = false;  // the largest picture of the first screen
    std::string sizes;          // the "sizes" attribute
};

// The widths copies are made at; a picture narrower than the largest also gets
// a copy at its own width.
inline constexpr int kPictureWidths[] = {480, 960, 1440};
// How much of a page shows before the visitor scrolls, on a tall phone or a
// laptop; a picture whose box begins higher is loaded at once.
inline constexpr int kFirstScreenHeight = 900;

// One plan per picture, in the page's order. A picture whose place is not known
// counts as on the first screen (loading it at once is never wrong); of the
// first screen's pictures the widest box (or picture, when no box is known)
// loads first, the earlier one on a tie.
std::vector<PicturePlan> PlanPictures(const std::vector<PictureOnPage>& pictures);
