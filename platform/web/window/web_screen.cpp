// The window in a browser: the page's canvas. A page has one thread for the program and the
// browser both, so the program's sleep yields to the browser, and the browser's animation frames
// take the window thread's place: once per display frame, while news waits and the program is not
// drawing, one copies the rectangles of the frame that changed, scaled, to the canvas. A frame like
// the last brings no news and a hidden page gets no animation frames: neither costs anything.

#include "core/drawing/scaling.h"
#include "core/frame/frame.h"
#include "core/lock/facility_lock.h"
#include "core/system/system_primitives.h"
#include "web/window/web_keyboard.h"
#include "web/window/web_layout.h"
#include "web/window/web_touch.h"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The frame at the factor that fits the page, as the canvas holds it: red, green, blue, alpha.
scaled_view view;
std::vector<std::uint8_t> canvas_pixels;
bool whole_frame_owed = true;

rect whole_frame() { return {0, 0, frame_image()->width, frame_image()->height}; }

EM_JS(void, start_canvas, (), {
    var canvas = document.getElementById('scene');
    var page = Module.seaside = { canvas: canvas, context: canvas.getContext('2d', { alpha: false }), request: 0,
                                  controls: document.getElementById('controls'), touch: false };
    // The page's room and density in device pixels, with the touch controls' buttons (56 CSS pixels,
    // 8 apart) when they show and the line's height when it shows; the page refits when any of
    // them changes, as resizing, zooming and turning a phone do.
    page.fit = function() {
        var ratio = window.devicePixelRatio || 1;
        var room = document.documentElement;
        var line = document.getElementById('message');
        var line_height = line.hidden ? 0 : Math.ceil(line.getBoundingClientRect().height * ratio);
        _seaside_fit(Math.floor(room.clientWidth * ratio + 1e-6), Math.floor(room.clientHeight * ratio + 1e-6),
                     page.touch ? Math.round(56 * ratio) : 0, Math.round(8 * ratio), line_height);
    };
    function fit_on_each_density() {
        matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)')
            .addEventListener('change', function() { page.fit(); fit_on_each_density(); }, { once: true });
    }
    window.addEventListener('resize', page.fit);
    fit_on_each_density();
    page.fit();
});

// The canvas holds the frame at its factor, width x height device pixels, left and top of them
// from the page's corner. A canvas given its size again is cleared, so only a new size is given.
EM_JS(void, place_canvas, (int width, int height, int left, int top), {
    var canvas = Module.seaside.canvas;
    var ratio = window.devicePixelRatio || 1;
    if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
    }
    canvas.style.width = width / ratio + 'px';
    canvas.style.height = height / ratio + 'px';
    canvas.style.left = left / ratio + 'px';
    canvas.style.top = top / ratio + 'px';
});

// The controls' buttons, left, right, up and down, each at x, y of the page, size device pixels a
// side; over the scene or beside it.
EM_JS(void, place_controls, (bool over, const int* places, int size), {
    var page = Module.seaside;
    var ratio = window.devicePixelRatio || 1;
    var buttons = page.controls.querySelectorAll('button');
    page.controls.classList.toggle('over', over);
    for (var i = 0; i < buttons.length; ++i) {
        var style = buttons[i].style;
        style.left = HEAP32[(places >> 2) + 2 * i] / ratio + 'px';
        style.top = HEAP32[(places >> 2) + 2 * i + 1] / ratio + 'px';
        style.width = style.height = size / ratio + 'px';
        style.fontSize = size / ratio / 2 + 'px';
    }
});

// The line's foot, lift device pixels above the page's: over the controls where they are below the
// scene.
EM_JS(void, place_line, (int lift), {
    document.getElementById('message').style.bottom = lift / (window.devicePixelRatio || 1) + 'px';
});

// The first frame goes to the canvas as soon as the program lets go of it, not at the next
// animation frame, and then the page says how to steer.
EM_JS(void, request_canvas_frame, (), {
    var page = Module.seaside;
    if (page.request) return;
    function show() {
        page.request = 0;
        if (_seaside_show_frame()) {
            page.request = requestAnimationFrame(show);
        } else if (!page.shown) {
            page.shown = true;
            if (Module.first_frame_shown) Module.first_frame_shown(page.touch);
        }
    }
    if (page.shown) {
        page.request = requestAnimationFrame(show);
    } else {
        page.request = -1;
        queueMicrotask(show);
    }
});

// A rectangle of pixels, the canvas's own size in the program's memory, put on the canvas. The
// image over that memory is made again only when the memory has moved or grown.
EM_JS(void, put_canvas_rect, (const std::uint8_t* pixels, int width, int height, int x, int y, int w, int h), {
    var page = Module.seaside;
    var image = page.image;
    if (!image || image.data.buffer !== HEAPU8.buffer || page.image_pixels !== pixels || image.width !== width ||
        image.height !== height) {
        image = page.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
        page.image_pixels = pixels;
    }
    page.context.putImageData(image, 0, 0, x, y, w, h);
});

void request_frame() { request_canvas_frame(); }

}  // namespace

// The page's room changed, or what else it holds: the scene at the largest whole factor that
// leaves them room.
extern "C" EMSCRIPTEN_KEEPALIVE void seaside_fit(int room_width, int room_height, int button, int gap, int line_height) {
    std::lock_guard guard(facility_lock());
    const image* frame = frame_image();
    if (frame == nullptr) return;
    const page_layout layout = lay_out_page(frame->width, frame->height, room_width, room_height,
                                            {button, gap, line_height});
    if (layout.scene.factor != view.factor || canvas_pixels.empty()) {
        canvas_pixels.assign(
            static_cast<std::size_t>(frame->width) * layout.scene.factor * frame->height * layout.scene.factor * 4, 0);
        whole_frame_owed = true;
    }
    view = layout.scene;
    place_canvas(frame->width * view.factor, frame->height * view.factor, view.x, view.y);
    if (layout.controls != controls_place::none) {
        std::array<int, 8> places{};
        for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
            places[2 * i] = layout.buttons[i].x;
            places[2 * i + 1] = layout.buttons[i].y;
        }
        place_controls(layout.controls == controls_place::over, places.data(), layout.buttons[0].width);
    }
    place_line(layout.line_lift);
    if (whole_frame_owed) request_frame();
}

// An animation frame: what changed goes to the canvas. True when the program is drawing, so that
// the copy waits for the next one.
extern "C" EMSCRIPTEN_KEEPALIVE bool seaside_show_frame() {
    if (frame_being_drawn()) return true;
    std::lock_guard guard(facility_lock());
    const image* frame = frame_image();
    if (frame == nullptr) return false;
    region changed;
    take_changed_region(changed);
    if (whole_frame_owed) {
        changed.clear();
        changed.add(whole_frame());
        whole_frame_owed = false;
    }
    // The canvas is the scaled frame alone: its top-left corner is the frame's.
    const scaled_view on_canvas{view.factor, 0, 0};
    const int width = frame->width * view.factor;
    const int height = frame->height * view.factor;
    for (const rect& area : changed.rects()) {
        copy_scaled(*frame, area, on_canvas, canvas_pixels.data(), static_cast<std::ptrdiff_t>(width) * 4,
                    pixel_order::rgba);
        const rect scaled = scaled_rect(on_canvas, area);
        put_canvas_rect(canvas_pixels.data(), width, height, scaled.x, scaled.y, scaled.width, scaled.height);
    }
    return false;
}

bool open_window(int /*width*/, int /*height*/, std::string& /*why*/) {
    listen_for_frame_news(request_frame);
    start_canvas();
    listen_to_keys();
    listen_to_touches();
    return true;
}
