// What the flag registry accepts as a configuration file before it parses one:
// a regular file of bounded size whose tables, arrays and dotted keys nest no
// deeper than a bound. A FIFO, a device or a folder is refused without waiting
// for it, and a hostile file cannot make the parser run out of stack.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rex::cvar {

// Far more than every flag of the program written out takes.
inline constexpr uint64_t kMaxConfigFileBytes = 1024 * 1024;
// The longest value a flag that is saved keeps, as the file holds it (quoted and
// escaped): a longer one is refused when it is set. The program's flags at this
// length still make a file within kMaxConfigFileBytes, and a save that would not
// is refused (SaveConfig), so the program never writes a file it will not read.
inline constexpr uint64_t kMaxSavedValueBytes = 16 * 1024;
// The files this program writes nest two levels (a category table and its keys).
inline constexpr int kMaxConfigNesting = 32;

// The whole text of a regular file of at most kMaxConfigFileBytes; otherwise
// nothing, with the reason in `error`.
std::optional<std::string> ReadConfigText(const std::filesystem::path& path, std::string* error);

// The deepest nesting in a TOML text, counted without parsing it: open brackets
// and braces plus the dots of the key being written, outside strings and comments.
// It is never below the depth of the tree the text describes.
int ConfigNestingDepth(std::string_view text);

}  // namespace rex::cvar
