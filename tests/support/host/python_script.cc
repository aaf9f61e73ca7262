/*
 * Writes program text to a temporary script and runs it through the shell with quoted arguments.
 */
#include "tests/support/host/python_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/support/host/command_output.h"
#include "tests/support/host/scoped_temp_dir.h"

namespace qvr1::testing {
namespace {

// Between single quotes the shell takes everything literally except the quote itself, which must
// close the string, add an escaped quote and reopen it: a'b becomes 'a'\''b'.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string RunPythonScript(std::string_view program, const std::vector<std::string>& arguments) {
  return RunPythonScriptWith(QVR1_PYTHON, program, arguments);
}

std::string RunPythonScriptWith(std::string_view interpreter, std::string_view program,
                                const std::vector<std::string>& arguments) {
  ScopedTempDir folder;
  const auto script = folder.path() / "script.py";
  // The unnamed stream is destroyed at the end of this statement, so the script is flushed and
  // closed before the interpreter opens it.
  std::ofstream(script) << program;
  std::string command = Quoted(interpreter) + " " + Quoted(script.string());
  for (const auto& argument : arguments) command += " " + Quoted(argument);
  command += " 2>&1";
  return CommandOutput(command);
}

}  // namespace qvr1::testing
