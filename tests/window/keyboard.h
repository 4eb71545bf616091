#pragma once

// Key presses as a person makes them, through XTEST and by X keycode: a key name could make the
// server toggle NumLock to reach it, a keycode is the key itself.

#include <X11/Xlib.h>

#include <vector>

class keyboard {
public:
    explicit keyboard(Display* display) : display_(display) {}
    ~keyboard();  // lets go of every key still held
    keyboard(const keyboard&) = delete;
    keyboard& operator=(const keyboard&) = delete;

    // The key that carries this symbol in the server's keymap; 0 when none does.
    KeyCode code_of(KeySym symbol) const;

    void hold(KeySym symbol);
    void let_go(KeySym symbol);
    void tap(KeySym symbol);
    void let_go_of_all();

    bool num_lock_on() const;
    // Taps NumLock when its state is not the wanted one; false when it would not change.
    bool set_num_lock(bool on);

private:
    void send(KeyCode code, bool down);

    Display* display_;
    std::vector<KeyCode> held_;
};
