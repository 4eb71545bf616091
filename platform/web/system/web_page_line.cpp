#include "web/system/web_page_line.h"

#include <emscripten.h>

namespace {

// The page's own script keeps the line, and makes room for it beside the scene.
EM_JS(void, set_page_line, (const char* text, const char* address), {
    Module.show_line(UTF8ToString(text), address ? UTF8ToString(address) : null);
});

}  // namespace

void show_page_line(const std::string& text) { set_page_line(text.c_str(), nullptr); }

void show_page_link(const std::string& text, const std::string& address) {
    set_page_line(text.c_str(), address.c_str());
}
