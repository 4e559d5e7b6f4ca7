/*
 * Maps each Wayland type to the call that ends it, as overloads that WaylandPtr's deleter chooses
 * between. Some interfaces gained their ending request in a later version, and sending one the
 * bound version lacks is a protocol error. Those overloads check the version and otherwise free
 * the client's side alone.
 */
#ifdef POCKMARK_HAVE_WAYLAND

#include "wayland_handles.h"

#include "wayland_connection.h"

namespace display {

void DestroyProxy(wl_buffer* proxy) { wl_buffer_destroy(proxy); }
// Once destroyed, a callback delivers no done event, so its listener is not run with an owner that
// has gone.
void DestroyProxy(wl_callback* proxy) { wl_callback_destroy(proxy); }
void DestroyProxy(wl_compositor* proxy) { wl_compositor_destroy(proxy); }
void DestroyProxy(wl_registry* proxy) { wl_registry_destroy(proxy); }
void DestroyProxy(wl_shm* proxy) { wl_shm_destroy(proxy); }
void DestroyProxy(wl_shm_pool* proxy) { wl_shm_pool_destroy(proxy); }
void DestroyProxy(wl_surface* proxy) { wl_surface_destroy(proxy); }
// The protocol wants the surface's role object, such as its xdg_toplevel, destroyed before this.
void DestroyProxy(xdg_surface* proxy) { xdg_surface_destroy(proxy); }
void DestroyProxy(xdg_toplevel* proxy) { xdg_toplevel_destroy(proxy); }
// Comes after the xdg_surfaces made from it; destroying it while they live is a protocol error.
void DestroyProxy(xdg_wm_base* proxy) { xdg_wm_base_destroy(proxy); }
void DestroyProxy(zwlr_input_inhibit_manager_v1* proxy) { zwlr_input_inhibit_manager_v1_destroy(proxy); }
void DestroyProxy(zwlr_input_inhibitor_v1* proxy) { zwlr_input_inhibitor_v1_destroy(proxy); }
void DestroyProxy(zwlr_layer_shell_v1* proxy)
{
    if (zwlr_layer_shell_v1_get_version(proxy) >= ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION)
        zwlr_layer_shell_v1_destroy(proxy);
    else
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(proxy));
}
void DestroyProxy(zwlr_layer_surface_v1* proxy) { zwlr_layer_surface_v1_destroy(proxy); }
void DestroyProxy(zwlr_screencopy_frame_v1* proxy) { zwlr_screencopy_frame_v1_destroy(proxy); }
void DestroyProxy(zwlr_screencopy_manager_v1* proxy) { zwlr_screencopy_manager_v1_destroy(proxy); }
void DestroyProxy(zxdg_output_manager_v1* proxy) { zxdg_output_manager_v1_destroy(proxy); }
void DestroyProxy(zxdg_output_v1* proxy) { zxdg_output_v1_destroy(proxy); }

void DestroyProxy(wl_output* proxy)
{
    // A release tells the compositor that the client is done with the output; the plain destroy
    // only frees the proxy here. The seat, pointer and keyboard below follow the same rule.
    if (wl_output_get_version(proxy) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
        wl_output_release(proxy);
    else
        wl_output_destroy(proxy);
}

void DestroyProxy(wl_seat* proxy)
{
    if (wl_seat_get_version(proxy) >= WL_SEAT_RELEASE_SINCE_VERSION)
        wl_seat_release(proxy);
    else
        wl_seat_destroy(proxy);
}

void DestroyProxy(wl_pointer* proxy)
{
    if (wl_pointer_get_version(proxy) >= WL_POINTER_RELEASE_SINCE_VERSION)
        wl_pointer_release(proxy);
    else
        wl_pointer_destroy(proxy);
}

void DestroyProxy(wl_keyboard* proxy)
{
    if (wl_keyboard_get_version(proxy) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(proxy);
    else
        wl_keyboard_destroy(proxy);
}

}  // namespace display

#endif  // POCKMARK_HAVE_WAYLAND
