// The system calls of the facility in a browser, where the program shares the page's one thread:
// its sleep yields to the page, and what it opens opens in a tab.

#include "platform.h"
#include "web_keyboard.h"
#include "web_page_line.h"

#include <emscripten.h>

#include <string>
#include <string_view>

namespace {

EM_JS(double, page_seconds, (), { return (performance.timeOrigin + performance.now()) / 1000; });

// A new tab with the address; it must not reach back into this page, so its opener is cleared
// ('noopener' would have window.open give null although the tab opened). False when the browser
// refused it, as it does without a person's act just before: a finger put on the controls is none
// until it is lifted, so then the tab opens when it is, once, and the line with the link goes.
EM_JS(bool, open_in_new_tab, (const char* address), {
    var url = UTF8ToString(address);
    function open_tab() {
        var tab = window.open(url, '_blank');
        if (tab) try { tab.opener = null; } catch (e) {}
        return !!tab;
    }
    if (open_tab()) return true;
    window.addEventListener('pointerup', function lifted(event) {
        if (event.pointerType === 'mouse') return;
        window.removeEventListener('pointerup', lifted, true);
        // A finger lifted from the link opens it itself.
        if (event.target.closest && event.target.closest('#video-link')) return;
        if (open_tab()) Module.show_line("", null);
    }, true);
    return false;
});

EM_JS(void, say_on_console, (const char* line), { console.log(UTF8ToString(line)); });

// The program's thread sleeps with nothing left to wake it.
EM_ASYNC_JS(void, sleep_for_good, (), { await new Promise(function() {}); });

}  // namespace

// Seconds since the epoch, to a tenth of a millisecond or finer: the page's time origin plus the
// time since.
double seconds_timer() { return page_seconds(); }

void sleep_ms(int milliseconds) { emscripten_sleep(static_cast<unsigned>(milliseconds)); }

// The scene's commands are written for the Windows command interpreter, whose "start" opens an
// address: here it opens in a new tab. Where the browser blocks that, the page shows the address as
// a link instead. A page has no other commands to run.
int run_command(const char* command) {
    constexpr std::string_view start = "start ";
    const std::string_view text(command);
    if (!text.starts_with(start)) {
        say_to_user("a page cannot run the command: " + std::string(text));
        return -1;
    }
    const std::string address(text.substr(start.size()));
    if (open_in_new_tab(address.c_str())) return 0;
    say_to_user("the browser blocked the new tab for " + address);
    show_page_link("The browser kept the video from opening; here it is: ", address);
    return -1;
}

// A page cannot close itself: the program draws no more frames, so the last one stays (shown again
// when the page refits), and the page says how to start again.
void end_program(int /*status*/) {
    stop_listening_to_keys();
    show_page_line("The scene has ended. Reload the page to start it again.");
    sleep_for_good();
    __builtin_unreachable();
}

void say_to_user(const std::string& line) { say_on_console(("seaside: " + line).c_str()); }
