// The base of a windowed application: its name, usage text and positional
// options, a start hook, the UI loop and an end hook.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rex/ui/windowed_app_context.h"

namespace rex::ui {

class WindowedApp {
 public:
  virtual ~WindowedApp() = default;
  WindowedApp(const WindowedApp&) = delete;
  WindowedApp& operator=(const WindowedApp&) = delete;

  WindowedAppContext& app_context() const { return context_; }
  const std::string& name() const { return name_; }
  const std::string& usage() const { return usage_; }

  // Assigns the positional arguments to the declared option names in order;
  // arguments beyond the declared names are dropped.
  void SetPositionalArguments(const std::vector<std::string>& arguments);
  std::optional<std::string> GetPositionalOption(const std::string& name) const;

  // The start hook, the loop until a quit request, then the end sequence.
  // Returns the process exit code: 0, or 1 when start-up failed.
  int Run();

  // The start hook; false stops start-up.
  virtual bool OnInitialize() = 0;
  // One turn of the UI loop: events, queued calls, drawing.
  virtual void OnLoopTurn();
  // The end sequence; runs after a quit request and after a failed start.
  virtual void OnDestroy() {}

 protected:
  WindowedApp(WindowedAppContext& context, std::string name, std::string usage = {});
  std::vector<std::string>& positional_option_names() { return positional_option_names_; }

 private:
  WindowedAppContext& context_;
  std::string name_;
  std::string usage_;
  std::vector<std::string> positional_option_names_;
  std::map<std::string, std::string> positional_options_;
};

using WindowedAppFactory = std::function<std::unique_ptr<WindowedApp>(WindowedAppContext&)>;

// The process entry: flags from the command line and the environment, early
// logging and the SDL context, then the application from the factory. Returns
// the exit code (1 when the context cannot start; no application is made then).
int WindowedAppMain(int argc, char** argv, const WindowedAppFactory& create);

}  // namespace rex::ui
