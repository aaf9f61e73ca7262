// The steps of the game's start-up, frame and teardown. The order of these
// steps is what the start-up, the frame and the teardown do, so each of them
// runs through one seam that names it:
//
//   QVR1_STEP(SystemUpdate, system);
//
// calls SystemUpdate(system). A step through a guest function word names the
// function it stands for:
//
//   QVR1_STEP_THROUGH(EventSceneReset, word);
//
// calls the function at `word` (none while the word is 0). A step starts, runs or stops a system or a
// platform service; a plain query is never one (a test answers a query through
// the record or service that owns it: the pad record, the renderer's display
// height, the sign-in changes on the notification listener). The streams, the sound
// commands, the transitions' starts and the dialog are not steps either: the
// game calls them only through the sound and screen services
// (game/sound/sound_service.h, game/ui/screen_service.h; the scene area through
// the module table's entries, which call the screen service), whose test doubles
// note each call in the watcher's log as a step is heard. Building records, the framework's own globals, and
// what a release gives back (heap and pool blocks, loader references and requests, scene lights, the tasks and
// draw-flag overrides it owns) are plain calls: a test reads their effect from the counts. Calls made while a step runs
// are not steps.
//
// A watcher (none unless a test installs one) hears each step's name and
// arguments before the step runs and may take the step over, giving its result
// in the step's place. Without a watcher a step costs one null check. The
// seam keeps no lock: the steps run on the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

#include "rex/cpu/guest_call.h"

// An argument or a result of a step; std::monostate is a step's missing result.
using StepValue = std::variant<std::monostate, int32_t, uint32_t, float>;

struct StepCall {
  std::string_view name;                 // the function's name as the step names it
  std::span<const StepValue> arguments;  // in the function's order
};

class StepWatcher {
 public:
  virtual ~StepWatcher() = default;
  // Hears a step before it runs. Empty: the step runs. A value: the step does
  // not run and gives this value (std::monostate for a function without a result).
  virtual std::optional<StepValue> Hear(const StepCall& step) = 0;
};

// Installs a watcher for its own lifetime; a second one while it lives is fatal.
class StepWatchScope {
 public:
  explicit StepWatchScope(StepWatcher& watcher);
  ~StepWatchScope();
  StepWatchScope(const StepWatchScope&) = delete;
  StepWatchScope& operator=(const StepWatchScope&) = delete;
};

namespace step_watch {

// The installed watcher, or nullptr.
extern StepWatcher* installed;

// What the installed watcher says about a step; empty, without asking it, inside a step.
std::optional<StepValue> Hear(std::string_view name, std::span<const StepValue> arguments);
// The same for the given watcher.
std::optional<StepValue> Hear(StepWatcher& watcher, std::string_view name, std::span<const StepValue> arguments);

// Marks a step as running, so that the calls it makes are not heard.
class Running {
 public:
  Running();
  ~Running();
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
};

[[noreturn]] void FatalResultKind(std::string_view name);

// The kinds of a step's arguments and result.
template <typename T>
concept StepKind = std::is_void_v<T> || std::is_same_v<T, float> ||(std::is_integral_v<T> && sizeof(T) <= 4);

// The StepValue alternative that carries a T.
template <typename T>
using Kind =
    std::conditional_t<std::is_same_v<T, float>, float, std::conditional_t<std::is_signed_v<T>, int32_t, uint32_t>>;

template <typename T>
StepValue ToValue(T value) {
  return static_cast<Kind<T>>(value);
}

// The watcher's result in the place of a step that returns R.
template <typename R>
R TakenOver(std::string_view name, const StepValue& result) {
  if constexpr (std::is_void_v<R>) {
    if (!std::holds_alternative<std::monostate>(result)) FatalResultKind(name);
  } else {
    if (!std::holds_alternative<Kind<R>>(result)) FatalResultKind(name);
    return static_cast<R>(std::get<Kind<R>>(result));
  }
}

template <auto Function>
struct StepOf;

template <typename R, typename... P, R (*Function)(P...)>
struct StepOf<Function> {
  static_assert((StepKind<R> && ... && StepKind<P>),
                "a step's arguments and result are integers of up to 32 bits or floats");

  static R Run(std::string_view name, P... arguments) {
    if (installed == nullptr) [[likely]]
      return Function(arguments...);
    return RunHeardBy(*installed, name, arguments...);
  }

  // Runs the function as a step that `watcher` hears, installed or not (a
  // test's double of a service notes its calls in a watcher's log this way).
  static R RunHeardBy(StepWatcher& watcher, std::string_view name, P... arguments) {
    const std::array<StepValue, sizeof...(P)> values{ToValue(arguments)...};
    if (const std::optional<StepValue> result = Hear(watcher, name, values)) return TakenOver<R>(name, *result);
    const Running running;
    return Function(arguments...);
  }
};

// A step through a guest function word, with a result of R (void: none); a
// word of 0 holds no function, and the step then does nothing once heard and
// gives R{}.
template <typename R, typename... P>
R RunThroughFor(std::string_view name, uint32_t function, P... arguments) {
  static_assert((StepKind<R> && ... && StepKind<P>),
                "a step's arguments and result are integers of up to 32 bits or floats");
  if (installed != nullptr) [[unlikely]] {
    const std::array<StepValue, sizeof...(P)> values{ToValue(arguments)...};
    if (const std::optional<StepValue> result = Hear(name, values)) return TakenOver<R>(name, *result);
    if (function == 0) return R();
    const Running running;
    return rex::GuestCall<R>(function, arguments...);
  }
  if (function == 0) return R();
  return rex::GuestCall<R>(function, arguments...);
}

// A step without a result through a guest function word.
template <typename... P>
void RunThrough(std::string_view name, uint32_t function, P... arguments) {
  RunThroughFor<void>(name, function, arguments...);
}

}  // namespace step_watch

// Runs Function(arguments...) as a step named after the function.
#define QVR1_STEP(Function, ...) ::step_watch::StepOf<&Function>::Run(#Function __VA_OPT__(, ) __VA_ARGS__)
// Runs the guest function at `word` with the arguments as a step named Name.
#define QVR1_STEP_THROUGH(Name, word, ...) ::step_watch::RunThrough(#Name, word __VA_OPT__(, ) __VA_ARGS__)
// The same for a function with a result of type R.
#define QVR1_STEP_THROUGH_FOR(R, Name, word, ...) ::step_watch::RunThroughFor<R>(#Name, word __VA_OPT__(, ) __VA_ARGS__)
