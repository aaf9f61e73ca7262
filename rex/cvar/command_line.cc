#include <cctype>
#include <cstdlib>

#include "rex/cvar/cvar.h"
#include "rex/logging/log.h"

namespace rex::cvar {
namespace {

void SetFromSource(std::string_view source, std::string_view name, std::string_view value) {
  if (!SetFlagForRun(name, value)) {
    log::Core().warn("{}: the value '{}' of flag '{}' was refused", source, ShownValue(value), name);
  }
}

}  // namespace

std::vector<std::string> Init(std::span<const std::string> arguments) {
  std::vector<std::string> positional;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--") {
      positional.insert(positional.end(), arguments.begin() + static_cast<ptrdiff_t>(i) + 1, arguments.end());
      break;
    }
    if (argument.size() <= 2 || !argument.starts_with("--")) {
      positional.push_back(argument);
      continue;
    }
    const std::string_view body = std::string_view(argument).substr(2);
    const size_t equals = body.find('=');
    const std::string_view name = body.substr(0, equals);
    const std::optional<FlagEntry> entry = FindFlag(name);
    if (!entry) {
      log::Core().warn("command line: unknown flag --{}", name);
      continue;
    }
    if (equals != std::string_view::npos) {
      SetFromSource("command line", name, body.substr(equals + 1));
    } else if (entry->type == FlagType::kBool) {
      SetFromSource("command line", name, "true");
    } else if (i + 1 < arguments.size()) {
      SetFromSource("command line", name, arguments[++i]);
    } else {
      log::Core().warn("command line: flag --{} has no value", name);
    }
  }
  return positional;
}

std::vector<std::string> Init(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return Init(arguments);
}

std::string EnvironmentVariableFor(std::string_view flag_name) {
  std::string variable = "REX_";
  for (char c : flag_name) variable.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return variable;
}

void ApplyEnvironment() {
  for (const std::string& name : FlagNames()) {
    if (IsGivenForRun(name)) continue;  // the command line wins over the environment
    const std::string variable = EnvironmentVariableFor(name);
    if (const char* value = std::getenv(variable.c_str())) SetFromSource(variable, name, value);
  }
}

}  // namespace rex::cvar
