// The mods folder over a temporary folder: listing with manifest values, state,
// file count and inferred type; enabling and disabling; manifest edits; hostile names.
#include "src/mods/mods_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "src/mods/manifest_lines.h"
#include "tests/support/host/file_size_limit.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;

class ModsFolderTest : public ::testing::Test {
 protected:
  void File(const std::string& relative, const std::string& text = "x") {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string Read(const std::string& relative) {
    std::ifstream in(root_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  const qvr1::ModInfo* Find(const std::vector<qvr1::ModInfo>& mods, const std::string& folder) {
    for (const qvr1::ModInfo& mod : mods) {
      if (mod.folder == folder) return &mod;
    }
    return nullptr;
  }

  qvr1::testing::ScopedTempDir temp_;
  fs::path root_ = temp_.path() / "mods";
};

TEST_F(ModsFolderTest, ListingReadsStateManifestCountAndType) {
  File("ported/us/data_us.afs/2450/a.bin");
  File("ported/us/data_us.afs/2451/b.bin");
  File("swapped/us/data_us.afs/2450/a.bin");
  File("moves/us/data_us.afs/2445/m.bin");
  File("voices/us/adx_jp.afs/3/v.adx");
  File("voices/us/data_us.afs/2450/a.bin");
  File("plain/readme.txt");
  File("backslash/us\\data_us.afs\\2451\\x", "");  // one file whose name holds backslashes
  File("typed/manifest.txt",
       "# comment\nname=Typed Mod \t\r\n  description =  kept key with space\ndescription= A  b\n"
       "author = spaced\n  #version=1\ntype=moveset\ntype=data\nsource=K3\nnoequals\n");
  File("marked/.disabled", "disabled\n");
  File("marked/us/.disabled", "a file of the mod's, not its marker");
  File("suffixed.disabled/f");
  File("twin/f");
  File("twin.disabled/f");
  File(".disabled/f");
  File("nested/a/b/c/d.txt");
  File("not_a_folder.txt");
  const std::vector<qvr1::ModInfo> mods = qvr1::ScanMods(root_);

  struct Case {
    const char* folder;
    bool enabled;
    const char* type;
    int files;
  };
  const Case cases[] = {
      {"ported", true, "port_k3", 2}, {"swapped", true, "swap_k1", 1}, {"moves", true, "moveset", 1},
      {"voices", true, "audio", 2},   {"plain", true, "other", 1},     {"typed", true, "data", 1},
      {"marked", false, "other", 1},  {"suffixed", false, "other", 1}, {"twin", true, "other", 1},
      {"nested", true, "other", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const qvr1::ModInfo* mod = Find(mods, c.folder);
    ASSERT_NE(mod, nullptr);
    EXPECT_EQ(mod->enabled, c.enabled);
    EXPECT_EQ(mod->type, c.type);
    EXPECT_EQ(mod->file_count, c.files);
  }
  const qvr1::ModInfo* typed = Find(mods, "typed");
  EXPECT_EQ(typed->name, "Typed Mod");
  EXPECT_EQ(typed->description, "A  b");
  EXPECT_EQ(typed->author, "") << "a key followed by a space is another key";
  EXPECT_EQ(typed->version, "") << "a '#' after spaces starts a key, not a comment";
  EXPECT_EQ(typed->source, "K3");
  // The mod's own ".disabled" marker is none of its files.
  EXPECT_EQ(Find(mods, "marked")->file_count, 1);
  // The plain twin wins over its suffixed copy; the ".disabled" folder is never listed.
  std::vector<std::string> order;
  for (const qvr1::ModInfo& mod : mods) order.push_back(mod.folder);
  EXPECT_EQ(order, (std::vector<std::string>{"backslash", "moves", "nested", "plain", "ported", "swapped", "twin",
                                             "typed", "voices", "marked", "suffixed"}));
}

// A manifest of megabytes on one line held the launcher's Mods tab, which drew it
// whole, at a few frames a second: the readers take its first 64 KiB, a warning
// says so, and what they keep is whole UTF-8.
TEST_F(ModsFolderTest, AManifestIsReadUpToItsBoundWithAWarning) {
  const std::string head = "name=Big\ndescription=";
  std::string description;
  while (description.size() < 2 * qvr1::manifest::kManifestReadLimit) description += "\xC3\xA9";  // e acute
  File("big/manifest.txt", head + description + "\nauthor=past the bound\n");
  const std::string kept = description.substr(0, (qvr1::manifest::kManifestReadLimit - head.size()) / 2 * 2);
  qvr1::testing::LogCapture log;
  qvr1::WarnedFolders warned;
  for (int scan = 0; scan < 2; ++scan) {
    const std::vector<qvr1::ModInfo> mods = qvr1::ScanMods(root_, &warned);
    ASSERT_EQ(mods.size(), 1u);
    EXPECT_EQ(mods[0].name, "Big");
    EXPECT_EQ(mods[0].description, kept) << "the cut character is left out";
    EXPECT_EQ(mods[0].author, "");
  }
  const std::string file = (root_ / "big" / "manifest.txt").string();
  EXPECT_EQ(
      log.Count("qvr1: mods folder: " + file + " is larger than 65536 bytes; only its first 65535 bytes are read"), 1u)
      << "once for the listing's folder\n"
      << ::testing::PrintToString(log.messages());
  EXPECT_EQ(qvr1::ReadModManifestValue(root_, "big", "description"), kept);
  EXPECT_EQ(qvr1::ReadModManifestValue(root_, "big", "author"), "");
}

// A name holding a line feed is logged on one line, the line feed written as "\n".
TEST_F(ModsFolderTest, ModNamesAreLoggedEscaped) {
  qvr1::testing::LogCapture log;
  qvr1::SetModEnabled(root_, "two\nlines", false);
  EXPECT_TRUE(log.Contains("qvr1: mod 'two\\nlines' disabled")) << ::testing::PrintToString(log.messages());
  EXPECT_TRUE(fs::exists(root_ / "two\nlines" / ".disabled")) << "the folder keeps its name";
}

TEST_F(ModsFolderTest, MissingRootListsNothing) { EXPECT_TRUE(qvr1::ScanMods(root_ / "absent").empty()); }

TEST_F(ModsFolderTest, EnablingRenamesTheSuffixedFolderAndDisablingWritesTheMarker) {
  File("m.disabled/manifest.txt", "name=M\n");
  qvr1::SetModEnabled(root_, "m", true);
  EXPECT_TRUE(fs::is_directory(root_ / "m"));
  EXPECT_FALSE(fs::exists(root_ / "m.disabled"));
  EXPECT_TRUE(qvr1::ScanMods(root_).at(0).enabled);
  qvr1::SetModEnabled(root_, "m", false);
  EXPECT_EQ(Read("m/.disabled"), "disabled\n");
  EXPECT_FALSE(qvr1::ScanMods(root_).at(0).enabled);
  qvr1::SetModEnabled(root_, "m", true);
  EXPECT_FALSE(fs::exists(root_ / "m/.disabled"));
}

TEST_F(ModsFolderTest, ManifestEditsRewriteTheKeyAsTheLastLine) {
  File("m/manifest.txt", "# keep\nauthor=old \r\n\nname=M\nauthor=older\n");
  EXPECT_EQ(qvr1::ReadModManifestValue(root_, "m", "author"), "old");
  EXPECT_TRUE(qvr1::SetModManifestValue(root_, "m", "author", "new"));
  EXPECT_EQ(Read("m/manifest.txt"), "# keep\n\nname=M\nauthor=new\n");
  EXPECT_TRUE(qvr1::SetModManifestValue(root_, "m", "author", ""));
  EXPECT_EQ(Read("m/manifest.txt"), "# keep\n\nname=M\n");
  // A line break in a value cannot add a line (or a key) to the manifest.
  EXPECT_TRUE(qvr1::SetModManifestValue(root_, "m", "description", "one\ntype=audio"));
  EXPECT_EQ(qvr1::ReadModManifestValue(root_, "m", "type"), "");
  EXPECT_EQ(qvr1::ReadModManifestValue(root_, "m", "description"), "one type=audio");
}

TEST_F(ModsFolderTest, ManifestOfAModDisabledByItsSuffixIsEditedInPlace) {
  File("m.disabled/manifest.txt", "author=a\n");
  EXPECT_EQ(qvr1::ReadModManifestValue(root_, "m", "author"), "a");
  EXPECT_TRUE(qvr1::SetModManifestValue(root_, "m", "version", "2"));
  EXPECT_FALSE(fs::exists(root_ / "m")) << "no second mod is made";
  EXPECT_EQ(Read("m.disabled/manifest.txt"), "author=a\nversion=2\n");
  ASSERT_EQ(qvr1::ScanMods(root_).size(), 1u);
}

// A marker or a manifest edit that meets the file-size limit (or a full disk)
// is logged with the path and the reason, and leaves the old file whole.
TEST_F(ModsFolderTest, AMarkerOrManifestThatCannotBeWrittenIsLoggedAndTheOldFileKept) {
  const std::string manifest = "name=M\n#" + std::string(4096, '-') + "\n";
  File("m/manifest.txt", manifest);
  qvr1::testing::LogCapture log;
  {
    const qvr1::testing::ScopedFileSizeLimit limit(1024);
    EXPECT_FALSE(qvr1::SetModManifestValue(root_, "m", "author", "new"));
  }
  {
    const qvr1::testing::ScopedFileSizeLimit limit(4);
    qvr1::SetModEnabled(root_, "m", false);
  }
  EXPECT_EQ(Read("m/manifest.txt"), manifest);
  EXPECT_EQ(log.errors(),
            (std::vector<std::string>{
                "qvr1: manifest of 'm' not written: cannot write " + (root_ / "m" / "manifest.txt").string() +
                    ": File too large",
                "qvr1: mod 'm' not disabled: cannot write " + (root_ / "m" / ".disabled").string() + ": File too large",
            }));
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "m"), fs::directory_iterator()), 1) << "the manifest alone";
}

// A manifest that is no regular file is not opened: a FIFO would hold the listing,
// and every read or edit of the manifest, until something wrote to it.
TEST_F(ModsFolderTest, AManifestThatIsAFifoReadsAsNone) {
  fs::create_directories(root_ / "m");
  ASSERT_EQ(mkfifo((root_ / "m/manifest.txt").c_str(), 0600), 0);
  const std::vector<qvr1::ModInfo> mods = qvr1::ScanMods(root_);
  ASSERT_EQ(mods.size(), 1u);
  EXPECT_EQ(mods[0].type, "other") << "no manifest type";
  EXPECT_EQ(qvr1::ReadModManifestValue(root_, "m", "type"), "");
  EXPECT_FALSE(qvr1::SetModManifestValue(root_, "m", "type", "data"));
  EXPECT_TRUE(fs::is_fifo(root_ / "m/manifest.txt"));
}

// A ".disabled" marker that is a FIFO is not written: the open would not end until something read it.
TEST_F(ModsFolderTest, ADisabledMarkerThatIsAFifoIsLeftAsItIs) {
  const fs::path marker = root_ / "m/.disabled";
  fs::create_directories(marker.parent_path());
  ASSERT_EQ(mkfifo(marker.c_str(), 0600), 0);
  qvr1::testing::LogCapture log;
  qvr1::SetModEnabled(root_, "m", false);
  EXPECT_TRUE(log.Contains("qvr1: mod 'm': " + marker.string() + " is no regular file; it is not written"))
      << ::testing::PrintToString(log.messages());
  EXPECT_TRUE(fs::is_fifo(marker));
  EXPECT_FALSE(qvr1::ScanMods(root_).at(0).enabled) << "the FIFO disables the mod as a marker does";
  qvr1::SetModEnabled(root_, "m", true);
  EXPECT_TRUE(qvr1::ScanMods(root_).at(0).enabled);
}

TEST_F(ModsFolderTest, HostileNamesReachNothingOutsideTheModsFolder) {
  fs::create_directories(root_);
  File("../outside/manifest.txt", "author=victim\n");
  for (const std::string& name :
       std::vector<std::string>{"..", ".", "", "../outside", "a/b", "a\\b", std::string("a\0b", 3)}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(qvr1::SetModManifestValue(root_, name, "author", "x"));
    EXPECT_EQ(qvr1::ReadModManifestValue(root_, name, "author"), "");
    qvr1::SetModEnabled(root_, name, false);
  }
  EXPECT_EQ(Read("../outside/manifest.txt"), "author=victim\n");
  EXPECT_FALSE(fs::exists(root_ / ".disabled"));
  EXPECT_FALSE(fs::exists(temp_.path() / "outside/.disabled"));
  EXPECT_FALSE(qvr1::SetModManifestValue(root_, "m", "a=b", "x")) << "a key cannot hold '='";
}

}  // namespace
