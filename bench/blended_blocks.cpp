// How crisp a window shown at a whole factor is: of the factor x factor blocks in a rectangle of
// the X display's root window, how many are not of one colour. A compositor that stretches a
// smaller buffer blends the pixels along every edge of the pictures; one that shows a buffer made
// at the factor leaves every block whole. The rectangle may start anywhere within a block, so
// each of the factor x factor ways to lay the blocks is tried and the best one counted.
//
// blended_blocks X Y WIDTH HEIGHT FACTOR, on the display of DISPLAY; prints the blocks not of one
// colour, then the blocks counted.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

long blocks_not_of_one_colour(XImage* grab, int left, int top, int width, int height, int factor) {
    long count = 0;
    for (int by = top; by + factor <= height; by += factor)
        for (int bx = left; bx + factor <= width; bx += factor) {
            const unsigned long first = XGetPixel(grab, bx, by);
            bool one_colour = true;
            for (int y = by; y < by + factor && one_colour; ++y)
                for (int x = bx; x < bx + factor && one_colour; ++x) one_colour = XGetPixel(grab, x, y) == first;
            if (!one_colour) ++count;
        }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s X Y WIDTH HEIGHT FACTOR\n", argv[0]);
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]), height = std::atoi(argv[4]), factor = std::atoi(argv[5]);
    if (width < factor || height < factor || factor < 1) {
        std::fprintf(stderr, "%s: a rectangle of at least one block, please\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: no X display\n", argv[0]);
        return 1;
    }
    XImage* grab = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (grab == nullptr) {
        std::fprintf(stderr, "%s: the rectangle is not on the screen\n", argv[0]);
        return 1;
    }
    long fewest = std::numeric_limits<long>::max();
    for (int top = 0; top < factor; ++top)
        for (int left = 0; left < factor; ++left) {
            const long count = blocks_not_of_one_colour(grab, left, top, width, height, factor);
            if (count < fewest) fewest = count;
        }
    std::printf("%ld %ld\n", fewest, static_cast<long>(width / factor) * (height / factor));
    XDestroyImage(grab);
    XCloseDisplay(display);
    return 0;
}
