// Windows on the screen's own colormap (X11).
#pragma once

namespace vesk {

// On X11 every Qt window gets a colormap of its own, although it draws with the screen's default
// visual. Whatever reads the screen through the root window (screenshots, remote views, screen
// readers) then reads the windows one colormap group at a time, and a dialog stacked over its
// owner comes back black. From this call on, each top-level window of the default visual takes
// the screen's default colormap before it is mapped. Does nothing on other platforms; calling it
// again does nothing more.
void useScreenColormap();

}  // namespace vesk
