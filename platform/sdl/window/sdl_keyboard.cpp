#include "sdl/window/sdl_keyboard.h"

#include "core/keys/key_press.h"
#include "core/keys/key_table.h"
#include "sdl/desktop/x11_keys_down.h"

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace {

// SDL's key positions and the PC scan codes (set 1) of the same keys; 0xE0.. is the extended
// prefix, which the key table folds into the base code.
constexpr std::pair<SDL_Scancode, int> pc_scan_codes[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},     {SDL_SCANCODE_1, 0x02},           {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},          {SDL_SCANCODE_4, 0x05},           {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},          {SDL_SCANCODE_7, 0x08},           {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},          {SDL_SCANCODE_0, 0x0B},           {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},     {SDL_SCANCODE_BACKSPACE, 0x0E},   {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},          {SDL_SCANCODE_W, 0x11},           {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},          {SDL_SCANCODE_T, 0x14},           {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},          {SDL_SCANCODE_I, 0x17},           {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},          {SDL_SCANCODE_LEFTBRACKET, 0x1A}, {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},     {SDL_SCANCODE_LCTRL, 0x1D},       {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},          {SDL_SCANCODE_D, 0x20},           {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},          {SDL_SCANCODE_H, 0x23},           {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},          {SDL_SCANCODE_L, 0x26},           {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28}, {SDL_SCANCODE_GRAVE, 0x29},       {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},  {SDL_SCANCODE_Z, 0x2C},           {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},          {SDL_SCANCODE_V, 0x2F},           {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},          {SDL_SCANCODE_M, 0x32},           {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},     {SDL_SCANCODE_SLASH, 0x35},       {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38},       {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},   {SDL_SCANCODE_F1, 0x3B},          {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},         {SDL_SCANCODE_F4, 0x3E},          {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},         {SDL_SCANCODE_F7, 0x41},          {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},         {SDL_SCANCODE_F10, 0x44},         {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46}, {SDL_SCANCODE_KP_7, 0x47},        {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},       {SDL_SCANCODE_KP_MINUS, 0x4A},    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},       {SDL_SCANCODE_KP_6, 0x4D},        {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},       {SDL_SCANCODE_KP_2, 0x50},        {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},       {SDL_SCANCODE_KP_PERIOD, 0x53},   {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},        {SDL_SCANCODE_F12, 0x58},         {SDL_SCANCODE_KP_ENTER, 0xE01C},
    {SDL_SCANCODE_RCTRL, 0xE01D},    {SDL_SCANCODE_KP_DIVIDE, 0xE035}, {SDL_SCANCODE_PRINTSCREEN, 0xE037},
    {SDL_SCANCODE_RALT, 0xE038},     {SDL_SCANCODE_HOME, 0xE047},      {SDL_SCANCODE_UP, 0xE048},
    {SDL_SCANCODE_PAGEUP, 0xE049},   {SDL_SCANCODE_LEFT, 0xE04B},      {SDL_SCANCODE_RIGHT, 0xE04D},
    {SDL_SCANCODE_END, 0xE04F},      {SDL_SCANCODE_DOWN, 0xE050},      {SDL_SCANCODE_PAGEDOWN, 0xE051},
    {SDL_SCANCODE_INSERT, 0xE052},   {SDL_SCANCODE_DELETE, 0xE053},    {SDL_SCANCODE_LGUI, 0xE05B},
    {SDL_SCANCODE_RGUI, 0xE05C},     {SDL_SCANCODE_APPLICATION, 0xE05D},
};

int pc_scan_code(SDL_Scancode key) {
    for (const auto& [sdl, pc] : pc_scan_codes)
        if (sdl == key) return pc;
    return -1;
}

// SDL posts no text for a control character, nor for a key with Ctrl: the key's symbol is then the
// character it types, which SDL's symbols are for Escape, Enter, Backspace, Tab and the letters.
int character_without_text(const SDL_Keysym& key) {
    if (key.sym == SDLK_KP_ENTER) return '\r';
    if (key.sym > SDLK_UNKNOWN && key.sym < ' ') return key.sym;
    if ((key.mod & KMOD_CTRL) && key.sym >= ' ' && key.sym < 0x7F) return key.sym;
    return -1;
}

key_press as_key_press(const SDL_Keysym& key, bool repeat) {
    return {pc_scan_code(key.scancode), character_without_text(key), (key.mod & KMOD_CTRL) != 0,
            (key.mod & KMOD_LALT) != 0, (key.mod & KMOD_GUI) != 0, repeat};
}

// A text event holds at most this many bytes, and so at most as many characters.
constexpr std::size_t longest_text = sizeof(SDL_TextInputEvent::text);

// The bytes of the sequence a lead byte starts, or 0 for a byte no sequence starts with (C0 and C1
// could start only overlong forms, F5 and up only characters past U+10FFFF).
int sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The characters of a text into out; 0 when any of it is not well-formed UTF-8: an overlong form,
// a surrogate, a character past U+10FFFF or a sequence cut short.
std::size_t decode_utf8(const char* utf8, std::array<char32_t, longest_text>& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    std::size_t count = 0;
    while (*p != 0 && count < out.size()) {
        const int length = sequence_length(*p);
        if (length == 0) return 0;
        constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        char32_t character = length == 1 ? *p : *p & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) return 0;
            character = character << 6 | (p[i] & 0x3F);
        }
        if (character < least[length] || (character >= 0xD800 && character <= 0xDFFF) || character > 0x10FFFF)
            return 0;
        out[count++] = character;
        p += length;
    }
    return *p == 0 ? count : 0;
}

// Text that is not well-formed UTF-8 is refused whole.
void queue_text(const char* utf8) {
    std::array<char32_t, longest_text> characters;
    const std::size_t count = decode_utf8(utf8, characters);
    for (std::size_t i = 0; i < count; ++i) queue_typed_character(characters[i]);
}

// A key-down whose text has not come: it may still, after other events, or in the next run of the
// same cycle's events.
std::optional<key_press> awaiting_text;

}  // namespace

void sample_keyboard(SDL_Window* window) {
    clear_key_table();
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) == 0) return;
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    for (const auto& [sdl, pc] : pc_scan_codes)
        if (state[sdl]) set_key_down(pc);
    for_each_x11_key_down(set_key_down);
}

void keep_left_alt_in_order(SDL_Event& event) {
    take_x11_key_news(event);
    if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && left_alt_down_on_x11().value_or(false))
        event.key.keysym.mod = static_cast<Uint16>(event.key.keysym.mod | KMOD_LALT);
}

void queue_key_events(const SDL_Event* events, int count) {
    for (int i = 0; i < count; ++i) {
        const SDL_Event& event = events[i];
        if (event.type == SDL_TEXTINPUT) {
            // A key that types a character is queued once, as its text.
            const bool typed_with_alt = awaiting_text && queues_nothing(*awaiting_text);
            awaiting_text.reset();
            if (!typed_with_alt) queue_text(event.text.text);
        } else if (event.type == SDL_KEYDOWN) {
            finish_key_events();
            awaiting_text = as_key_press(event.key.keysym, event.key.repeat != 0);
        }
    }
}

bool asks_for_full_screen(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN && switches_full_screen(as_key_press(event.key.keysym, event.key.repeat != 0));
}

void finish_key_events() {
    if (awaiting_text) queue_key_press(*awaiting_text);
    awaiting_text.reset();
}
