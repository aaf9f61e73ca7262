/*
 * Runs a windowed program from its command line to its exit code: process-wide handlers and flags
 * come first, then the context and the application.
 */
#include <string>
#include <vector>

#include "rex/cvar/cvar.h"
#include "rex/filesystem/file_size_limit.h"
#include "rex/guest_runtime.h"
#include "rex/logging/log.h"
#include "rex/ui/termination.h"
#include "rex/ui/windowed_app.h"

namespace rex::ui {

int WindowedAppMain(int argc, char** argv, const WindowedAppFactory& create) {
  InstallTerminationHandler();
  filesystem::FailWritesPastTheFileSizeLimit();
  // Skips the program name, and copes with an argc of 0, where the range is empty.
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> positional = cvar::Init(arguments);
  cvar::ApplyEnvironment();
  InitializeGuestRuntime();
  int exit_code = 1;
  {
    // Declared before the application and so destroyed after it; both are gone before the final
    // log flush.
    WindowedAppContext context;
    if (!context.ok()) {
      log::Core().critical("Failed to initialise the SDL application context: {}", context.error());
      log::FlushAll();
      return 1;
    }
    std::unique_ptr<WindowedApp> app = create(context);
    app->SetPositionalArguments(positional);
    exit_code = app->Run();
  }
  log::FlushAll();
  return exit_code;
}

}  // namespace rex::ui
