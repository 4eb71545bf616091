#include "sdl/window/sdl_canvas.h"

#include "sdl/window/video_driver.h"

#include <cstring>

namespace {

struct canvas {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;    // on a driver with a framebuffer of its own
    SDL_Renderer* renderer = nullptr;  // on Wayland, kept as long as the window
    SDL_Texture* texture = nullptr;
    SDL_Rect drawn_at{};  // where the renderer draws the texture, in the window's device pixels
    int width = 0;
    int height = 0;
    bool surface_locked = false;
    bool texture_locked = false;
} shown;

std::optional<pixel_order> order_of(Uint32 format) {
    // SDL names 32-bit formats from the top byte down: XRGB is blue, green, red, X in memory.
    switch (format) {
    case SDL_PIXELFORMAT_XRGB8888:
    case SDL_PIXELFORMAT_ARGB8888: return pixel_order::bgrx;
    case SDL_PIXELFORMAT_XBGR8888:
    case SDL_PIXELFORMAT_ABGR8888: return pixel_order::rgba;
    default: return std::nullopt;
    }
}

// A frame this small wants no OpenGL stack behind it: where the driver has a framebuffer of its
// own (X11's shared memory), the window's surface is drawn through that.
bool make_surface() {
    if (driver_is("x11")) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    shown.surface = SDL_GetWindowSurface(shown.window);
    if (shown.surface == nullptr) return false;
    shown.width = shown.surface->w;
    shown.height = shown.surface->h;
    SDL_FillRect(shown.surface, nullptr, SDL_MapRGB(shown.surface->format, 0, 0, 0));
    return true;
}

void drop_texture() {
    if (shown.texture != nullptr) SDL_DestroyTexture(shown.texture);
    shown.texture = nullptr;
}

// OpenGL ES, the lighter of SDL's renderers on Mesa's software renderer (llvmpipe), whose threads
// cost more than they share out of a frame this size, so that it draws on the calling thread
// (start_up_environment.h). The texture is the frame's size, its bytes in the frame's order, its
// top byte unused; the renderer draws it at the largest factor that fits the window's device
// pixels, centred.
bool make_texture(int frame_width, int frame_height) {
    if (shown.renderer == nullptr) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        // Each pixel of the texture drawn as a block of pixels, nothing blended.
        SDL_SetHintWithPriority(SDL_HINT_RENDER_SCALE_QUALITY, "nearest", SDL_HINT_OVERRIDE);
        shown.renderer = SDL_CreateRenderer(shown.window, -1, 0);
        if (shown.renderer == nullptr) return false;
    }
    drop_texture();
    int pixels_width = 0, pixels_height = 0;
    if (SDL_GetRendererOutputSize(shown.renderer, &pixels_width, &pixels_height) != 0) return false;
    const int factor = largest_fitting_factor(frame_width, frame_height, pixels_width, pixels_height);
    const scaled_view view = centred_view(frame_width, frame_height, factor, pixels_width, pixels_height);
    shown.drawn_at = {view.x, view.y, frame_width * factor, frame_height * factor};
    shown.width = frame_width;
    shown.height = frame_height;
    shown.texture = SDL_CreateTexture(shown.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      shown.width, shown.height);
    if (shown.texture == nullptr) return false;
    SDL_SetTextureBlendMode(shown.texture, SDL_BLENDMODE_NONE);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(shown.texture, nullptr, &pixels, &pitch) != 0) {
        // A texture that cannot be cleared is no canvas: have_canvas() says so, and it is made again.
        drop_texture();
        return false;
    }
    std::memset(pixels, 0, static_cast<std::size_t>(pitch) * static_cast<std::size_t>(shown.height));
    SDL_UnlockTexture(shown.texture);
    return true;
}

}  // namespace

bool make_canvas(SDL_Window* window, int frame_width, int frame_height) {
    shown.window = window;
    shown.surface = nullptr;
    return driver_is("wayland") ? make_texture(frame_width, frame_height) : make_surface();
}

bool have_canvas() { return shown.surface != nullptr || shown.texture != nullptr; }

void drop_canvas() {
    shown.surface = nullptr;
    drop_texture();
}

void close_canvas() {
    drop_canvas();
    if (shown.renderer != nullptr) SDL_DestroyRenderer(shown.renderer);
    shown = canvas{};
}

int canvas_width() { return shown.width; }
int canvas_height() { return shown.height; }

bool write_into(const rect& area, canvas_pixels& out) {
    if (shown.texture != nullptr) {
        const SDL_Rect locked{area.x, area.y, area.width, area.height};
        if (SDL_LockTexture(shown.texture, &locked, &out.pixels, &out.pitch) != 0) return false;
        shown.texture_locked = true;
        out.format = SDL_PIXELFORMAT_ARGB8888;
        out.order = pixel_order::bgrx;
        return true;
    }
    SDL_Surface* surface = shown.surface;
    if (SDL_MUSTLOCK(surface)) {
        if (SDL_LockSurface(surface) != 0) return false;
        shown.surface_locked = true;
    }
    out.pitch = surface->pitch;
    out.pixels = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(area.y) * surface->pitch +
                 static_cast<std::ptrdiff_t>(area.x) * surface->format->BytesPerPixel;
    out.format = surface->format->format;
    out.order = order_of(out.format);
    return true;
}

void done_writing() {
    if (shown.texture_locked) SDL_UnlockTexture(shown.texture);
    if (shown.surface_locked) SDL_UnlockSurface(shown.surface);
    shown.texture_locked = shown.surface_locked = false;
}

bool show_canvas(const SDL_Rect* rects, int count, bool whole) {
    if (shown.texture != nullptr) {
        // A renderer shows the whole window each time, black around the frame.
        SDL_SetRenderDrawColor(shown.renderer, 0, 0, 0, 255);
        if (SDL_RenderClear(shown.renderer) != 0) return false;
        if (SDL_RenderCopy(shown.renderer, shown.texture, nullptr, &shown.drawn_at) != 0) return false;
        SDL_RenderPresent(shown.renderer);
        return true;
    }
    if (whole) return SDL_UpdateWindowSurface(shown.window) == 0;
    return count == 0 || SDL_UpdateWindowSurfaceRects(shown.window, rects, count) == 0;
}
