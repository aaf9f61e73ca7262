// Fatal errors: a broken invariant of the runtime or of the game layer that
// cannot be reported back to a caller. The message is logged as critical in
// the "core" category, the logs are flushed and the process aborts.
#pragma once

#include <fmt/format.h>

#include <string_view>

namespace rex {

[[noreturn]] void FatalMessage(std::string_view message);

template <typename... Args>
[[noreturn]] void Fatal(fmt::format_string<Args...> format, Args&&... args) {
  FatalMessage(fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace rex
