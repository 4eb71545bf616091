#pragma once

// The page's one line for the user, out of the scene's way: hidden while it says nothing.

#include <string>

void show_page_line(const std::string& text);
// The text, then a link to address that opens in a new tab.
void show_page_link(const std::string& text, const std::string& address);
