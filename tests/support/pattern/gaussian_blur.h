#pragma once
// A scanner's lens spreads every point of the page into a small bell, wider in a worn or badly
// focused scanner than the one 3 x 3 pass the painter otherwise blurs with. A Gaussian of a
// chosen width stands in for it.

#include "grey_page.h"

namespace orla::pattern {

// `sigma` in pixels; 0 or less gives the page unchanged. The kernel reaches 3 sigma each way
// and sums to one, so paper stays paper; beyond the page's edges its edge pixels repeat. The
// page is blurred along x and then along y without rounding between the two, and only the
// result is rounded to the nearest grey level.
GreyPage GaussianBlur(const GreyPage& page, double sigma);

}  // namespace orla::pattern
