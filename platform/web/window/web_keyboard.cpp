/*
 * Turns the browser's key events into calls of the exported functions below, which pass them on
 * under the facility's lock. A key-down is first put to the questions of who keeps it and whether
 * it concerns full screen; what is left reaches seaside_key_down. Losing the focus releases the
 * keys. Module.seaside carries the shared state: the canvas, and the flag that silences the key
 * listeners once the program has ended.
 */
#include "web/window/web_keyboard.h"

#include "core/keys/key_press.h"
#include "core/lock/facility_lock.h"
#include "web/window/web_keys.h"

#include <emscripten.h>

#include <mutex>

namespace {

// Needs Module.seaside and its canvas in place beforehand. The key listeners capture on the window
// (the last true), so they hear a key before the page's elements do.
EM_JS(void, listen_to_page_keys, (), {
    // KeyboardEvent.code and the PC scan code of the same key; 0xE0.. is the extended prefix.
    var scan_codes = {
        Escape: 0x01, Digit1: 0x02, Digit2: 0x03, Digit3: 0x04, Digit4: 0x05, Digit5: 0x06, Digit6: 0x07,
        Digit7: 0x08, Digit8: 0x09, Digit9: 0x0A, Digit0: 0x0B, Minus: 0x0C, Equal: 0x0D, Backspace: 0x0E,
        Tab: 0x0F, KeyQ: 0x10, KeyW: 0x11, KeyE: 0x12, KeyR: 0x13, KeyT: 0x14, KeyY: 0x15, KeyU: 0x16,
        KeyI: 0x17, KeyO: 0x18, KeyP: 0x19, BracketLeft: 0x1A, BracketRight: 0x1B, Enter: 0x1C,
        ControlLeft: 0x1D, KeyA: 0x1E, KeyS: 0x1F, KeyD: 0x20, KeyF: 0x21, KeyG: 0x22, KeyH: 0x23,
        KeyJ: 0x24, KeyK: 0x25, KeyL: 0x26, Semicolon: 0x27, Quote: 0x28, Backquote: 0x29, ShiftLeft: 0x2A,
        Backslash: 0x2B, KeyZ: 0x2C, KeyX: 0x2D, KeyC: 0x2E, KeyV: 0x2F, KeyB: 0x30, KeyN: 0x31, KeyM: 0x32,
        Comma: 0x33, Period: 0x34, Slash: 0x35, ShiftRight: 0x36, NumpadMultiply: 0x37, AltLeft: 0x38,
        Space: 0x39, CapsLock: 0x3A, F1: 0x3B, F2: 0x3C, F3: 0x3D, F4: 0x3E, F5: 0x3F, F6: 0x40, F7: 0x41,
        F8: 0x42, F9: 0x43, F10: 0x44, NumLock: 0x45, ScrollLock: 0x46, Numpad7: 0x47, Numpad8: 0x48,
        Numpad9: 0x49, NumpadSubtract: 0x4A, Numpad4: 0x4B, Numpad5: 0x4C, Numpad6: 0x4D, NumpadAdd: 0x4E,
        Numpad1: 0x4F, Numpad2: 0x50, Numpad3: 0x51, Numpad0: 0x52, NumpadDecimal: 0x53, IntlBackslash: 0x56,
        F11: 0x57, F12: 0x58, NumpadEnter: 0xE01C, ControlRight: 0xE01D, NumpadDivide: 0xE035,
        PrintScreen: 0xE037, AltRight: 0xE038, Home: 0xE047, ArrowUp: 0xE048, PageUp: 0xE049,
        ArrowLeft: 0xE04B, ArrowRight: 0xE04D, End: 0xE04F, ArrowDown: 0xE050, PageDown: 0xE051,
        Insert: 0xE052, Delete: 0xE053, MetaLeft: 0xE05B, MetaRight: 0xE05C, ContextMenu: 0xE05D
    };
    function scan_code(event) { return scan_codes.hasOwnProperty(event.code) ? scan_codes[event.code] : -1; }
    // The control characters of the keys that type one, which event.key names.
    var control_characters = {Escape: 27, Enter: 13, Backspace: 8, Tab: 9};
    // The one character a key types, or -1: event.key names the others ("Shift", "Dead").
    function character(event) {
        var key = event.key || "";
        if (control_characters.hasOwnProperty(key)) return control_characters[key];
        // Compares the key with its own first code point: "a" gives 97, while "Shift" gives -1, as
        // "S" is not the whole of it. A test for length 1 would turn away characters stored as
        // surrogate pairs.
        return key.length > 0 && String.fromCodePoint(key.codePointAt(0)) === key ? key.codePointAt(0) : -1;
    }
    function program_ended() { return Module.seaside.program_ended; }
    function toggle_full_screen() {
        // The browser may refuse either request; the empty catch keeps that from becoming an
        // unhandled rejection.
        if (document.fullscreenElement) document.exitFullscreen().catch(function() {});
        else document.documentElement.requestFullscreen().catch(function() {});
    }
    window.addEventListener('keydown', function(event) {
        if (program_ended()) return;
        var code = scan_code(event);
        // Some systems report AltGr as Ctrl with Alt, so a character typed with it must not pass
        // for an Alt shortcut.
        var alt = event.altKey && !event.getModifierState('AltGraph');
        // In the order of the exported functions' parameters, over which apply spreads it.
        var heard = [code, character(event), event.ctrlKey, alt, event.metaKey, event.repeat];
        // Asked ahead of the returns below, so that a full-screen key can be kept from the browser
        // too.
        if (_seaside_page_keeps_key.apply(null, heard)) event.preventDefault();
        if (Module.steered) Module.steered();
        if (_seaside_switches_full_screen.apply(null, heard)) {
            toggle_full_screen();
            return;
        }
        // A full-screen key that does not switch this time is still held back from the scene.
        if (_seaside_is_full_screen_key.apply(null, heard)) return;
        // In full screen the browser keeps Escape to leave it; the scene hears the next one.
        if (event.code === 'Escape' && document.fullscreenElement) return;
        _seaside_key_down.apply(null, heard);
    }, true);
    window.addEventListener('keyup', function(event) {
        // Releases are not filtered as presses are: one goes on even if its press was held back,
        // and as -1 for a key outside the table.
        if (!program_ended()) _seaside_key_up(scan_code(event));
    }, true);
    function let_go() {
        // Runs also when the page becomes visible again, and after the program has ended.
        _seaside_let_go_of_keys();
        if (Module.seaside.let_go_of_touches) Module.seaside.let_go_of_touches();
    }
    window.addEventListener('blur', let_go);
    document.addEventListener('visibilitychange', let_go);
    var canvas = Module.seaside.canvas;
    canvas.tabIndex = 0;
    document.addEventListener('mousedown', function() { window.focus(); canvas.focus(); });
    window.focus();
    canvas.focus();
});

}  // namespace

// A second call would add a second set of listeners, and each press would be heard twice.
void listen_to_keys() { listen_to_page_keys(); }

// The listeners stay attached; the flag makes the key ones return early.
void stop_listening_to_keys() {
    EM_ASM({ Module.seaside.program_ended = true; });
}

// A key-down as the page hears it: its scan code, its character, Ctrl, an Alt that is not AltGr,
// Meta, and whether it repeats.
extern "C" EMSCRIPTEN_KEEPALIVE void seaside_key_down(int scan_code, int character, bool ctrl, bool alt, bool meta,
                                                      bool repeat) {
    std::lock_guard guard(facility_lock());
    press_page_key({scan_code, character, ctrl, alt, meta, repeat});
}

extern "C" EMSCRIPTEN_KEEPALIVE bool seaside_page_keeps_key(int scan_code, int character, bool ctrl, bool alt,
                                                            bool meta, bool repeat) {
    // Held for this one answer only: the calls made for one key-down take the lock in turn, never
    // nested.
    std::lock_guard guard(facility_lock());
    return page_keeps_key({scan_code, character, ctrl, alt, meta, repeat});
}

extern "C" EMSCRIPTEN_KEEPALIVE bool seaside_is_full_screen_key(int scan_code, int character, bool ctrl, bool alt,
                                                                bool meta, bool repeat) {
    std::lock_guard guard(facility_lock());
    return is_full_screen_key(as_key_press({scan_code, character, ctrl, alt, meta, repeat}));
}

// Only answers; toggle_full_screen does the switching.
extern "C" EMSCRIPTEN_KEEPALIVE bool seaside_switches_full_screen(int scan_code, int character, bool ctrl, bool alt,
                                                                  bool meta, bool repeat) {
    std::lock_guard guard(facility_lock());
    return switches_full_screen(as_key_press({scan_code, character, ctrl, alt, meta, repeat}));
}

extern "C" EMSCRIPTEN_KEEPALIVE void seaside_key_up(int scan_code) {
    std::lock_guard guard(facility_lock());
    release_page_key(scan_code);
}

// The page lost the focus (another tab took it, with the arrow's release) or was hidden: no key
// reads as down, or the ship would sail on by itself.
extern "C" EMSCRIPTEN_KEEPALIVE void seaside_let_go_of_keys() {
    std::lock_guard guard(facility_lock());
    release_every_page_key();
}
