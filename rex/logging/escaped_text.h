// Text from outside (a file or folder name) written into a log line.
#pragma once

#include <string>
#include <string_view>

namespace rex::log {

// The text with each control character written as an escape (a line feed as "\n", a tab
// as "\t", ESC as "\x1b"), so that a name from outside stays on its log line.
std::string Escaped(std::string_view text);

}  // namespace rex::log
