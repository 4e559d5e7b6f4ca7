// Owners of Wayland client objects: each proxy is destroyed once, by the
// request its interface gives for that (a release where its version has one).
#pragma once

#include <memory>

// Lets other headers own Wayland objects without including the protocol headers: the types are
// only declared, and the calls that need their definitions sit behind the DestroyProxy overloads.
// WaylandPtr is a unique_ptr whose deleter picks the overload by the pointer's type.
struct wl_buffer;
struct wl_callback;
struct wl_compositor;
struct wl_keyboard;
struct wl_output;
struct wl_pointer;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wl_shm_pool;
struct wl_surface;
struct xdg_surface;
struct xdg_toplevel;
struct xdg_wm_base;
struct zwlr_input_inhibit_manager_v1;
struct zwlr_input_inhibitor_v1;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;
struct zwlr_screencopy_frame_v1;
struct zwlr_screencopy_manager_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace display {

// These expect a live proxy; several ask it for its version. The null check is in WaylandDestroy.
void DestroyProxy(wl_buffer* proxy);
void DestroyProxy(wl_callback* proxy);
void DestroyProxy(wl_compositor* proxy);
void DestroyProxy(wl_keyboard* proxy);
void DestroyProxy(wl_output* proxy);
void DestroyProxy(wl_pointer* proxy);
void DestroyProxy(wl_registry* proxy);
void DestroyProxy(wl_seat* proxy);
void DestroyProxy(wl_shm* proxy);
void DestroyProxy(wl_shm_pool* proxy);
void DestroyProxy(wl_surface* proxy);
void DestroyProxy(xdg_surface* proxy);
void DestroyProxy(xdg_toplevel* proxy);
void DestroyProxy(xdg_wm_base* proxy);
void DestroyProxy(zwlr_input_inhibit_manager_v1* proxy);
void DestroyProxy(zwlr_input_inhibitor_v1* proxy);
void DestroyProxy(zwlr_layer_shell_v1* proxy);
void DestroyProxy(zwlr_layer_surface_v1* proxy);
void DestroyProxy(zwlr_screencopy_frame_v1* proxy);
void DestroyProxy(zwlr_screencopy_manager_v1* proxy);
void DestroyProxy(zxdg_output_manager_v1* proxy);
void DestroyProxy(zxdg_output_v1* proxy);

struct WaylandDestroy {
    // The overloads must be declared above this template: the Wayland types are in the global
    // namespace, so lookup at instantiation does not search display for later ones.
    template <class T>
    void operator()(T* proxy) const
    {
        if (proxy)
            DestroyProxy(proxy);
    }
};

// The deleter holds no state. A type without an overload fails to compile when its pointer is
// destroyed, rather than leak.
template <class T>
using WaylandPtr = std::unique_ptr<T, WaylandDestroy>;

}  // namespace display
