#include "tests/support/doubles/module_calls_noted.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

#include "game/core/steps/step_watch.h"
#include "game/scene/battle_scene/battle_scene_calls.h"
#include "game/scene/flow/records/scene_modules.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"

namespace {

// What the words held when the noting began.
SceneModuleTable gModulesBefore{};
BattleSceneCallTable gCallsBefore{};

// What a call through a word of 0 gives: a call without a result gives nothing.
template <typename R>
using AbsentResult = std::conditional_t<std::is_void_v<R>, std::monostate, R>;

// Notes the call as a step named after the entry; unless the watcher takes it
// over, runs the function the word held before as a running step, so that the
// calls it makes are not heard, or gives `absent` when the word held none.
template <typename R, typename... P>
R NotedOr([[maybe_unused]] AbsentResult<R> absent, std::string_view name, uint32_t before, P... arguments) {
  const std::array<StepValue, sizeof...(P)> values{step_watch::ToValue(arguments)...};
  if (const std::optional<StepValue> result = step_watch::Hear(name, values)) {
    return step_watch::TakenOver<R>(name, *result);
  }
  if (before == 0) {
    if constexpr (std::is_void_v<R>) {
      return;
    } else {
      return absent;
    }
  }
  const step_watch::Running running;
  return rex::GuestCall<R>(before, arguments...);
}

// The name of an entry, as a template argument.
template <size_t N>
struct EntryName {
  constexpr EntryName(const char (&text)[N]) { std::copy_n(text, N, chars); }
  constexpr std::string_view view() const { return {chars, N - 1}; }
  char chars[N];
};

// What a call through an empty word at `slot` of a `Table` gives: nothing or 0,
// but 1 for the stage's load check (without a stage system the stage counts as
// loaded, as the battle answers for an empty word).
template <typename R, typename Table>
constexpr AbsentResult<R> AbsentAnswer(uint32_t slot) {
  if constexpr (std::is_same_v<Table, SceneModuleTable> && std::is_same_v<R, int32_t>) {
    if (slot == kModuleEffectStageLoadCheck) return 1;
  }
  return {};
}

// The noting function of slot `slot`, called with the entry's signature.
template <auto& before, uint32_t slot, EntryName name, typename Signature>
struct NotingFunction;

template <auto& before, uint32_t slot, EntryName name, typename R, typename... P>
struct NotingFunction<before, slot, name, R(P...)> {
  static R Call(P... arguments) {
    return NotedOr<R>(AbsentAnswer<R, std::remove_cvref_t<decltype(before)>>(slot), name.view(), before.slots[slot],
                      arguments...);
  }
};

}  // namespace

// One noting function for each entry called through a word: McnModule<name> and McnCall<name>.
#define NOTED_MODULE(name, signature)                                                                      \
  constexpr auto& McnModule##name = NotingFunction<gModulesBefore, kModule##name, #name, signature>::Call; \
  REX_FUNC_ENTRY(McnModule, name);
#define NOTED_CALL(name, signature)                                                                  \
  constexpr auto& McnCall##name = NotingFunction<gCallsBefore, kCall##name, #name, signature>::Call; \
  REX_FUNC_ENTRY(McnCall, name);
#define HANDED_WORD(name)
REX_FUNC_EACH(McnModule, QVR1_SCENE_MODULES, NOTED_MODULE, HANDED_WORD)
REX_FUNC_EACH(McnCall, QVR1_BATTLE_SCENE_CALLS, NOTED_CALL)
#undef NOTED_MODULE
#undef NOTED_CALL

namespace qvr1::testing {

ModuleCallsNoted::ModuleCallsNoted() {
  gModulesBefore = *gSceneModules;
  gCallsBefore = *gBattleSceneCalls;
#define NOTED_MODULE_SLOT(name, signature) rex::Operation<&McnModule##name>(kModule##name),
#define NOTED_CALL_SLOT(name, signature) rex::Operation<&McnCall##name>(kCall##name),
  rex::WriteOperationSlots(gSceneModules->slots, {QVR1_SCENE_MODULES(NOTED_MODULE_SLOT, HANDED_WORD)});
  rex::WriteOperationSlots(gBattleSceneCalls->slots, {QVR1_BATTLE_SCENE_CALLS(NOTED_CALL_SLOT)});
#undef NOTED_MODULE_SLOT
#undef NOTED_CALL_SLOT
#undef HANDED_WORD
}

ModuleCallsNoted::~ModuleCallsNoted() {
  *gSceneModules = gModulesBefore;
  *gBattleSceneCalls = gCallsBefore;
}

}  // namespace qvr1::testing
