// The model pipeline driver with the real Python interpreter running a fixture
// script that prints its argument vector as JSON (the mods folder it was told
// when asked, or more output) and exits with the code its first argument names.
#include "src/launcher/mod_pipeline/mod_pipeline.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "src/launcher/settings/user_flags.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace {

namespace fs = std::filesystem;
using qvr1::launcher::CatalogEntry;
using qvr1::launcher::ModPipeline;

// Each command goes through the driver to a worker that starts the interpreter on this script, and
// the test compares the collected output with what the script should have printed. Because the
// script echoes its arguments as JSON, a lost, split or altered argument shows at once. Tests wait
// for the worker before they read the output. The catalog tests start no process: they write the
// catalog file themselves and load it.
constexpr const char* kFixtureScript = R"(import json, os, sys
args = sys.argv[1:]
if args == ["mods"]:
    print(os.environ.get("QVR1_MODS_ROOT", "<not set>"))
    sys.exit(0)
if args and args[0].startswith("exit="):
    code = int(args[0][5:])
    if len(args) > 1 and args[1].startswith("bulk="):
        sys.stdout.write("0123456789" * int(args[1][5:]))
        sys.stderr.write("tail")
    sys.exit(code)
print(json.dumps(args, ensure_ascii=False))
)";

CatalogEntry Entry(std::string game, std::string id, std::string name, int32_t geom_slot, int32_t tex_slot = 0) {
  CatalogEntry entry;
  entry.game = std::move(game);
  entry.id = std::move(id);
  entry.name = std::move(name);
  entry.geom_slot = geom_slot;
  entry.tex_slot = tex_slot;
  return entry;
}

class ModPipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // pipeline_ is already built when SetUp runs, so the driver has to look up the interpreter
    // when a command starts, not in its constructor.
    setenv("QVR1_PYTHON", QVR1_PYTHON, 1);
    fs::create_directories(root_ / "tessmod" / "cache");
    std::ofstream(root_ / "tessmod" / "launcher_mod_pipeline.py") << kFixtureScript;
  }
  // The environment and the path flags belong to the whole process; left set, the paths would add
  // options to the commands of later tests.
  void TearDown() override {
    unsetenv("QVR1_PYTHON");
    FLAGS_qvr1_afs_k1_path_storage_().clear();
    FLAGS_qvr1_afs_k3_path_storage_().clear();
  }

  // RunAsync hands the work to a worker, so the output is complete only after WaitForWorker, which
  // must also leave `running` false.
  std::string Run(ModPipeline& pipeline, const std::vector<std::string>& args) {
    pipeline.RunAsync(args);
    pipeline.WaitForWorker();
    EXPECT_FALSE(pipeline.running);
    return pipeline.GetOutput();
  }
  // Writes what the script's json.dumps and print give: {"a", "b"} becomes ["a", "b"] and a
  // newline. Only quotes and backslashes are escaped, so a case with control characters would not
  // match.
  std::string Json(const std::vector<std::string>& args) {
    std::string json = "[";
    for (size_t i = 0; i < args.size(); ++i) {
      json += (i ? ", \"" : "\"");
      for (char c : args[i]) json += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
      json += "\"";
    }
    return json + "]\n";
  }

  qvr1::testing::ScopedTempDir temp_;
  // The space and the non-ASCII letter make each run also prove that the script's path arrives
  // whole.
  fs::path root_ = temp_.path() / "proj ect ñ";
  fs::path mods_ = temp_.path() / "game data" / "mods";
  ModPipeline pipeline_{{root_, temp_.path(), mods_}};
};

TEST_F(ModPipelineTest, EachArgumentReachesTheScriptWhole) {
  // The second case has quotes, an empty argument and text that looks like options; the third has
  // text a shell would expand or run. A shell in between would change the output or create the
  // file `pwned`.
  const std::vector<std::string> cases[] = {
      {"catalog"},
      {"a b", "with \"quotes\" inside", "\"", "ñandú/Ω", "--k1", "x\" --mod ../../evil", ""},
      {"$(touch pwned)", "; ls", "`id`", "a|b", "*"},
  };
  for (const std::vector<std::string>& args : cases) {
    EXPECT_EQ(Run(pipeline_, args), Json(args));
    EXPECT_FALSE(pipeline_.last_run_failed());
  }
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
  // Three commands have run by now, yet the first line must still be that of {"catalog"}.
  std::ifstream log(temp_.path() / "pipeline_cmd.log");
  std::string first;
  std::getline(log, first);
  EXPECT_EQ(first, std::string("CMD: ") + QVR1_PYTHON + " \"" + (root_ / "tessmod/launcher_mod_pipeline.py").string() +
                       "\" \"catalog\"");
}

TEST_F(ModPipelineTest, TheScriptIsToldTheModsFolderInItsEnvironment) {
  setenv("QVR1_MODS_ROOT", "/somewhere/else", 1);  // what the launcher was started with does not count
  EXPECT_EQ(Run(pipeline_, {"mods"}), mods_.string() + "\n");
  unsetenv("QVR1_MODS_ROOT");
}

TEST_F(ModPipelineTest, ExitCodesAndLongOutputAreReported) {
  EXPECT_EQ(Run(pipeline_, {"exit=0"}), "");
  EXPECT_FALSE(pipeline_.last_run_failed());
  EXPECT_EQ(Run(pipeline_, {"exit=2"}), "\n[exit code 2]\n");
  EXPECT_TRUE(pipeline_.last_run_failed());
  // 2000 times 10 digits is 20000 bytes of stdout; the 4 bytes of "tail" come from stderr, which
  // shares the same output and must follow.
  std::string expected;
  for (int i = 0; i < 2000; ++i) expected += "0123456789";
  EXPECT_EQ(Run(pipeline_, {"exit=0", "bulk=2000"}), expected + "tail") << "20004 bytes in several reads, in order";
}

TEST_F(ModPipelineTest, AMissingInterpreterIsAFailureNamingTheError) {
  // Error 2 is ENOENT. A failed start is reported through the output and last_run_failed, as a
  // failed script is.
  setenv("QVR1_PYTHON", "/nonexistent/python", 1);
  EXPECT_EQ(Run(pipeline_, {"catalog"}), "ERROR: CreateProcess fallo (errno 2).\n");
  EXPECT_TRUE(pipeline_.last_run_failed());
}

TEST_F(ModPipelineTest, CommandsCarryTheirOptionsAndModNames) {
  const CatalogEntry k3 = Entry("K3", "c042", "", 12);
  const CatalogEntry k1 = Entry("K1", "p1", "Blue-2", 3, 7);
  const CatalogEntry knight = Entry("K1", "k", "Red Knight (Alt)", 5);
  const CatalogEntry unnamed = Entry("K1", "id 9!", "", 4);
  FLAGS_qvr1_afs_k3_path_storage_() = "/k3 dir/data_cmn.afs";
  // --bin is the source's geom slot, while --dest and --tex are the target's geom and tex slots.
  // The mod's name joins the source's id with both geom slots: c042, 12 and 3.
  pipeline_.RunPort(k3, k1);
  pipeline_.WaitForWorker();
  EXPECT_EQ(pipeline_.GetOutput(), Json({"port", "--k3", "c042", "--bin", "12", "--dest", "3", "--tex", "7", "--mod",
                                         "port_c042_12_to_3", "--k3-afs", "/k3 dir/data_cmn.afs"}));
  FLAGS_qvr1_afs_k1_path_storage_() = "/k1/data_us.afs";
  // In mod names the space and bracket between Knight and Alt become one underscore, the closing
  // bracket leaves none, and the hyphen of Blue-2 stays. The K3 path is set as well, but a swap
  // passes just the K1 archive.
  pipeline_.RunSwap(knight, k1);
  pipeline_.WaitForWorker();
  EXPECT_EQ(pipeline_.GetOutput(), Json({"swap", "--origen", "5", "--dest", "3", "--tex", "7", "--mod",
                                         "swap_Red_Knight_Alt_on_Blue-2", "--k1", "/k1/data_us.afs"}));
  EXPECT_EQ(ModPipeline::CatalogArgs(),
            (std::vector<std::string>{"catalog", "--k1", "/k1/data_us.afs", "--k3", "/k3 dir/data_cmn.afs"}));
  // The command word and five options with a value each: 1 + 2 * 5 = 11.
  EXPECT_EQ(ModPipeline::SwapArgs(unnamed, k1, "m").size(), 11u);
  // Without a name the id takes its place, cleaned the same way: "id 9!" becomes id_9.
  pipeline_.RunSwap(unnamed, knight);
  pipeline_.WaitForWorker();
  EXPECT_NE(pipeline_.GetOutput().find("swap_id_9_on_Red_Knight_Alt"), std::string::npos);
}

TEST_F(ModPipelineTest, RefusedCommandsStartNothingAndKeepTheOutput) {
  const std::string before = Run(pipeline_, {"first"});
  // Geom slot 0 means that none is assigned, so the swap is refused before a worker starts, and
  // the error is added after the earlier output.
  const CatalogEntry no_slot = Entry("K1", "x", "x", 0);
  pipeline_.RunSwap(no_slot, no_slot);
  EXPECT_EQ(pipeline_.GetOutput(), before + "ERROR: el personaje origen no tiene slot geom asignado.\n");
  // An id becomes part of a mod's name, so a parent path, a leading option, a space, an empty id
  // and a quote are each refused.
  for (const char* id : {"../x", "--mod", "a b", "", "c\"d"}) {
    const CatalogEntry hostile = Entry("K3", id, "", 1);
    pipeline_.RunPort(hostile, no_slot);
    EXPECT_FALSE(pipeline_.running) << id;
  }
  EXPECT_EQ(pipeline_.GetOutput().rfind(before, 0), 0u);
  EXPECT_NE(pipeline_.GetOutput().find("ERROR: el id '../x' del personaje K3 no es un nombre de mod valido.\n"),
            std::string::npos);
}

TEST_F(ModPipelineTest, ASecondCommandWhileOneRunsIsDropped) {
  std::ofstream(root_ / "tessmod" / "launcher_mod_pipeline.py") << "import sys\nprint(sys.argv[1])\n";
  pipeline_.RunAsync({"one"});
  // The second command is not queued for later either: the output holds just the first one's line.
  pipeline_.RunAsync({"two"});  // the first still runs: its worker is the only one to clear the flag
  pipeline_.WaitForWorker();
  EXPECT_EQ(pipeline_.GetOutput(), "one\n");
}

TEST_F(ModPipelineTest, CatalogLinesFillTheTwoLists) {
  // Fields count from 0: 4 is playable, 7 the geom slot, 8 the tex slot and 11 the vertex count.
  // The "short" line has seven fields and is dropped; Foe's eight are enough, and its absent tex
  // slot reads as 0.
  std::ofstream(root_ / "tessmod" / "cache" / "characters.cat") << "# header\n\nK1|p1|Hero|alt|1|t|0|12abc|7|||900|\r\n"
                                                                   "K3|c1|Foe||0|||5\n"
                                                                   "k3|c2|Lower|||||abc|-3\n"
                                                                   "K1|short|||||\n"
                                                                   "K1|a||d|x|||2147483648|1|2|3|4|5|6|7\n";
  ASSERT_TRUE(pipeline_.LoadCatalog());
  ASSERT_EQ(pipeline_.k1_characters.size(), 3u);
  ASSERT_EQ(pipeline_.k3_characters.size(), 1u);
  const CatalogEntry& hero = pipeline_.k1_characters[0];
  EXPECT_EQ(qvr1::launcher::CatalogEntryLabel(hero), "Hero (alt)");
  EXPECT_TRUE(hero.playable);
  // Digits before other text count, so "12abc" gives 12, while "abc" further down gives 0.
  // 2147483648 does not fit in an int32_t and is held at 2147483647.
  EXPECT_EQ(hero.geom_slot, 12);
  EXPECT_EQ(hero.tex_slot, 7);
  EXPECT_EQ(hero.vertex_count, 900);
  EXPECT_EQ(pipeline_.k3_characters[0].geom_slot, 5);
  EXPECT_EQ(pipeline_.k3_characters[0].tex_slot, 0);
  EXPECT_EQ(pipeline_.k1_characters[1].id, "c2") << "only \"K3\" chooses the K3 list";
  EXPECT_EQ(pipeline_.k1_characters[1].geom_slot, 0);
  EXPECT_EQ(pipeline_.k1_characters[1].tex_slot, -3);
  EXPECT_FALSE(pipeline_.k1_characters[2].playable);
  EXPECT_EQ(pipeline_.k1_characters[2].geom_slot, 2147483647);
  EXPECT_EQ(pipeline_.k1_characters[2].aux_int_3, 5);
  // A failed load also empties the lists, so characters from the earlier load do not linger.
  fs::remove(pipeline_.CatalogPath());
  EXPECT_FALSE(pipeline_.LoadCatalog());
  EXPECT_FALSE(pipeline_.loaded);
  EXPECT_TRUE(pipeline_.k1_characters.empty());
}

// A catalog that is no regular file is not opened: a FIFO would hold the launcher until something wrote to it.
TEST_F(ModPipelineTest, ACatalogThatIsNoRegularFileReadsAsNone) {
  const struct {
    const char* what;
    void (*make)(const fs::path& file);
  } cases[] = {
      {"a FIFO", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
      {"a folder", [](const fs::path& file) { fs::create_directory(file); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The FIFO of the first round still holds the path and would make create_directory fail.
    fs::remove_all(pipeline_.CatalogPath());
    c.make(pipeline_.CatalogPath());
    EXPECT_FALSE(pipeline_.LoadCatalog());
    EXPECT_FALSE(pipeline_.loaded);
  }
}

}  // namespace
