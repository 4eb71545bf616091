#pragma once

// The page's keyboard, turned into the facility's key table and key queue as the desktops' are:
// by KeyboardEvent.code, the key's place, mapped to its PC scan code (set 1).

// From the page's opening on: keys pressed while the page has the focus, and the focus given back
// at a click; when it is lost, every held key is let go.
void listen_to_keys();
// The program has ended: the browser's keys are its own again.
void stop_listening_to_keys();
