// Where the main window's workbook goes for the window's state and the screen's height.
#pragma once

#include <optional>

namespace vesk {

enum class WindowState { Normal, Maximized, Minimized };

// The workbook control's left, width and height in twips and its view scale in percent (its top
// stays 1320).
struct BookPlacement {
    int left = 0;
    int width = 0;
    double height = 0;
    int viewScale = 0;
    bool operator==(const BookPlacement&) const = default;
};

// The placement for a state and a screen height in twips; nullopt leaves the workbook as it is
// (a minimized window, and screen heights the table has no row for).
std::optional<BookPlacement> bookPlacementFor(WindowState state, int screenHeightTwips);

}  // namespace vesk
