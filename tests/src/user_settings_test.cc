// The user settings file beside the executable and the hand-over of the
// program's flags to the runtime's.
#include "src/launcher/settings/user_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "rex/cvar/cvar.h"
#include "rex/cvar/registry.h"
#include "rex/cvar/runtime_flags.h"
#include "rex/filesystem/executable_folder.h"
#include "rex/ui/imgui_drawer.h"
#include "src/launcher/launcher_state/launcher_dialog.h"
#include "src/launcher/settings/user_flags.h"
#include "tests/src/flag_defaults.h"
#include "tests/support/host/file_size_limit.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/host/python_script.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

namespace settings = qvr1::settings;

// Takes the settings through their whole path: flags are set, saved as TOML beside the executable,
// loaded as at a new start and carried by ApplyUserSettingsToSdk to the runtime's flags. Python's
// tomllib acts as a second reader, so the format is not judged by the program's parser alone.
// Damaged, unreadable and blocked files are followed through the notices, the log and the text
// left on disk. All tests share one settings path and the global flags, and a load remembers what
// it found for later saves and notices, so the fixture cleans up before and after each test.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The script finds the file's path in sys.argv[1], and what it prints is the result.
std::string RunPython(const std::string& script, const std::filesystem::path& file) {
  return qvr1::testing::RunPythonScript(script, {file.string()});
}

// The category prefix leaves out the runtime's flags, such as frame_cap. The entries are copies,
// but their getters read the live variables, so a getter called after a flag was set gives the new
// value.
std::vector<rex::cvar::FlagEntry> UserFlags() {
  std::vector<rex::cvar::FlagEntry> entries;
  for (const std::string& name : rex::cvar::FlagNames()) {
    std::optional<rex::cvar::FlagEntry> entry = rex::cvar::FindFlag(name);
    if (entry && entry->category.starts_with("QVR1/")) entries.push_back(std::move(*entry));
  }
  return entries;
}

// A value other than the default that the registry accepts.
std::string OtherValue(const rex::cvar::FlagEntry& entry) {
  // A flag with a word list takes no free text, so this comes before the switch on the type. The
  // last word serves unless it is the default: qvr1_user_region gives eu.
  if (!entry.allowed.empty())
    return entry.allowed.back() != entry.default_value ? entry.allowed.back() : entry.allowed.front();
  switch (entry.type) {
    case rex::cvar::FlagType::kBool:
      return entry.default_value == "true" ? "false" : "true";
    case rex::cvar::FlagType::kInt32:
      // The maximum is accepted and differs from the default for the integer flags in use, such as
      // 4 against 1 for qvr1_resolution_scale.
      return entry.maximum ? std::to_string(static_cast<int>(*entry.maximum)) : "7";
    case rex::cvar::FlagType::kDouble:
      // 0.625 fits the ranges of the double flags, including 0.5 to 2.0 for qvr1_gamma, and has an
      // exact binary form, so six decimals print it without rounding.
      return entry.maximum ? "0.625" : "2.5";
    default:
      // The quotes and the letter outside ASCII make the writer escape and encode, and the flag's
      // name makes each text different, so swapped values would show.
      return "text \"" + entry.name + "\" ü";
  }
}

class UserSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order counts: the files go first so that the load finds none, and the flags are reset
    // last.
    RemoveSettingsFiles();
    settings::LoadUserSettings();  // a start without a file: no damaged file from an earlier test is remembered
    qvr1::testing::ResetAllFlags();
  }
  void TearDown() override {
    RemoveSettingsFiles();
    qvr1::testing::ResetAllFlags();
  }
  static void RemoveSettingsFiles() {
    // The dot at the end makes the prefix match siblings such as the .damaged copies.
    const std::string prefix = settings::UserSettingsPath().filename().string() + ".";
    // Takes away whatever a test put at the path: a file, a FIFO, an empty folder or a symlink,
    // whose target is left alone.
    std::filesystem::remove(settings::UserSettingsPath());
    for (const auto& entry : std::filesystem::directory_iterator(settings::UserSettingsPath().parent_path())) {
      if (entry.path().filename().string().starts_with(prefix)) std::filesystem::remove(entry.path());
    }
  }
};

TEST_F(UserSettingsTest, TheFileLivesBesideTheExecutable) {
  EXPECT_EQ(settings::UserSettingsPath(), rex::filesystem::GetExecutableFolder() / "qvr1_user.toml");
}

TEST_F(UserSettingsTest, SavedValuesReadByAnIndependentParserAndRestoredAtTheNextStart) {
  std::map<std::string, std::string> saved;
  for (const rex::cvar::FlagEntry& entry : UserFlags()) {
    ASSERT_TRUE(rex::cvar::SetFlagByName(entry.name, OtherValue(entry))) << entry.name;
    // The getter's text is kept instead of the text set, because the forms can differ: 0.625 comes
    // back as 0.625000.
    saved[entry.name] = entry.getter();
  }
  // The map is keyed by name, so this counts distinct flags.
  ASSERT_EQ(saved.size(), 50u);
  settings::SaveUserSettings();

  // Every value the file holds, in the getters' text forms, wherever the writer put it.
  const std::string listing = RunPython(R"(import sys, tomllib
with open(sys.argv[1], 'rb') as f:
    data = tomllib.load(f)
def walk(table):
    for key, value in table.items():
        if isinstance(value, dict):
            walk(value)
        else:
            if isinstance(value, bool): text = 'true' if value else 'false'
            elif isinstance(value, float): text = '%f' % value
            else: text = str(value)
            print(key + '\t' + text.replace('\n', '\\n'))
walk(data)
)",
                                        settings::UserSettingsPath());
  // The listing has one line for each value: key, tab, text. The script prints floats with %f and
  // booleans in lower case, since Python's own forms, such as True, would not match the getters.
  std::map<std::string, std::string> parsed;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    parsed[line.substr(0, tab)] = line.substr(tab + 1);
  }
  // A key missing from the file yields an empty text through operator[], which fails here because
  // none of the saved values is empty.
  for (const auto& [name, text] : saved) EXPECT_EQ(parsed[name], text) << name;

  // With the flags back at their defaults, the values seen after the load must come from the file.
  qvr1::testing::ResetAllFlags();
  settings::LoadUserSettings();
  for (const rex::cvar::FlagEntry& entry : UserFlags()) EXPECT_EQ(entry.getter(), saved[entry.name]) << entry.name;
}

TEST_F(UserSettingsTest, AFileWrittenByAnotherWriterIsLoaded) {
  // qvr1_show_fps stands outside any table and the other keys under a quoted table name, so keys
  // must be found in both places. Most flags are absent, which is no error.
  RunPython(R"(import sys
with open(sys.argv[1], 'w') as f:
    f.write('qvr1_show_fps = true\n["QVR1/Video"]\nqvr1_gamma = 1.5\nqvr1_language = 5\nqvr1_user_region = "eu"\n')
)",
            settings::UserSettingsPath());
  qvr1::testing::LogCapture log;
  settings::LoadUserSettings();
  EXPECT_TRUE(log.Contains("qvr1: user settings loaded from " + settings::UserSettingsPath().string()));
  EXPECT_TRUE(FLAGS_qvr1_show_fps_storage_());
  EXPECT_EQ(FLAGS_qvr1_gamma_storage_(), 1.5);
  EXPECT_EQ(FLAGS_qvr1_language_storage_(), 5);
  EXPECT_EQ(FLAGS_qvr1_user_region_storage_(), "eu");
}

TEST_F(UserSettingsTest, WithoutAFileTheDefaultsStay) {
  FLAGS_qvr1_frame_cap_storage_() = 30;  // as given on the command line
  qvr1::testing::LogCapture log;
  settings::LoadUserSettings();
  EXPECT_TRUE(
      log.Contains("qvr1: no user settings file at " + settings::UserSettingsPath().string() + ", using defaults"));
  // 30 is not the default, so a load that reset the flags when it found no file would fail here.
  EXPECT_EQ(FLAGS_qvr1_frame_cap_storage_(), 30);
  EXPECT_FALSE(std::filesystem::exists(settings::UserSettingsPath()));
}

TEST_F(UserSettingsTest, TheFileHoldsEachOfTheFiftySettingsOnceAsAPlayerWouldWriteIt) {
  // Should the writer save this flag too, a key mnk_mode would appear in the file and the
  // comparison of keys below would fail.
  FLAGS_mnk_mode_storage_() = true;  // a runtime flag the program's qvr1_mnk_mode carries
  settings::SaveUserSettings();
  const std::string text = ReadFile(settings::UserSettingsPath());
  const std::string keys = RunPython(R"(import sys, tomllib
with open(sys.argv[1], 'rb') as f:
    data = tomllib.load(f)
print(' '.join(sorted(key for table in data.values() for key in table)))
)",
                                     settings::UserSettingsPath());
  // Both lists are sorted, so the place of a key in the file does not matter. The script looks for
  // keys inside the tables, one level down, and a key written twice would make tomllib refuse the
  // file.
  std::vector<std::string> names = settings::UserFlagNames();
  std::sort(names.begin(), names.end());
  std::string expected;
  for (const std::string& name : names) expected += (expected.empty() ? "" : " ") + name;
  EXPECT_EQ(keys, expected + "\n") << text;
  // The file's form is shorter than the getter's: 0.1 and not 0.100000. 1.0 keeps its decimal
  // point, without which TOML would read an integer.
  for (const char* line : {"qvr1_deadzone = 0.1\n", "qvr1_gamma = 1.0\n", "qvr1_frame_cap = 0\n",
                           "qvr1_msaa_2x = true\n", "qvr1_fullscreen_mode = \"windowed\"\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  }
}

TEST_F(UserSettingsTest, FlagsOnTheCommandLineWinForTheRunAndAreNotSavedUnlessChanged) {
  // The file and the command line disagree on qvr1_vsync and qvr1_skip_launcher, and qvr1_region
  // is given on the command line alone.
  std::ofstream(settings::UserSettingsPath())
      << "[\"QVR1/Video\"]\nqvr1_frame_cap = 30\nqvr1_user_region = \"us\"\nqvr1_vsync = false\n"
         "[\"QVR1/Dev\"]\nqvr1_skip_launcher = false\n";
  // Comes before the load, which has to know the flags given here to leave them alone.
  rex::cvar::Init(
      std::vector<std::string>{"--qvr1_region=eu", "--qvr1_skip_launcher=true", "--frame_cap=90", "--qvr1_vsync=true"});
  settings::LoadUserSettings();
  settings::ApplyUserSettingsToSdk();
  EXPECT_EQ(FLAGS_qvr1_region_storage_(), "eu") << "not replaced by the copy of qvr1_user_region";
  EXPECT_TRUE(FLAGS_qvr1_skip_launcher_storage_()) << "not replaced by the file";
  EXPECT_EQ(FLAGS_frame_cap_storage_(), 90) << "not replaced by the copy of qvr1_frame_cap";
  EXPECT_TRUE(FLAGS_vsync_storage_()) << "carried from the command line's qvr1_vsync";
  EXPECT_EQ(FLAGS_qvr1_frame_cap_storage_(), 30) << "the file's value, where the command line says nothing";

  // The flag ends at the value the command line gave, so it counts as unchanged and the file keeps
  // its own false.
  FLAGS_qvr1_vsync_storage_() = false;
  FLAGS_qvr1_vsync_storage_() = true;        // the player turns VSync off and on again: the value given stays
  FLAGS_qvr1_user_region_storage_() = "eu";  // the player's own choice in the launcher
  settings::SaveUserSettings();
  const std::string saved = ReadFile(settings::UserSettingsPath());
  // A flag from the command line is saved with the value it would have without it: false from the
  // file for qvr1_skip_launcher and qvr1_vsync, and the default us for qvr1_region, which the file
  // did not hold.
  for (const char* line : {"qvr1_skip_launcher = false\n", "qvr1_region = \"us\"\n", "qvr1_vsync = false\n",
                           "qvr1_user_region = \"eu\"\n", "qvr1_frame_cap = 30\n"}) {
    EXPECT_NE(saved.find(line), std::string::npos) << line << saved;
  }
  // Also finds qvr1_frame_cap = 90, since that line contains the same text.
  EXPECT_EQ(saved.find("frame_cap = 90"), std::string::npos) << saved;
}

TEST_F(UserSettingsTest, ADamagedFileIsReportedChangesNothingAndIsNeverLost) {
  const std::filesystem::path path = settings::UserSettingsPath();
  const std::filesystem::path copy = path.string() + ".damaged";
  // The first line is good TOML and the second breaks the parse, so a load that applied what it
  // had read so far would leave the frame cap at 60 and not at 0.
  const std::string damaged = "qvr1_frame_cap = 60\nqvr1_gamma = [unclosed\n";
  std::ofstream(path) << damaged;
  qvr1::testing::LogCapture log;
  settings::LoadUserSettings();
  EXPECT_TRUE(log.ContainsPrefix("qvr1: user settings file " + path.string() + " not applied, using defaults: "));
  EXPECT_FALSE(log.ContainsPrefix("qvr1: user settings loaded"));
  EXPECT_EQ(FLAGS_qvr1_frame_cap_storage_(), 0);
  // Runs between the load and the checks of the text, so it is covered too: it must touch neither
  // the file nor its copy.
  settings::ApplyUserSettingsToSdk();
  EXPECT_EQ(ReadFile(path), damaged);
  EXPECT_EQ(ReadFile(copy), damaged);

  // The launcher tells the player where the copy is.
  EXPECT_NE(settings::SettingsFileNotice().find("Its copy is kept at " + copy.string()), std::string::npos)
      << settings::SettingsFileNotice();
  {
    qvr1::testing::ScopedTempDir folder;
    rex::ui::ImGuiDrawer drawer(nullptr);
    qvr1::launcher::LauncherDialog launcher(&drawer, {}, {folder.path(), folder.path(), folder.path() / "mods"});
    // The rectangle looked up below exists only once a frame has drawn the notice.
    drawer.RunFrame();
    EXPECT_TRUE(launcher.drawn_rect("settings file notice").has_value());
  }

  // Two saves later (two Play presses) the damaged text is still there; a second
  // start over the same file keeps the one copy, and another damaged file gets its own.
  FLAGS_qvr1_frame_cap_storage_() = 30;
  // The first save puts good settings where the damaged file was, and the second finds a good file
  // there; neither may touch the copy.
  settings::SaveUserSettings();
  settings::SaveUserSettings();
  EXPECT_EQ(ReadFile(copy), damaged);
  std::ofstream(path) << damaged;
  settings::LoadUserSettings();
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".damaged-2"));
  const std::string other = "qvr1_frame_cap = ]\n";
  std::ofstream(path) << other;
  settings::LoadUserSettings();
  EXPECT_EQ(ReadFile(path.string() + ".damaged-2"), other);
  EXPECT_EQ(ReadFile(copy), damaged);

  // A file fixed by hand is applied at the next start, and the notice is gone.
  std::ofstream(path) << "qvr1_frame_cap = 60\n";
  settings::LoadUserSettings();
  EXPECT_EQ(FLAGS_qvr1_frame_cap_storage_(), 60);
  // The notice belongs to the latest load, so a good one empties it.
  EXPECT_EQ(settings::SettingsFileNotice(), "");
}

TEST_F(UserSettingsTest, ADamagedFileWithoutACopyIsNotSavedOver) {
  const std::filesystem::path path = settings::UserSettingsPath();
  // Takes up the names a copy could get: 1 makes .damaged, 2 makes .damaged-2, and so on to
  // .damaged-99. Each file holds its own number, so none can pass for a copy of the damaged text.
  for (int number = 1; number <= 99; ++number) {
    std::ofstream(path.string() + (number == 1 ? ".damaged" : ".damaged-" + std::to_string(number))) << number;
  }
  const std::string damaged = "qvr1_frame_cap = \n";
  std::ofstream(path) << damaged;
  settings::LoadUserSettings();
  EXPECT_NE(settings::SettingsFileNotice().find("no copy of it could be made"), std::string::npos)
      << settings::SettingsFileNotice();
  qvr1::testing::LogCapture log;
  settings::SetShowFps(true);  // a setter that saves at once
  EXPECT_TRUE(log.ContainsPrefix("qvr1: user settings not saved to " + path.string()));
  // The file is the one place where the player's text still exists, so the save has to leave it
  // alone.
  EXPECT_EQ(ReadFile(path), damaged);
}

// The copy of a damaged file that meets the file-size limit (or a full disk) is
// not left cut: there is no copy, the notice says why, and no save goes over it.
TEST_F(UserSettingsTest, ADamagedFileThatCannotBeCopiedWholeLeavesNoCutCopy) {
  const std::filesystem::path path = settings::UserSettingsPath();
  // The text has 18 + 8000 + 1 = 8019 bytes, so a copy stops partway at the limit of 4096. The
  // missing bracket is what makes the file damaged.
  const std::string damaged = "qvr1_frame_cap = [" + std::string(8000, '1') + "\n";
  std::ofstream(path) << damaged;
  {
    // The limit ends with this block. The save further down is therefore refused for want of a
    // copy, not because of the limit.
    const qvr1::testing::ScopedFileSizeLimit limit(4096);
    settings::LoadUserSettings();
  }
  // "File too large" is the system's own message for the error, passed on in the notice.
  EXPECT_NE(settings::SettingsFileNotice().find("no copy of it could be made (cannot write " + path.string() +
                                                ".damaged: File too large)"),
            std::string::npos)
      << settings::SettingsFileNotice();
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".damaged"));
  EXPECT_FALSE(settings::SaveUserSettings());
  EXPECT_EQ(ReadFile(path), damaged);
}

TEST_F(UserSettingsTest, AFifoOrADeviceAsTheSettingsFileIsNotWaitedForAndASaveReplacesIt) {
  const std::filesystem::path path = settings::UserSettingsPath();
  // A plain read would hang on either: opening a FIFO waits for a writer, and /dev/zero has no
  // end.
  const std::function<void()> makers[] = {
      [&] { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
      [&] { std::filesystem::create_symlink("/dev/zero", path); },
  };
  for (const auto& make : makers) {
    RemoveSettingsFiles();
    make();
    settings::LoadUserSettings();
    EXPECT_NE(settings::SettingsFileNotice().find("could not be read"), std::string::npos);
    // There is no text of the player's to lose here, so, unlike a damaged file without a copy, it
    // does not block saving.
    EXPECT_TRUE(settings::SettingsFileNotice().ends_with("; saving replaces it.")) << settings::SettingsFileNotice();
    FLAGS_qvr1_frame_cap_storage_() = 75;
    settings::SaveUserSettings();
    // symlink_status does not follow the link, so a save that wrote through it to the device would
    // fail here.
    ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
    // Back to 0, so the 75 seen after the load must come from the new file.
    FLAGS_qvr1_frame_cap_storage_() = 0;
    settings::LoadUserSettings();
    EXPECT_EQ(FLAGS_qvr1_frame_cap_storage_(), 75);
  }
}

// The notice said "saving replaces it" of a folder, which no save replaces.
TEST_F(UserSettingsTest, AFolderAsTheSettingsFileIsNamedAsOneThatBlocksEverySave) {
  const std::filesystem::path path = settings::UserSettingsPath();
  std::filesystem::create_directory(path);
  settings::LoadUserSettings();
  // Compared in full, because the ending differs from that for a FIFO or a device: a save cannot
  // put a file in a folder's place.
  EXPECT_EQ(settings::SettingsFileNotice(),
            "qvr1_user.toml is a folder, not a settings file, so no saved settings were applied; settings cannot be "
            "saved until it is moved or removed.");
  EXPECT_FALSE(settings::SaveUserSettings());
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(UserSettingsTest, AFailedSaveIsNotReportedAsSaved) {
  // The folder appears after the load in SetUp, so no load has seen it and the save has to find
  // the failure by itself.
  std::filesystem::create_directory(settings::UserSettingsPath());  // a folder where the file should be
  qvr1::testing::LogCapture log;
  EXPECT_FALSE(settings::SaveUserSettings());
  EXPECT_TRUE(log.ContainsPrefix("qvr1: user settings not saved to " + settings::UserSettingsPath().string()));
  EXPECT_FALSE(log.ContainsPrefix("qvr1: user settings saved"));
  // The launcher's notice names the file and the reason until a save succeeds.
  const std::string notice = settings::SaveFailureNotice();
  EXPECT_TRUE(notice.starts_with("Settings not saved to " + settings::UserSettingsPath().string() + ": ")) << notice;
  // The reason is the system's message for writing to a folder.
  EXPECT_NE(notice.find("Is a directory"), std::string::npos) << notice;
  // With the path free again the next save works, and that success clears the notice.
  std::filesystem::remove(settings::UserSettingsPath());
  EXPECT_TRUE(settings::SaveUserSettings());
  EXPECT_EQ(settings::SaveFailureNotice(), "");
}

TEST_F(UserSettingsTest, OnlyTheFpsToggleAndArchivePathsSaveAtOnce) {
  settings::SetResolutionScale(3);
  EXPECT_EQ(settings::GetResolutionScale(), 3);
  // The scale has changed in memory only; it reaches the file with the next save.
  EXPECT_FALSE(std::filesystem::exists(settings::UserSettingsPath()));

  struct Setter {
    const char* name;
    std::function<void()> set;
    std::function<bool()> holds;
  };
  // holds reads the value back through the public getter, once right after the set and once after
  // a reload. The space in the second path checks that the text survives the file whole.
  const Setter setters[] = {
      {"show fps", [] { settings::SetShowFps(true); }, [] { return settings::GetShowFps(); }},
      {"k1 path", [] { settings::SetAfsK1Path("/data/k1.afs"); },
       [] { return settings::GetAfsK1Path() == "/data/k1.afs"; }},
      {"k3 path", [] { settings::SetAfsK3Path("/data/k3 cmn.afs"); },
       [] { return settings::GetAfsK3Path() == "/data/k3 cmn.afs"; }},
  };
  for (const Setter& setter : setters) {
    SCOPED_TRACE(setter.name);
    // With no file and default flags at the start of each round, a value found after the reload
    // must have been written by this setter.
    RemoveSettingsFiles();
    qvr1::testing::ResetAllFlags();
    setter.set();
    ASSERT_TRUE(setter.holds());
    // Wipes the value from memory. No save is called in between, so the load finds it only if the
    // setter saved it.
    qvr1::testing::ResetAllFlags();
    settings::LoadUserSettings();
    EXPECT_TRUE(setter.holds()) << "the value was written at once";
  }
}

TEST_F(UserSettingsTest, ApplyCarriesEveryStepToTheRuntimeFlags) {
  // The variables are written directly, past the registry's limits. This is how -1 gets into
  // qvr1_language, whose range starts at 1.
  FLAGS_qvr1_resolution_scale_storage_() = 3;
  FLAGS_qvr1_vsync_storage_() = false;
  FLAGS_qvr1_anisotropic_storage_() = -1;
  FLAGS_qvr1_msaa_2x_storage_() = false;
  FLAGS_qvr1_gamma_storage_() = 1.25;
  FLAGS_qvr1_frame_cap_storage_() = 144;
  FLAGS_qvr1_gpu_backend_storage_() = "vulkan";
  FLAGS_qvr1_present_effect_storage_() = "not-a-listed-effect";  // written directly, unchecked
  FLAGS_qvr1_fsr_quality_storage_() = "balanced";
  FLAGS_qvr1_cas_sharpness_storage_() = 0.5;
  FLAGS_qvr1_user_region_storage_() = "eu";
  // Differs from qvr1_user_region, so the eu found after the call shows which way the copy goes.
  FLAGS_qvr1_region_storage_() = "us";
  FLAGS_qvr1_language_storage_() = -1;
  FLAGS_qvr1_user_audio_jp_storage_() = true;
  FLAGS_qvr1_master_volume_storage_() = 0.75;
  FLAGS_qvr1_audio_device_storage_() = "Speakers";
  FLAGS_qvr1_deadzone_storage_() = 0.2;
  FLAGS_qvr1_rumble_storage_() = false;
  FLAGS_qvr1_mnk_mode_storage_() = true;
  FLAGS_qvr1_keybind_a_storage_() = "Space";
  FLAGS_qvr1_keybind_start_storage_() = "Escape";
  // The call must set this to 60.0 by itself: neither the value here nor the frame cap, also 144,
  // may decide it.
  FLAGS_video_mode_refresh_rate_storage_() = 144.0;
  qvr1::testing::LogCapture log;

  settings::ApplyUserSettingsToSdk();

  // One scale feeds both axes.
  EXPECT_EQ(FLAGS_draw_resolution_scale_x_storage_(), 3);
  EXPECT_EQ(FLAGS_draw_resolution_scale_y_storage_(), 3);
  EXPECT_FALSE(FLAGS_fullscreen_storage_());
  EXPECT_FALSE(FLAGS_vsync_storage_());
  EXPECT_EQ(FLAGS_anisotropic_override_storage_(), -1);
  EXPECT_FALSE(FLAGS_native_2x_msaa_storage_());
  EXPECT_EQ(FLAGS_gamma_override_storage_(), 1.25);
  EXPECT_EQ(FLAGS_frame_cap_storage_(), 144);
  EXPECT_EQ(FLAGS_gpu_backend_storage_(), "vulkan");
  EXPECT_EQ(FLAGS_present_effect_storage_(), "not-a-listed-effect");
  EXPECT_EQ(FLAGS_present_fsr_quality_mode_storage_(), "balanced");
  EXPECT_EQ(FLAGS_present_cas_additional_sharpness_storage_(), 0.5);
  EXPECT_EQ(FLAGS_video_mode_refresh_rate_storage_(), 60.0);
  EXPECT_EQ(FLAGS_qvr1_region_storage_(), "eu");
  // The runtime's flag is unsigned, so -1 becomes 4294967296 - 1 = 4294967295.
  EXPECT_EQ(FLAGS_user_language_storage_(), 4294967295u);
  EXPECT_TRUE(FLAGS_qvr1_audio_jp_storage_());
  EXPECT_EQ(FLAGS_master_volume_storage_(), 0.75);
  EXPECT_EQ(FLAGS_audio_output_device_storage_(), "Speakers");
  EXPECT_EQ(FLAGS_deadzone_storage_(), 0.2);
  EXPECT_FALSE(FLAGS_rumble_storage_());
  EXPECT_TRUE(FLAGS_mnk_mode_storage_());
  EXPECT_EQ(FLAGS_keybind_a_storage_(), "Space");
  // qvr1_keybind_b was not set above, so its default K is what gets carried.
  EXPECT_EQ(FLAGS_keybind_b_storage_(), "K");
  EXPECT_EQ(FLAGS_keybind_start_storage_(), "Escape");
  // The dead zone is printed with two decimals, so 0.2 reads 0.20, and swap_effect is none because
  // qvr1_swap_effect stayed at 0.
  EXPECT_TRUE(
      log.Contains("qvr1: applied user settings -> resolution=1280x720 fullscreen=false vsync=false anisotropic=-1 "
                   "msaa_2x=false frame_cap=144 swap_effect=none backend=vulkan present_effect=not-a-listed-effect "
                   "master_volume=0.75 audio_device='Speakers' deadzone=0.20 rumble=false mnk_mode=true"));
}

TEST_F(UserSettingsTest, ApplyConvertsModesAndEffectsAndKeepsRefusedValuesOut) {
  struct Case {
    std::string fullscreen_mode;
    int32_t swap_effect;
    bool fullscreen;
    std::string swap_post_effect;
  };
  // Only the exact text windowed means a window; Windowed and the empty text both give full
  // screen. The effects 0, 1 and 2 have names, and numbers outside them, 3 and -1, fall back to
  // none. The row with 3 follows fxaa_extreme, so its none must have been written and cannot be
  // left over.
  const Case cases[] = {
      {"windowed", 0, false, "none"}, {"borderless", 1, true, "fxaa"}, {"exclusive", 2, true, "fxaa_extreme"},
      {"Windowed", 3, true, "none"},  {"", -1, true, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fullscreen_mode + " / " + std::to_string(c.swap_effect));
    FLAGS_qvr1_fullscreen_mode_storage_() = c.fullscreen_mode;
    FLAGS_qvr1_swap_effect_storage_() = c.swap_effect;
    settings::ApplyUserSettingsToSdk();
    EXPECT_EQ(FLAGS_fullscreen_storage_(), c.fullscreen);
    EXPECT_EQ(FLAGS_swap_post_effect_storage_(), c.swap_post_effect);
  }
  // Values the runtime's flags refuse leave them as they were.
  FLAGS_draw_resolution_scale_x_storage_() = 2;
  FLAGS_qvr1_resolution_scale_storage_() = 9;
  FLAGS_qvr1_gpu_backend_storage_() = "metal";
  settings::ApplyUserSettingsToSdk();
  EXPECT_EQ(FLAGS_draw_resolution_scale_x_storage_(), 2);
  // This auto was carried by the earlier calls from the default of qvr1_gpu_backend.
  EXPECT_EQ(FLAGS_gpu_backend_storage_(), "auto");
}

// A bind that names no key was carried over as it stood, and its button was dead:
// the button keeps its default key and the log says why; an empty bind stays unbound.
TEST_F(UserSettingsTest, AKeyBindThatNamesNoKeyKeepsTheButtonsDefaultKey) {
  // Four kinds of bind: a misspelt name, a very long text, an empty text, and a key name in lower
  // case, which counts as a key and is carried as typed.
  FLAGS_qvr1_keybind_start_storage_() = "Retrun";
  FLAGS_qvr1_keybind_a_storage_() = std::string(900 * 1024, 'x');
  FLAGS_qvr1_keybind_b_storage_() = "";
  FLAGS_qvr1_keybind_y_storage_() = "space";
  qvr1::testing::LogCapture log;
  settings::ApplyUserSettingsToSdk();
  EXPECT_EQ(FLAGS_keybind_start_storage_(), "Return");
  EXPECT_EQ(FLAGS_keybind_a_storage_(), "J");
  EXPECT_EQ(FLAGS_keybind_b_storage_(), "") << "unbound";
  EXPECT_EQ(FLAGS_keybind_y_storage_(), "space");
  EXPECT_TRUE(
      log.Contains("qvr1: The key bind start \"Retrun\" names no key; the button keeps its default key Return."))
      << ::testing::PrintToString(log.messages());
  // A long text is cut to its first 32 characters, followed by its full size, 900 * 1024 = 921600
  // bytes, so one bad bind cannot flood the log.
  EXPECT_TRUE(log.Contains("qvr1: The key bind a \"" + std::string(32, 'x') +
                           "... (921600 bytes)\" names no key; the button keeps its default key J."));
  EXPECT_EQ(FLAGS_qvr1_keybind_start_storage_(), "Retrun") << "the player's text is kept to be mended";
  // The line break is shown as a backslash and an n, which keeps the notice on one line. The
  // button is named without the qvr1_keybind_ prefix.
  EXPECT_EQ(settings::KeybindNamingNoKeyNotice("start", "two\nlines"),
            "The key bind start \"two\\nlines\" names no key; the button keeps its default key Return.");
}

}  // namespace
