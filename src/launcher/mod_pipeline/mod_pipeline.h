// The driver of the model-porting pipeline: the external Python script
// "tessmod/launcher_mod_pipeline.py" of the project root does the work; this
// reads the catalog the script writes, builds the script's argument vectors
// for its catalog, port and swap commands, runs one command at a time on a
// worker thread and collects what the script prints. The script learns the mods
// folder it installs into from the environment variable QVR1_MODS_ROOT. Every
// operation is called on the UI thread; only the worker runs elsewhere.
#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "src/launcher/mod_pipeline/catalog.h"

namespace qvr1::launcher {

// The nearest of the executable's folder and its five parents that holds "assets";
// the executable's folder when none does.
std::filesystem::path FindProjectRoot();

struct PipelinePaths {
  std::filesystem::path project_root;       // holds tessmod/
  std::filesystem::path executable_folder;  // holds pipeline_cmd.log
  std::filesystem::path mods_root;          // where a port or swap installs its mod
};

// The environment variable that names the mods folder to the script.
inline constexpr const char* kModsRootVariable = "QVR1_MODS_ROOT";

class ModPipeline {
 public:
  ModPipeline();  // over FindProjectRoot(), the executable's folder and FindModsRoot()
  explicit ModPipeline(PipelinePaths paths);
  ~ModPipeline();
  ModPipeline(const ModPipeline&) = delete;
  ModPipeline& operator=(const ModPipeline&) = delete;

  // Reloads both lists; false (and logged) when the catalog file cannot be opened.
  bool LoadCatalog();
  std::string GetOutput() const;
  void AppendOutput(const std::string& text);

  // Starts the script with the arguments on the worker, unless a command runs.
  void RunAsync(const std::vector<std::string>& args);
  void RunCatalogScan();
  // Refused, with a line in the output, when the source id is not a plain mod name.
  void RunPort(const CatalogEntry& source, const CatalogEntry& target);
  // Refused, with a line in the output, when the source has no geometry slot.
  void RunSwap(const CatalogEntry& source, const CatalogEntry& target);
  void WaitForWorker();

  // The last command could not start or ended with a non-zero exit code.
  bool last_run_failed() const { return failed; }

  std::filesystem::path CatalogPath() const;
  std::filesystem::path ScriptPath() const;
  std::filesystem::path CommandLogPath() const;

  static std::vector<std::string> CatalogArgs();
  static std::vector<std::string> PortArgs(const CatalogEntry& source, const CatalogEntry& target,
                                           const std::string& mod_name);
  static std::vector<std::string> SwapArgs(const CatalogEntry& source, const CatalogEntry& target,
                                           const std::string& mod_name);
  // Keeps letters, digits, '-' and '_'; a space becomes '_'; everything else is dropped.
  static std::string SanitizeModName(const std::string& text);
  static std::string QuoteArgument(const std::string& text);
  // QVR1_PYTHON when set and not empty, else the host's Python interpreter.
  static std::string Interpreter();
  // The command as one line of text, for the command log only: the process gets the vector.
  static std::string CommandLineText(const std::vector<std::string>& command);

  std::vector<CatalogEntry> k1_characters;
  std::vector<CatalogEntry> k3_characters;
  bool loaded = false;
  std::atomic<bool> running{false};

 private:
  void RunWorker(std::vector<std::string> command);
  void LogCommand(const std::string& line) const;

  PipelinePaths paths_;
  std::atomic<bool> failed{false};
  mutable std::mutex output_mutex;
  std::string output;
  std::thread worker;
};

}  // namespace qvr1::launcher
