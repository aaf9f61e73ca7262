#include "tests/support/start/event_scene_files.h"

#include "game/script/engine/constants.h"
#include "game/script/scenes/scene_tables.h"
#include "tests/support/files/script_assembler.h"

namespace qvr1::testing {
namespace {

// Extension set 0's table of groups and its group 0, in free words beside the set table.
constexpr uint32_t kEventSetGroups = 0x82309DC8;
constexpr uint32_t kEventGroup0 = 0x82309E00;
constexpr int16_t kFlowSignalCommand = 0;      // stop all audio next frame; signals the flow
constexpr int16_t kFlowCoverCommand = 1;       // the flow's cover transition of word 0's type
constexpr int16_t kSceneDoneWaitCommand = 2;   // waits until the flow has ended the scene's load slot
constexpr int16_t kSceneQueuePushCommand = 3;  // queues word 1's scene with word 0's argument
constexpr int16_t kCounterApplyCommand = 4;    // word 1's operation on the counter with word 0's value
constexpr int16_t kUnlockSetCommand = 5;       // unlocks word 0's fighter
constexpr uint32_t kStopAllAudioNextEntry = 0x82154688;
constexpr uint32_t kFlowTransitionCoverEntry = 0x82150A38;
constexpr uint32_t kSceneDoneWaitEntry = 0x821546C8;
constexpr uint32_t kSceneQueuePushEntry = 0x82150918;
constexpr uint32_t kCounterApplyEntry = 0x82150CB0;
constexpr uint32_t kUnlockSetEntry = 0x82150DB0;
constexpr int16_t kCounterAdd = 1;
constexpr int8_t kCurrentTransitionType = -1;

}  // namespace

std::vector<uint8_t> EventSceneBankFile(std::span<const QueuedScene> queued, std::optional<EventAward> award) {
  ScriptAssembler code;
  code.Op("ScriptOpCommand", {I16(kSceneDoneWaitCommand)});
  code.Op("ScriptOpCommand", {I16(kFlowSignalCommand)});
  if (award) {
    code.Op("ScriptOpPush", {I16(kCounterAdd)}).Op("ScriptOpPush", {I16(award->points)});
    code.Op("ScriptOpCommand", {I16(kCounterApplyCommand)});
    code.Op("ScriptOpPush", {I16(award->fighter)}).Op("ScriptOpCommand", {I16(kUnlockSetCommand)});
  }
  for (const QueuedScene& next : queued) {
    code.Op("ScriptOpPush", {I16(next.scene)}).Op("ScriptOpPush", {I16(next.argument)});
    code.Op("ScriptOpCommand", {I16(kSceneQueuePushCommand)});
  }
  code.Op("ScriptOpWait", {I16(kDemoEventFrames)});
  code.Op("ScriptOpPush", {I8(kCurrentTransitionType)}).Op("ScriptOpCommand", {I16(kFlowCoverCommand)});
  const auto idle = static_cast<int8_t>(code.Here());
  code.Op("ScriptOpWait", {I16(30000)}).Op("ScriptOpJump", {I8(idle)});
  return ScriptBankBytes(code, {0});
}

std::vector<uint8_t> DemoEventBankFile() { return EventSceneBankFile({}); }

std::vector<ImageWord> DemoEventImageWords() {
  return {{kScriptExtTablesAddress, kEventSetGroups},
          {kEventSetGroups, kEventGroup0},
          {kEventGroup0 + 4 * kFlowSignalCommand, kStopAllAudioNextEntry},
          {kEventGroup0 + 4 * kFlowCoverCommand, kFlowTransitionCoverEntry},
          {kEventGroup0 + 4 * kSceneDoneWaitCommand, kSceneDoneWaitEntry},
          {kEventGroup0 + 4 * kSceneQueuePushCommand, kSceneQueuePushEntry},
          {kEventGroup0 + 4 * kCounterApplyCommand, kCounterApplyEntry},
          {kEventGroup0 + 4 * kUnlockSetCommand, kUnlockSetEntry},
          {kEventSceneMode0FilesAddress, static_cast<uint32_t>(kDemoEventBankFile)}};
}

void PutDemoEventFiles(std::vector<std::vector<uint8_t>>& entries) {
  if (entries.size() <= kDemoEventBankFile) entries.resize(kDemoEventBankFile + 1);
  entries[kDemoEventBankFile] = DemoEventBankFile();
}

}  // namespace qvr1::testing
