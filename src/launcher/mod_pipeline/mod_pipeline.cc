/*
 * Runs the external script for one command at a time and gathers its output for display. The Run
 * methods build an argument vector and hand it to RunAsync, which claims `running`, resets the
 * state of the last command and starts RunWorker on a thread. The worker appends output under the
 * mutex as it arrives, settles `failed`, and clears `running` last, so whoever sees `running`
 * false finds the result complete. A catalog scan only runs the script; LoadCatalog has to be
 * called afterwards to bring the new lists in.
 */
#include "src/launcher/mod_pipeline/mod_pipeline.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <system_error>

#include "rex/filesystem/executable_folder.h"
#include "rex/logging/log.h"
#include "src/launcher/mod_pipeline/child_process.h"
#include "src/launcher/settings/user_settings.h"
#include "src/main/game_directory.h"
#include "src/mods/mods_folder.h"

namespace qvr1::launcher {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
constexpr const char* kDefaultInterpreter = "python";
#else
constexpr const char* kDefaultInterpreter = "python3";  // Debian has no plain "python"
#endif

// The ranges are spelled out, so the answer does not depend on the locale, and the bytes of a
// UTF-8 letter outside ASCII are refused.
bool IsModNameCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_';
}

// A name the script may use as a mods folder name and that no option parser takes for an option.
bool IsPlainModNamePart(const std::string& text) {
  if (text.empty() || text.front() == '-') return false;
  for (char c : text) {
    if (!IsModNameCharacter(c)) return false;
  }
  return true;
}

// An empty value leaves out the option as well, so the script never gets an option with its value
// missing.
void AddOptionWhenSet(std::vector<std::string>& args, const char* option, const std::string& value) {
  if (value.empty()) return;
  args.push_back(option);
  args.push_back(value);
}

// The arguments port and swap share: where the model goes and the mod it lands in.
void AddDestination(std::vector<std::string>& args, const CatalogEntry& source, const CatalogEntry& target,
                    const std::string& mod_name) {
  // The source slot comes first because it is the value of the option the caller has just added:
  // "--bin" for a port, "--origen" for a swap. Any argument added between the two would break that
  // pair.
  args.insert(args.end(), {std::to_string(source.geom_slot), "--dest", std::to_string(target.geom_slot), "--tex",
                           std::to_string(target.tex_slot), "--mod", mod_name});
}

}  // namespace

fs::path FindProjectRoot() {
  const fs::path executable_folder = rex::filesystem::GetExecutableFolder();
  return FindFolderHoldingAssets(executable_folder).value_or(executable_folder);
}

ModPipeline::ModPipeline()
    : ModPipeline(PipelinePaths{FindProjectRoot(), rex::filesystem::GetExecutableFolder(), FindModsRoot()}) {}

ModPipeline::ModPipeline(PipelinePaths paths) : paths_(std::move(paths)) {}

// The worker uses this object, and destroying a std::thread that is still joinable ends the
// program, so destruction blocks until a running script has finished.
ModPipeline::~ModPipeline() { WaitForWorker(); }

fs::path ModPipeline::CatalogPath() const { return paths_.project_root / "tessmod" / "cache" / "characters.cat"; }
fs::path ModPipeline::ScriptPath() const { return paths_.project_root / "tessmod" / "launcher_mod_pipeline.py"; }
fs::path ModPipeline::CommandLogPath() const { return paths_.executable_folder / "pipeline_cmd.log"; }

bool ModPipeline::LoadCatalog() {
  std::lock_guard lock(output_mutex);
  // Both lists are emptied before the file is read, so after a failed load no entries of the
  // previous catalog remain.
  k1_characters.clear();
  k3_characters.clear();
  loaded = false;
  std::optional<Catalog> catalog = ReadCatalog(CatalogPath());
  if (!catalog) {
    rex::log::Core().warn("qvr1: catalog not found at {}", CatalogPath().string());
    return false;
  }
  k1_characters = std::move(catalog->k1_characters);
  k3_characters = std::move(catalog->k3_characters);
  loaded = true;
  rex::log::Core().info("qvr1: catalog loaded ({} K1, {} K3)", k1_characters.size(), k3_characters.size());
  return true;
}

std::string ModPipeline::GetOutput() const {
  // The caller gets a copy made under the lock, since the worker may be appending at the same
  // moment.
  std::lock_guard lock(output_mutex);
  return output;
}

void ModPipeline::AppendOutput(const std::string& text) {
  std::lock_guard lock(output_mutex);
  output += text;
}

std::string ModPipeline::Interpreter() {
  const char* configured = std::getenv("QVR1_PYTHON");
  // A variable that is set but empty counts as not set.
  return configured && *configured ? configured : kDefaultInterpreter;
}

// Quotes inside the text are not escaped, so the result is meant for reading and not for splitting
// up again.
std::string ModPipeline::QuoteArgument(const std::string& text) { return "\"" + text + "\""; }

std::string ModPipeline::CommandLineText(const std::vector<std::string>& command) {
  std::string line;
  for (size_t i = 0; i < command.size(); ++i) {
    if (i == 0) {
      // The first word is quoted only when it holds a space, the others in every case: python3
      // "/x/script.py" "catalog".
      line = command[0].find(' ') == std::string::npos ? command[0] : QuoteArgument(command[0]);
    } else {
      line += " " + QuoteArgument(command[i]);
    }
  }
  return line;
}

void ModPipeline::LogCommand(const std::string& line) const {
  std::ofstream log(CommandLogPath(), std::ios::app);
  log << "CMD: " << line << '\n';
  // Flushing before the check brings out a write error that would otherwise stay hidden in the
  // buffer. A failure is only logged, and the command still runs.
  log.flush();
  if (!log) {
    rex::log::Core().error("qvr1: the pipeline's command log {} cannot be written: {}", CommandLogPath().string(),
                           std::generic_category().message(errno));
  }
}

void ModPipeline::RunAsync(const std::vector<std::string>& args) {
  // Testing and claiming happen in one atomic step. When a command is already running, the call
  // returns with its output and state untouched.
  if (running.exchange(true)) return;
  try {
    {
      std::lock_guard lock(output_mutex);
      output.clear();
    }
    failed = false;
    // A finished thread stays joinable until it is joined, and assigning to a joinable std::thread
    // ends the program. The previous worker has already cleared `running` by now, so this wait is
    // short.
    if (worker.joinable()) worker.join();
    std::vector<std::string> command{Interpreter(), ScriptPath().string()};
    command.insert(command.end(), args.begin(), args.end());
    LogCommand(CommandLineText(command));
    // The vector is moved into the thread, so the worker does not depend on anything local to this
    // call.
    worker = std::thread(&ModPipeline::RunWorker, this, std::move(command));
  } catch (const std::exception& exception) {
    rex::log::Core().error("qvr1: pipeline command not started: {}", exception.what());
    AppendOutput("ERROR: el comando no se pudo preparar: " + std::string(exception.what()) + "\n");
    // No worker exists to report the result here, for instance when the thread could not be
    // created, so both flags are settled on this thread. Leaving `running` set would block every
    // later command.
    failed = true;
    running = false;
  }
}

void ModPipeline::RunWorker(std::vector<std::string> command) {
  try {
    const std::vector<std::string> environment{std::string(kModsRootVariable) + "=" + paths_.mods_root.string()};
    const ChildProcessResult result =
        RunChildProcess(command, environment, [this](std::string_view chunk) { AppendOutput(std::string(chunk)); });
    if (!result.started) {
      AppendOutput("ERROR: CreateProcess fallo (" + result.start_error + ").\n");
      failed = true;
    } else if (result.exit_code != 0) {
      AppendOutput("\n[exit code " + std::to_string(result.exit_code) + "]\n");
      failed = true;
    }
  } catch (const std::exception& exception) {
    rex::log::Core().error("qvr1: pipeline worker exception: {}", exception.what());
    AppendOutput("\n[ERROR interno del pipeline: " + std::string(exception.what()) + "]\n");
    failed = true;
  } catch (...) {
    rex::log::Core().error("qvr1: pipeline worker unknown exception");
    AppendOutput("\n[ERROR interno del pipeline: excepción desconocida]\n");
    failed = true;
  }
  // This stays the last step: once it is false, RunAsync may clear the output and start the next
  // command.
  running = false;
}

void ModPipeline::WaitForWorker() {
  if (worker.joinable()) worker.join();
}

std::vector<std::string> ModPipeline::CatalogArgs() {
  std::vector<std::string> args{"catalog"};
  AddOptionWhenSet(args, "--k1", settings::GetAfsK1Path());
  AddOptionWhenSet(args, "--k3", settings::GetAfsK3Path());
  return args;
}

std::vector<std::string> ModPipeline::PortArgs(const CatalogEntry& source, const CatalogEntry& target,
                                               const std::string& mod_name) {
  // With source id "abc" in slot 5 and a target with geometry slot 12 and texture slot 13, the
  // result is: port --k3 abc --bin 5 --dest 12 --tex 13 --mod and the mod name, then the archive
  // path when one is set.
  std::vector<std::string> args{"port", "--k3", source.id, "--bin"};
  AddDestination(args, source, target, mod_name);
  AddOptionWhenSet(args, "--k3-afs", settings::GetAfsK3Path());
  return args;
}

std::vector<std::string> ModPipeline::SwapArgs(const CatalogEntry& source, const CatalogEntry& target,
                                               const std::string& mod_name) {
  std::vector<std::string> args{"swap", "--origen"};
  AddDestination(args, source, target, mod_name);
  AddOptionWhenSet(args, "--k1", settings::GetAfsK1Path());
  return args;
}

// Works byte by byte: "Ana B. (2)" becomes "Ana_B_2". Text without a usable character gives an
// empty string.
std::string ModPipeline::SanitizeModName(const std::string& text) {
  std::string name;
  for (char c : text) {
    if (IsModNameCharacter(c)) {
      name += c;
    } else if (c == ' ') {
      name += '_';
    }
  }
  return name;
}

void ModPipeline::RunCatalogScan() { RunAsync(CatalogArgs()); }

void ModPipeline::RunPort(const CatalogEntry& source, const CatalogEntry& target) {
  // The id becomes both the value of "--k3" and part of the mod name. A refusal adds its line to
  // the existing output and leaves last_run_failed() as it was.
  if (!IsPlainModNamePart(source.id)) {
    AppendOutput("ERROR: el id '" + source.id + "' del personaje K3 no es un nombre de mod valido.\n");
    return;
  }
  const std::string mod_name =
      "port_" + source.id + "_" + std::to_string(source.geom_slot) + "_to_" + std::to_string(target.geom_slot);
  RunAsync(PortArgs(source, target, mod_name));
}

void ModPipeline::RunSwap(const CatalogEntry& source, const CatalogEntry& target) {
  // Slot 0 stands for no slot, and it is also what the catalog parser yields for a field without
  // digits, so such entries are refused too.
  if (source.geom_slot == 0) {
    AppendOutput("ERROR: el personaje origen no tiene slot geom asignado.\n");
    return;
  }
  // The id steps in only when the name is empty before sanitizing, not when sanitizing leaves
  // nothing of it.
  auto text = [](const CatalogEntry& entry) { return SanitizeModName(entry.name.empty() ? entry.id : entry.name); };
  RunAsync(SwapArgs(source, target, "swap_" + text(source) + "_on_" + text(target)));
}

}  // namespace qvr1::launcher
