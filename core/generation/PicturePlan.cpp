/*
 * Plans each picture's copy widths, sizes attribute and loading mode from its size and its place
 * on the page, then marks one first-screen picture as high priority.
 */
#include "core/generation/PicturePlan.h"

namespace {

// Example: a picture 1000 pixels wide gets 480, 960 and 1000; one 2000 wide gets 480, 960 and
// 1440, with no copy at its own width.
std::vector<int> CopyWidths(int width) {
    std::vector<int> widths;
    for (int candidate : kPictureWidths)
        if (candidate < width) widths.push_back(candidate);
    if (width <= kPictureWidths[std::size(kPictureWidths) - 1]) widths.push_back(width);
    return widths;
}

std::string Sizes(int boxWidth) {
    // Example: a 300-pixel box gives "(max-width: 300px) 100vw, 300px"; an unknown box gives the
    // full viewport width.
    if (boxWidth <= 0) return "100vw";
    const std::string px = std::to_string(boxWidth) + "px";
    return "(max-width: " + px + ") 100vw, " + px;
}

long long Weight(const PictureOnPage& picture) {
    if (picture.boxWidth > 0) return picture.boxWidth;
    return picture.size.width;
}

}  // namespace

std::vector<PicturePlan> PlanPictures(const std::vector<PictureOnPage>& pictures) {
    std::vector<PicturePlan> plans;
    int first = -1;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const PictureOnPage& picture = pictures[i];
        PicturePlan plan;
        plan.widths = CopyWidths(picture.size.width);
        plan.lazy = picture.hidden || picture.top >= kFirstScreenHeight;
        plan.sizes = Sizes(picture.boxWidth);
        if (!plan.lazy && (first < 0 || Weight(picture) > Weight(pictures[static_cast<size_t>(first)])))
            first = static_cast<int>(i);
        plans.push_back(std::move(plan));
    }
    if (first >= 0) plans[static_cast<size_t>(first)].highPriority = true;
    return plans;
}
