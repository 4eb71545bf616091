// What the system gives the facility in a browser, where the program shares the page's one thread:
// its pause yields to the page, and what it opens opens in a tab.

#include "core/system/system_primitives.h"
#include "web/system/web_page_line.h"
#include "web/window/web_keyboard.h"
#include "web/window/web_touch.h"

#include <emscripten.h>

#include <string>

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
double system_seconds() { return page_seconds(); }

void pause_for(int milliseconds) { emscripten_sleep(static_cast<unsigned>(milliseconds)); }

// A new tab with the address. Where the browser blocks that, the page shows the address as a link
// instead.
command_end open_address(const std::string& address) {
    if (open_in_new_tab(address.c_str())) return exited_with(0);
    show_page_link("The browser kept the video from opening; here it is: ", address);
    return not_started("the browser blocked the new tab");
}

command_end run_in_shell(const std::string& /*command*/) { return not_started("a page runs no commands"); }

// The build gives it: a page has no documented way to ask for the file it was loaded from.
const std::string& program_name() {
    static const std::string name = PROGRAM_NAME;
    return name;
}

void write_user_line(const std::string& line) { say_on_console(line.c_str()); }

// A page cannot close itself: the program draws no more frames, so the last one stays (shown again
// when the page refits), and the page says how to start again.
void end_process(int /*status*/) {
    stop_listening_to_keys();
    stop_listening_to_touches();
    show_page_line("The scene has ended. Reload the page to start it again.");
    sleep_for_good();
    __builtin_unreachable();
}
