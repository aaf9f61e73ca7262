/*
 * Runs an application from its start hook through the UI loop to its end hook, and maps positional
 * arguments to option names.
 */
#include "rex/ui/windowed_app.h"

namespace rex::ui {

WindowedApp::WindowedApp(WindowedAppContext& context, std::string name, std::string usage)
    : context_(context), name_(std::move(name)), usage_(std::move(usage)) {}

void WindowedApp::SetPositionalArguments(const std::vector<std::string>& arguments) {
  positional_options_.clear();
  // Two names and three arguments give 2; with one argument, the second name stays without a
  // value.
  size_t count = std::min(arguments.size(), positional_option_names_.size());
  for (size_t i = 0; i < count; ++i) positional_options_[positional_option_names_[i]] = arguments[i];
}

std::optional<std::string> WindowedApp::GetPositionalOption(const std::string& name) const {
  auto it = positional_options_.find(name);
  if (it == positional_options_.end()) return std::nullopt;
  return it->second;
}

void WindowedApp::OnLoopTurn() {
  context_.PumpEvents(16, [](const SDL_Event&) {});
}

int WindowedApp::Run() {
  int exit_code = 0;
  if (OnInitialize()) {
    while (!context_.HasQuitFromUIThread()) OnLoopTurn();
  } else {
    exit_code = 1;
  }
  // Comes before OnDestroy, so queued calls run before the end hook tears anything down.
  context_.ExecutePendingCalls();
  OnDestroy();
  return exit_code;
}

}  // namespace rex::ui
