// The pointer's shape as the X server draws it, read through XFixes.
#pragma once

#if defined(POCKMARK_HAVE_XFIXES)

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

// Whether the pointer's shape on the screen shows any pixel; true when it cannot be read.
inline bool CursorShows(Display* x)
{
    XFixesCursorImage* image = XFixesGetCursorImage(x);
    if (!image)
        return true;
    bool shows = false;
    for (int i = 0; i < image->width * image->height && !shows; ++i)
        shows = (image->pixels[i] >> 24) != 0;
    XFree(image);
    return shows;
}

#endif
