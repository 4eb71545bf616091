#pragma once

// The page's touch controls: four arrows on the screen, shown where the pointer is coarse or at
// the first touch, each holding its arrow in the key table while a finger is on it.

void listen_to_touches();
// The program has ended: the controls go, and the scene takes their room.
void stop_listening_to_touches();
