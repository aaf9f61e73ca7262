// The formatting library's one heavy template, the body of every formatted
// write, is compiled once into the shared library the program links; each file
// that formats a log line uses that copy instead of compiling its own (several
// seconds of optimisation per file otherwise). Only GCC, which built the
// shared library, names that copy the same way: clang builds (the fuzzers)
// compile their own.
#pragma once

#include <fmt/format.h>

#if !defined(FMT_HEADER_ONLY) && !defined(__clang__) && FMT_VERSION >= 90000 && FMT_VERSION < 100000
FMT_BEGIN_NAMESPACE
FMT_BEGIN_DETAIL_NAMESPACE
extern template FMT_API void vformat_to<char>(buffer<char>&, basic_string_view<char>,
                                              basic_format_args<FMT_BUFFER_CONTEXT(char)>, locale_ref);
FMT_END_DETAIL_NAMESPACE
FMT_END_NAMESPACE
#endif
