#include "web/window/web_touch.h"

#include "core/lock/facility_lock.h"
#include "web/window/web_keys.h"

#include <emscripten.h>

#include <mutex>

namespace {

// Each finger (or mouse) holds the button it is over, followed as it slides: slid off, it lets go;
// slid onto another, it holds that one. A button is held while any finger is on it, so that two
// fingers on two buttons steer a diagonal.
EM_JS(void, listen_to_page_touches, (), {
    var page = Module.seaside;
    var controls = page.controls;
    var fingers = new Map();
    function button_at(element) { return element && element.closest ? element.closest('#controls button') : null; }
    function fingers_on(button) {
        var count = 0;
        fingers.forEach(function(on) { if (on === button) ++count; });
        return count;
    }
    function refresh(button) {
        var held = fingers_on(button) > 0;
        button.classList.toggle('held', held);
        _seaside_touch_arrow(Number(button.dataset.arrow), held);
    }
    // A finger down is followed until it is lifted, on a button or off them all (null).
    function move(finger, button) {
        var was = fingers.get(finger) || null;
        fingers.set(finger, button);
        if (was === button) return;
        if (was) refresh(was);
        if (button) refresh(button);
    }
    function show_controls() {
        if (page.touch || page.program_ended) return;
        page.touch = true;
        controls.hidden = false;
        page.fit();
    }
    if (matchMedia('(pointer: coarse)').matches) show_controls();
    window.addEventListener('pointerdown', function(event) { if (event.pointerType === 'touch') show_controls(); }, true);
    controls.addEventListener('pointerdown', function(event) {
        event.preventDefault();
        if (page.program_ended) return;
        move(event.pointerId, button_at(event.target));
        if (Module.steered) Module.steered();
    });
    // A touch's events all go to the element it began on: the button under it is looked up.
    document.addEventListener('pointermove', function(event) {
        if (fingers.has(event.pointerId))
            move(event.pointerId, button_at(document.elementFromPoint(event.clientX, event.clientY)));
    });
    function lift(event) {
        if (!fingers.has(event.pointerId)) return;
        move(event.pointerId, null);
        fingers.delete(event.pointerId);
    }
    document.addEventListener('pointerup', lift);
    document.addEventListener('pointercancel', lift);
    // The page let go of every key, as when it loses the focus: so do the fingers.
    page.let_go_of_touches = function() {
        fingers.clear();
        controls.querySelectorAll('button').forEach(function(button) { button.classList.remove('held'); });
    };
    // Their style's touch-action keeps the swipes and the zoom; this, the long-press menu and the
    // mouse's events that a touch makes after it.
    function refuse(event) { event.preventDefault(); }
    [controls, page.canvas].forEach(function(element) {
        element.addEventListener('contextmenu', refuse);
        element.addEventListener('touchstart', refuse, { passive: false });
    });
});

// Nothing is left to steer: a control on the screen would invite a touch that does nothing.
EM_JS(void, put_away_controls, (), {
    var page = Module.seaside;
    page.let_go_of_touches();
    page.touch = false;
    page.controls.hidden = true;
    page.fit();
});

}  // namespace

void listen_to_touches() { listen_to_page_touches(); }

void stop_listening_to_touches() { put_away_controls(); }

extern "C" EMSCRIPTEN_KEEPALIVE void seaside_touch_arrow(int arrow, bool held) {
    std::lock_guard guard(facility_lock());
    hold_touched_arrow(arrow, held);
}
