// The X11 connection of the running application.
#pragma once

struct xcb_connection_t;

namespace vesk {

// The connection of an application running on X11, nullptr on any other platform.
xcb_connection_t* x11Connection();

}  // namespace vesk
