#include "game/scene/flow.h"

#include "game/core/tasks/task_manager.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/cpu/guest_stack.h"

REX_GLOBAL(ViewParams, gFlowViewParams);
REX_GLOBAL(rex::be<uint32_t>, gFlowPlatformCalled);

namespace {
constexpr uint32_t kFlowTaskPriority = 0x100;
constexpr char kFlowTaskName[] = "Flow";
}  // namespace

// Creates the flow task only.
void FlowInit(int32_t /*argc*/, uint32_t /*argv*/) {
  rex::GuestStackAllocation name(sizeof(kFlowTaskName));
  std::copy(std::begin(kFlowTaskName), std::end(kFlowTaskName), rex::GuestPtr<char>(name.address()));
  if (TaskCreate(rex::GuestAddressOfFunction<FlowTaskUpdate>(), 0, kFlowTaskPriority, 0, 0, name.address()) == 0) {
    rex::log::Cpu().error("FlowInit: the flow task could not be created");
  }
}

// Sets the flow word only: no platform component operation is called.
void MainPlatformCall() { *gFlowPlatformCalled = 1; }

// Does nothing each frame.
void FlowTaskUpdate(uint32_t /*task*/) {}

REX_FUNC(FlowInit);
REX_FUNC(MainPlatformCall);
REX_FUNC(FlowTaskUpdate);
