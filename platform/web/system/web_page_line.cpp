#include "web_page_line.h"

#include <emscripten.h>

namespace {

EM_JS(void, set_page_line, (const char* text, const char* address), {
    var line = document.getElementById('message');
    line.textContent = UTF8ToString(text);
    if (address) {
        var link = document.createElement('a');
        link.id = 'video-link';
        link.href = UTF8ToString(address);
        link.target = '_blank';
        link.rel = 'noopener';
        link.textContent = link.href;
        line.appendChild(link);
    }
    line.hidden = line.textContent === "";
});

}  // namespace

void show_page_line(const std::string& text) { set_page_line(text.c_str(), nullptr); }

void show_page_link(const std::string& text, const std::string& address) {
    set_page_line(text.c_str(), address.c_str());
}
