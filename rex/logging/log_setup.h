// The set-up of logging at the program's start and end: the console first,
// then the log file once the program knows where it goes.
#pragma once

#include <filesystem>
#include <string_view>

namespace rex {

// Console logging at the level the flag log_level names; flushes every category at exit.
void InitLoggingEarly();

// Opens the log file: the path the flag log_file names, else a new file
// `log_folder`/"<app_name>_<YYYYMMDD_HHMMSS>.log" (the folder is created), or
// "..._2.log" and on when another run of the same second took the name; and
// appends to it the recent lines logged before. Says on standard error, whatever
// the log level, where the log goes or why none is written (then also logged),
// and once when a write to the file fails (the file then takes no more lines).
// Returns the file's path, or an empty path when it could not be opened. A second
// call replaces the first file.
std::filesystem::path InitLogging(std::string_view app_name, const std::filesystem::path& log_folder);
// Flushes and closes the log file; the console stays.
void ShutdownLogging();

}  // namespace rex
