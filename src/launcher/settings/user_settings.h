// The user's settings file "qvr1_user.toml" beside the executable: loading and
// saving it through the flag registry, carrying the program's flags over to the
// runtime's flags, and typed access to the few flags the launcher and overlays use.
// Everything here runs on the UI thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qvr1::settings {

// The executable's folder joined with "qvr1_user.toml".
std::filesystem::path UserSettingsPath();

// Loads the settings file when there is one. A file that cannot be read or parsed is
// reported in the log and changes no flag; the file is left as it is and a copy of
// it is kept beside it (damaged_settings.h).
void LoadUserSettings();
// Writes the program's 50 flags to the settings file (the runtime's own flags
// are set by qvr1.toml, the command line or the environment, and those that
// ApplyUserSettingsToSdk carries from the 50 are not written twice); a flag given
// for this run is written with the value it had before, unless it changed since.
// A damaged file of which no copy could be made is not written over. A failure is
// reported in the log and kept for the launcher until a save succeeds; the
// result says whether the file was written.
bool SaveUserSettings();
// What the launcher tells the player about a settings file that the last load did
// not apply, and where its copy is kept; empty when nothing was wrong.
std::string SettingsFileNotice();
// What the launcher tells the player when the last save did not write the file:
// the path and the reason; empty before any save and after one that succeeded.
std::string SaveFailureNotice();
// Sets the runtime's rendering, audio and input flags from the program's flags;
// a flag given for this run (command line, environment) keeps its value. A key
// bind that names no key gives its button the default key, with a warning.
void ApplyUserSettingsToSdk();
// What the launcher and the log say of a key bind (`input` as in "qvr1_keybind_<input>")
// whose text names no key; empty when the text names a key or is empty (unbound).
std::string KeybindNamingNoKeyNotice(std::string_view input, std::string_view text);

int32_t GetResolutionScale();
// Changes the value only; the file is written by the next save.
void SetResolutionScale(int32_t scale);
std::string GetAfsK1Path();
void SetAfsK1Path(const std::string& path);  // saves at once
std::string GetAfsK3Path();
void SetAfsK3Path(const std::string& path);  // saves at once
bool GetShowFps();
void SetShowFps(bool show);  // saves at once

// Set a flag by name from a value in its text form (decimal, or "%f"); a refused
// value or an unknown flag leaves everything as it was.
void SetFlagInt(const char* name, int32_t value);
void SetFlagDouble(const char* name, double value);

}  // namespace qvr1::settings
