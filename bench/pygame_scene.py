#!/usr/bin/python3
"""The seaside scene written over pygame, the peer that bench/measure_running.sh measures the
program against: the same three pictures from the working directory, the same steps in each pass
and the same 18 ms pause. Escape ends it. Given "scaled", it is drawn at the largest whole factor
the desktop holds (pygame.SCALED); given "full-screen", in full screen as well."""

import math
import os
import subprocess
import sys
import time

os.environ.setdefault("PYGAME_HIDE_SUPPORT_PROMPT", "1")
import pygame  # noqa: E402  (the variable above must be set first)

VIDEO_ADDRESS = "https://www.youtube.com/watch?v=jNQXAC9IVRw"
MAGENTA = (255, 0, 255)


def rounded(value):
    """Half away from zero, as the program rounds its drawing positions."""
    return int(value + 0.5) if value > 0 else int(value - 0.5)


def keyed_picture(name):
    picture = pygame.image.load(name).convert()
    picture.set_colorkey(MAGENTA, pygame.RLEACCEL)
    return picture


def main():
    sizes = {"": 0, "scaled": pygame.SCALED, "full-screen": pygame.SCALED | pygame.FULLSCREEN}
    pygame.display.init()
    screen = pygame.display.set_mode((550, 316), sizes[sys.argv[1] if len(sys.argv) > 1 else ""])
    pygame.display.set_caption("pygame_scene")
    background = pygame.image.load("background.bmp").convert()
    ship = keyed_picture("goodship.bmp")
    lollipop = keyed_picture("lollipop.bmp")
    ship_x, ship_y = 60.0, 110.0
    video_pending = True

    while True:
        keys = pygame.key.get_pressed()
        if keys[pygame.K_UP] and ship_y > -100.0:
            ship_y -= 3.0
        if keys[pygame.K_DOWN] and ship_y < 136.0:
            ship_y += 3.0
        if keys[pygame.K_LEFT] and ship_x > 0.0:
            ship_x -= 3.0
        if keys[pygame.K_RIGHT] and ship_x + 200.0 < 550.0:
            ship_x += 3.0
        if ship_x > 280.0 and video_pending:
            video_pending = False
            subprocess.Popen(["xdg-open", VIDEO_ADDRESS])

        screen.blit(background, (0, 0))
        ship_drawn_y = ship_y + 10.0 * math.cos(1.3 * time.monotonic())
        ship_drawn_x = ship_x + 5.0 * math.cos(1.2 * time.monotonic())
        screen.blit(ship, (rounded(ship_drawn_x), rounded(ship_drawn_y)))
        lollipop_drawn_y = 100.0 + 10.0 * math.cos(1.31 * time.monotonic())
        lollipop_drawn_x = 400.0 + 5.0 * math.cos(1.21 * time.monotonic())
        screen.blit(lollipop, (rounded(lollipop_drawn_x), rounded(lollipop_drawn_y)))
        pygame.display.flip()

        time.sleep(0.018)
        for event in pygame.event.get():
            if event.type == pygame.KEYDOWN and event.key == pygame.K_ESCAPE:
                return


if __name__ == "__main__":
    main()
