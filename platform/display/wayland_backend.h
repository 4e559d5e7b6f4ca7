// The native Wayland display for the running saver: a surface over every
// output (see wayland_cover.h), the desktop copied from the outputs before
// they are covered (wayland_capture.h), the compositor's keyboard and
// pointer (wayland_seat.h), the seat held while the input is (see
// wayland_seat_hold.h), and sound through SDL's audio. Drawing is paced as on
// X11 (pacing.h), each frame sent when the compositor asks for one.
#pragma once

#include "backend.h"
#include "sdl_backend.h"

#include <memory>
#include <string>

namespace display {

// Whether WAYLAND_DISPLAY names a compositor that answers.
bool WaylandAnswers();

// The display, or null with the reason (a short phrase) when no compositor
// answers, it lacks what the saver needs, or this build has no Wayland.
// Only the pace, the desktop picture and onLost of settings apply.
std::unique_ptr<Backend> OpenWaylandBackend(SdlSettings settings, std::string& error);

}  // namespace display
