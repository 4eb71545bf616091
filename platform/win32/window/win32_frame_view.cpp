/*
 * Keeps a scaled copy of the frame in a bitmap that GDI can read and the code can write directly,
 * and draws the window from it. fit_view comes first, as it makes the bitmap and places it in the
 * client area. After that, copy_into_view brings changed rectangles into the bitmap and show_view
 * puts the same ones on the window, while paint_view redraws everything. Until a bitmap exists,
 * and again after drop_view, copying and showing do nothing and painting gives plain black.
 */
#include "win32/window/win32_frame_view.h"

#include "win32/system/win32_text.h"

namespace {

// Touched by the window's thread alone.
scaled_view view;
HDC bitmap_dc = nullptr;  // holds the bitmap, for BitBlt to read
HBITMAP bitmap = nullptr;
HGDIOBJ bitmap_dc_default = nullptr;  // what the DC held before the bitmap
// Memory owned by the bitmap: it goes when the bitmap is deleted and is not freed separately.
void* bitmap_pixels = nullptr;
int bitmap_width = 0;  // the scaled frame's size
int bitmap_height = 0;

BITMAPINFO bitmap_format(int width, int height) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;  // rows top to bottom, as the frame holds them
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    return format;
}

// Four bytes a pixel, so rows need no padding: 640 pixels take 2560 bytes.
std::ptrdiff_t bitmap_pitch() { return static_cast<std::ptrdiff_t>(bitmap_width) * 4; }

bool make_bitmap(int width, int height, std::string& why) {
    if (bitmap_dc == nullptr) {
        bitmap_dc = CreateCompatibleDC(nullptr);
        if (bitmap_dc == nullptr) {
            why = system_error_text("CreateCompatibleDC");
            return false;
        }
    }
    const BITMAPINFO format = bitmap_format(width, height);
    void* pixels = nullptr;
    // Made before the old bitmap is given up, so a failure leaves the old one in use.
    HBITMAP made = CreateDIBSection(bitmap_dc, &format, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (made == nullptr) {
        why = system_error_text("CreateDIBSection");
        return false;
    }
    // The first time this returns the DC's own default, kept for drop_view; later it returns the
    // old bitmap, which can be deleted now that it is no longer selected.
    const HGDIOBJ before = SelectObject(bitmap_dc, made);
    if (bitmap != nullptr)
        DeleteObject(bitmap);
    else
        bitmap_dc_default = before;
    bitmap = made;
    bitmap_pixels = pixels;
    bitmap_width = width;
    bitmap_height = height;
    return true;
}

}  // namespace

bool fit_view(const image& frame, int client_width, int client_height, std::string& why) {
    const int factor = largest_fitting_factor(frame.width, frame.height, client_width, client_height);
    // Only the factor is compared, so the frame must keep its size for as long as the bitmap
    // lives.
    if (bitmap == nullptr || factor != view.factor) {
        if (!make_bitmap(frame.width * factor, frame.height * factor, why)) return false;
        GdiFlush();  // nothing of GDI's own is left to do on the bitmap before we write it
        copy_scaled(frame, {0, 0, frame.width, frame.height}, {factor, 0, 0}, bitmap_pixels, bitmap_pitch());
    }
    // Set only once the bitmap matches the factor; with the factor unchanged, this just moves the
    // view.
    view = centred_view(frame.width, frame.height, factor, client_width, client_height);
    return true;
}

void copy_into_view(const image& frame, const region& changed) {
    if (bitmap == nullptr) return;
    // GDI may batch its calls, so an earlier BitBlt could still have to read these pixels.
    GdiFlush();
    for (const rect& r : changed.rects()) copy_scaled(frame, r, {view.factor, 0, 0}, bitmap_pixels, bitmap_pitch());
}

void show_view(HDC window_dc, const region& changed) {
    if (bitmap == nullptr) return;
    for (const rect& r : changed.rects()) {
        // With no offset this is a place in the bitmap; the view's corner is added for the window,
        // so 20 lands at 120 when view.x is 100.
        const rect in_bitmap = scaled_rect({view.factor, 0, 0}, r);
        BitBlt(window_dc, view.x + in_bitmap.x, view.y + in_bitmap.y, in_bitmap.width, in_bitmap.height, bitmap_dc,
               in_bitmap.x, in_bitmap.y, SRCCOPY);
    }
}

void paint_view(HDC window_dc, const RECT& client) {
    if (bitmap != nullptr) {
        BitBlt(window_dc, view.x, view.y, bitmap_width, bitmap_height, bitmap_dc, 0, 0, SRCCOPY);
        // Keeps the black fill off the picture just drawn, which would otherwise be covered.
        ExcludeClipRect(window_dc, view.x, view.y, view.x + bitmap_width, view.y + bitmap_height);
    }
    FillRect(window_dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void drop_view() {
    if (bitmap_dc != nullptr) {
        // A bitmap still selected into a DC cannot be deleted, so the default goes back first.
        if (bitmap != nullptr) SelectObject(bitmap_dc, bitmap_dc_default);
        DeleteDC(bitmap_dc);
        bitmap_dc = nullptr;
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    bitmap = nullptr;
    bitmap_pixels = nullptr;
    view = {};
}
