#include "tests/game/scene/flow_control/chain_fixture.h"

#include <algorithm>
#include <variant>

#include "game/core/tasks/task_create_named.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow_control/flow_states.h"
#include "rex/cpu/function_table.h"
#include "rex/cpu/guest_call.h"

namespace qvr1::testing {

void ChainTest::SetUp() {
  SceneTest::SetUp();
  noted_.emplace();
  *gFlowTask = TaskCreateNamed(rex::GuestAddressOfFunction<&FlowStateIdle>(), 0, 0, 0, 1, "flow");
  *gSceneRequest = kNoScene;
  *gScenePending = kNoScene;
  recorder_.otherwise = kSkip;
}

void ChainTest::Enter(std::string_view state) {
  const uint32_t address = rex::FunctionTable::Instance().AddressOfName(state);
  ASSERT_NE(address, 0u) << "no state " << state;
  (*gFlowTask)->update = address;
}

std::string ChainTest::State() {
  const char* name = rex::FunctionTable::Instance().NameOf((*gFlowTask)->update);
  return name != nullptr ? name : "";
}

void ChainTest::Frame() { rex::GuestCall((*gFlowTask)->update, gFlowTask->address()); }

Steps ChainTest::Heard() {
  Steps described;
  for (const HeardStep& step : recorder_.heard) {
    const bool signed_only = std::ranges::all_of(
        step.arguments, [](const StepValue& value) { return std::holds_alternative<int32_t>(value); });
    std::string text = step.name;
    if (signed_only && !step.arguments.empty()) {
      text += "(";
      for (size_t i = 0; i < step.arguments.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(std::get<int32_t>(step.arguments[i]));
      }
      text += ")";
    }
    described.push_back(text);
  }
  recorder_.heard.clear();
  return described;
}

}  // namespace qvr1::testing
