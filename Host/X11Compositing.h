#pragma once

// Whether what a translucent window leaves transparent shows the windows beneath it. On X11 that
// takes a compositing manager (the owner of the _NET_WM_CM_S0 selection); without one transparent
// pixels come out black. Other platforms, and the offscreen one, count as compositing. Main thread.
namespace X11Compositing {

bool isActive();

} // namespace X11Compositing
