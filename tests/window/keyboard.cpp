/*
 * Sends key events through the XTEST extension and keeps the codes pressed by hold() in held_, so
 * that whatever a test leaves down is released by the destructor. XSync after an event makes the
 * server take it before the caller goes on. NumLock is read from the locked modifiers, and a tap
 * changes it.
 */
#include "keyboard.h"

#include "deadline.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <stdexcept>
#include <string>

keyboard::~keyboard() { let_go_of_all(); }

KeyCode keyboard::code_of(KeySym symbol) const { return XKeysymToKeycode(display_, symbol); }

void keyboard::send(KeyCode code, bool down) {
    if (code == 0) throw std::runtime_error("the server's keymap has no such key");
    XTestFakeKeyEvent(display_, code, down ? True : False, CurrentTime);
    XSync(display_, False);
}

void keyboard::hold(KeySym symbol) {
    const KeyCode code = code_of(symbol);
    send(code, true);
    held_.push_back(code);
}

void keyboard::let_go(KeySym symbol) {
    const KeyCode code = code_of(symbol);
    send(code, false);
    // Drops all copies of the code: one release lifts a key that was held twice.
    held_.erase(std::remove(held_.begin(), held_.end(), code), held_.end());
}

void keyboard::tap(KeySym symbol) {
    const KeyCode code = code_of(symbol);
    send(code, true);
    send(code, false);
}

void keyboard::let_go_of_all() {
    for (const KeyCode code : held_) send(code, false);
    held_.clear();
}

bool keyboard::num_lock_on() const {
    XkbStateRec state{};
    XkbGetState(display_, XkbUseCoreKbd, &state);
    const unsigned mask = XkbKeysymToModifiers(display_, XK_Num_Lock);
    return mask != 0 && (state.locked_mods & mask) != 0;
}

bool keyboard::set_num_lock(bool on) {
    if (num_lock_on() != on) tap(XK_Num_Lock);
    return poll_until([&] { return num_lock_on() == on; }, 2s);
}
