/*
 * Keeps the waiting keys as one- or two-byte entries in a fixed ring, which the queueing calls
 * fill through push and take_oldest_key empties from the front. The position of the oldest key and
 * the count together tell which slots are live.
 */
#include "core/keys/key_queue.h"

#include "core/keys/key_table.h"

#include <array>

namespace {

struct queued_key {
    // The length is kept apart, because a typed character may itself be 0.
    char text[2];
    unsigned char length;
};

// A ring that overwrites its oldest key when full; queueing happens on the refresh thread every
// cycle, so it allocates nothing.
std::array<queued_key, key_queue_capacity> ring;
int oldest = 0;
int waiting = 0;

constexpr char no_character = static_cast<char>(255);
constexpr char close_request_code = 'k';

void push(queued_key key) {
    // With oldest 0 and 15 waiting, oldest becomes 1 and waiting 14, so the new key lands in slot
    // (1 + 14) % 15 = 0.
    if (waiting == key_queue_capacity) {
        oldest = (oldest + 1) % key_queue_capacity;
        --waiting;
    }
    ring[(oldest + waiting) % key_queue_capacity] = key;
    ++waiting;
}

}  // namespace

void queue_character(unsigned char character) { push({{static_cast<char>(character), 0}, 1}); }

void queue_key_without_character(int scan_code) {
    const int code = base_scan_code(scan_code);
    if (code >= 0) push({{no_character, static_cast<char>(code)}, 2});
}

void queue_close_request() { push({{no_character, close_request_code}, 2}); }

void clear_key_queue() {
    oldest = 0;
    waiting = 0;
}

std::string take_oldest_key() {
    if (waiting == 0) return {};
    const queued_key key = ring[oldest];
    oldest = (oldest + 1) % key_queue_capacity;
    --waiting;
    return std::string(key.text, key.length);
}
