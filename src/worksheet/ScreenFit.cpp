// The main window's workbook fitted to the screen.
#include "worksheet/ScreenFit.h"

#include <cmath>

namespace vesk {

std::optional<BookPlacement> bookPlacementFor(WindowState state, int h) {
    if (state == WindowState::Normal) return BookPlacement{60, 9400, 5865, 87};
    if (state != WindowState::Maximized) return std::nullopt;
    // Halves go to the even neighbour.
    const int scaled = int(std::nearbyint(h * 0.00966));
    if (h > 8900 && h < 11499) return BookPlacement{1000, 9500, 7624.5, scaled};
    if (h > 11500 && h < 14999) return BookPlacement{1000, 11875, 10557, scaled};
    if (h > 15000) return BookPlacement{1000, 11875, 14662.5, 111};
    return std::nullopt;
}

}  // namespace vesk
