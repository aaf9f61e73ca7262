/*
 * Holds the one installed watcher and a count of running steps, which together decide whether a
 * step is heard. StepWatchScope sets and clears the watcher, and Running raises and lowers the
 * count.
 */
#include "game/core/steps/step_watch.h"

#include "rex/base/fatal.h"

namespace step_watch {

StepWatcher* installed = nullptr;

namespace {
// The number of steps running, one inside the other.
int running_steps = 0;
}  // namespace

std::optional<StepValue> Hear(std::string_view name, std::span<const StepValue> arguments) {
  // The caller must have checked that a watcher is installed, as the pointer is followed
  // unchecked.
  return Hear(*installed, name, arguments);
}

std::optional<StepValue> Hear(StepWatcher& watcher, std::string_view name, std::span<const StepValue> arguments) {
  // Inside a running step the empty answer lets the nested call run normally, unheard.
  if (running_steps > 0) return std::nullopt;
  return watcher.Hear(StepCall{name, arguments});
}

Running::Running() { ++running_steps; }
Running::~Running() { --running_steps; }

void FatalResultKind(std::string_view name) {
  rex::Fatal("the step watcher's result for {} is not of the kind the function returns", name);
}

}  // namespace step_watch

StepWatchScope::StepWatchScope(StepWatcher& watcher) {
  if (step_watch::installed != nullptr) rex::Fatal("a step watcher is already installed");
  step_watch::installed = &watcher;
}

StepWatchScope::~StepWatchScope() { step_watch::installed = nullptr; }
