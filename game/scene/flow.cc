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

// For now creates the flow task only: the state chain and the start-up tasks come with the scene flow's issue.
void FlowInit(int32_t /*argc*/, uint32_t /*argv*/) {
  rex::GuestStackAllocation name(sizeof(kFlowTaskName));
  std::copy(std::begin(kFlowTaskName), std::end(kFlowTaskName), rex::GuestPtr<char>(name.address()));
  if (TaskCreate(rex::GuestAddressOfFunction<FlowTaskUpdate>(), 0, kFlowTaskPriority, 0, 0, name.address()) == 0) {
    rex::log::Cpu().error("FlowInit: the flow task could not be created");
  }
}

// For now sets the flow word only: the platform component's mode operation comes with the scene flow's issue.
void MainPlatformCall() { *gFlowPlatformCalled = 1; }

// For now does nothing each frame: the state chain comes with the scene flow's issue.
void FlowTaskUpdate(uint32_t /*task*/) {}

REX_FUNC(FlowInit);
REX_FUNC(MainPlatformCall);
REX_FUNC(FlowTaskUpdate);
