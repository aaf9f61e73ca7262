// Guest path text: '\' (or '/') separated, compared without regard to the
// case of ASCII letters, as the console's file system compares names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rex::filesystem {

bool EqualsNoCase(std::string_view a, std::string_view b);
// Whether `path` is `prefix` or continues it past a separator (or `prefix` ends in one or in ':').
bool HasPathPrefix(std::string_view path, std::string_view prefix);
// The names of a path below a device, without empty and "." parts; nullopt
// when a part is ".." (a guest path never climbs out of its device).
std::optional<std::vector<std::string>> SplitRelativePath(std::string_view relative);
// Whether a name matches a find pattern with '*' and '?' (without regard to case); "*.*" matches every name.
bool MatchesPattern(std::string_view name, std::string_view pattern);

}  // namespace rex::filesystem
