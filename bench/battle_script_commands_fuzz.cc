// libFuzzer target for the words a battle script hands the battle's commands
// of extension set 1: the input is a list of 17-byte records (a byte choosing
// the command, then four big-endian words put on the thread's stack, word 0
// on top, and repeated below them up to the 25 words the longest command
// reads, word k being word k mod 4). Each command is reached through the interpreter's extension
// tables, over a fighting battle whose camera effects run, on one interpreter
// thread; after each command the task list runs one frame. The camera switch
// must be idle again after every command and the camera node lists must stay
// linked and counted, within the node pool. The HUD's status commands must
// leave at most one pending show, held in its word, and the backdrop in one
// of its modes; the backdrop's task draws and the fuzzer has no renderer, so
// it is stopped before the frame runs. The round clock's commands reset and
// read the battle clock and throw a named player's fighter (which has no
// files here) into its scripted reaction. The fighter script commands read
// up to eight words (words 4-7 repeat words 0-3) and work on the same
// fighters, the small battle effect, the sounds and the stream channels; the
// waits install the clock's hooks; a side swap's banner, which draws, is ended
// before the frame runs. The effect commands work on the 32
// effect records, the effect nodes, the sequences and the shots from the same
// words; the interpreter task's hooks must stay theirs or none. The
// sub-effect commands place models and throw bursts from the same words, the
// large burst among them (whose sound requests are taken over: the harness has
// no sound driver), and their nodes run in the frame. Host memory
// outside guest memory is never touched (AddressSanitizer).
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>

#include "bench/guest_fuzz.h"
#include "bench/script_command_fuzz.h"
#include "game/battle/battle_by_value.h"
#include "game/battle/camera/camera_core.h"
#include "game/battle/camera/camera_life.h"
#include "game/battle/camera/camera_node.h"
#include "game/battle/effect/fx_homing.h"
#include "game/battle/effect_script/fx_object_hooks.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/battle/events/backdrop_tasks.h"
#include "game/battle/events/status_banners.h"
#include "game/battle/fighter/round/round_clock_commands.h"
#include "game/battle/fighter_core/battle_slot_list.h"
#include "game/battle/script_commands/battle_script_commands.h"
#include "game/battle/script_commands/constants.h"
#include "game/battle/script_commands/status_commands.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_interface.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/node_pool.h"
#include "game/core/camera/camera_record.h"
#include "game/core/constants.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/script/engine/dispatch.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_memory.h"
#include "tests/support/doubles/sound_calls_noted.h"

namespace {

constexpr size_t kRecordBytes = 17;
constexpr size_t kMaxRecords = 64;
constexpr int kWords = 4;
// The commands that read more words than a record holds find its four words repeated.
constexpr int kStackWords = 25;

// Every command of the battle's group, by number.
constexpr uint32_t kBattleCommands[] = {
    kScriptCmdCameraModeAtFighter, kScriptCmdFighterMarker, kScriptCmdBackdropFill, kScriptCmdBackdropDrain,
    kScriptCmdBackdropState, kScriptCmdSetBackdropColour, kScriptCmdGiveSkill, kScriptCmdHudShow, kScriptCmdResetClock,
    kScriptCmdReadClock, kScriptCmdFighterReact,
    // The effect commands.
    kScriptCmdFxObjReset, kScriptCmdFxObjRelease, kScriptCmdFxObjSetModelFile, kScriptCmdFxObjSetTexture,
    kScriptCmdFxObjLoadInstMotion, kScriptCmdFxObjLoadBindMotion, kScriptCmdFxObjSetTextureParams,
    kScriptCmdFxObjSetScrollSpeed, kScriptCmdFxObjSelectInstMotion, kScriptCmdFxObjSelectBindMotion,
    kScriptCmdFxObjSetInstSpeed, kScriptCmdFxObjSetBindSpeed, kScriptCmdFxObjSetInstTime, kScriptCmdFxObjSetBindTime,
    kScriptCmdFxObjSetPosition, kScriptCmdFxObjSetPositionToRefPoint, kScriptCmdFxObjTranslate, kScriptCmdFxObjRotate,
    kScriptCmdFxObjScaleAxes, kScriptCmdFxObjFaceCamera, kScriptCmdFxObjSetColor, kScriptCmdFxObjSetAlpha,
    kScriptCmdFxObjSetAlphaSpeed, kScriptCmdFxObjSetScale, kScriptCmdFxObjSetScaleSpeed, kScriptCmdFxObjSetTint,
    kScriptCmdFxObjSetTimeScaled, kScriptCmdFxKillAll, kScriptCmdFxObjPlayInstWait, kScriptCmdFxObjPlayBindWait,
    kScriptCmdFxObjDrawBind, kScriptCmdFxObjDrawInst, kScriptCmdFxAimedSequence, kScriptCmdFxShotStart,
    kScriptCmdFxShotHomeAll, kScriptCmdFxShotKillAll, kScriptCmdFxSpawnEGround, kScriptCmdFxSpawnEPoint,
    kScriptCmdFxSpawnFPoint, kScriptCmdFxSpawnFPointFade, kScriptCmdFxSpawnB, kScriptCmdFxSpawnBFlags,
    kScriptCmdFxSpawnD, kScriptCmdFxSpawnA, kScriptCmdFxSpawnC, kScriptCmdFxTimelineBig,
    // The fighter script commands.
    kScriptCmdFighterResetState, kScriptCmdFighterPushBack, kScriptCmdFighterSetMoveParams,
    kScriptCmdFighterSetVector36752, kScriptCmdFighterStartFormChange, kScriptCmdFighterSetFloat36772,
    kScriptCmdFighterResetSkillValue, kScriptCmdFighterSetRootMotionMask, kScriptCmdFighterStartSequence,
    kScriptCmdFighterSetAirborne, kScriptCmdFighterGetFloorClearance, kScriptCmdFighterGetSkillValue,
    kScriptCmdFighterGetEnergy, kScriptCmdFighterSetFlag42553, kScriptCmdFighterGetPointX, kScriptCmdFighterGetPointY,
    kScriptCmdFighterGetPointZ, kScriptCmdFighterGetAction, kScriptCmdFighterGetCharacter, kScriptCmdFighterGetAirborne,
    kScriptCmdFighterSetForm, kScriptCmdFighterCountSkill, kScriptCmdFighterApplyEventCounter,
    kScriptCmdFighterAddEnergy, kScriptCmdBattleGetTimeStep, kScriptCmdBattleFxPreset, kScriptCmdBattleSetFxVector,
    kScriptCmdBattleFxConfigure, kScriptCmdBattleFxCreate, kScriptCmdBattleFxEnd, kScriptCmdFighterPlayVoice,
    kScriptCmdBattlePlaySound, kScriptCmdFighterPlaySound, kScriptCmdFighterStopVoice, kScriptCmdStreamPlay,
    kScriptCmdStreamResume, kScriptCmdStreamStop, kScriptCmdStreamSetVolume, kScriptCmdFighterStartPointTask,
    kScriptCmdFighterSetRoundMarks, kScriptCmdFighterSetByte42569, kScriptCmdBattleResetFighters,
    kScriptCmdBattleSwapSides, kScriptCmdBattleGetPointX, kScriptCmdBattleGetPointY, kScriptCmdBattleGetPointZ,
    kScriptCmdFighterExtraSetMode, kScriptCmdFighterExtraStop, kScriptCmdBattleSyncParts, kScriptCmdFighterVibrateSlow,
    kScriptCmdFighterVibrateFast, kScriptCmdFighterClearPad, kScriptCmdWaitFor, kScriptCmdWaitUntil,
    kScriptCmdFighterPlace, kScriptCmdFighterTurn, kScriptCmdFighterScriptedMove, kScriptCmdFighterStartDash,
    kScriptCmdFighterAttachToOpponent};

// The streams and the pads are not part of this harness: the commands' stream
// and pad services are taken over (a stream play answers "no channel"); every
// other step runs. The sound cues the bursts and the fighter commands play and
// cut reach a sound driver that was never started, whose slots are not ready.
class DeviceStepSink : public StepWatcher {
 public:
  std::optional<StepValue> Hear(const StepCall& step) override {
    if (step.name == "StreamPlay") return StepValue{int32_t{-1}};
    for (const std::string_view name : {"StreamPause", "StreamStop", "StreamSetVolume", "PadSetVibrationSlow",
                                        "PadSetVibrationFast", "PadClearInput"}) {
      if (step.name == name) return std::monostate{};
    }
    return std::nullopt;
  }
};

struct Harness {
  Harness() : watch(sink), sound_calls(sink) {
    rex::Store<float>(qvr1::core::kImageZeroAddress, 0.0f);
    rex::Store<float>(qvr1::core::kImageOneAddress, 1.0f);
    for (int i = 0; i < 16; ++i) gMatrixIdentity->m[i] = i % 5 == 0 ? 1.0f : 0.0f;
    *gVecOrigin = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    MatrixStackInit();
    MatrixIdentity(0);
    TaskSystemInit(64, 64);
    ScriptContextsInit();
    const int32_t slot = ScriptContextAlloc(-1);
    context = ScriptContextAddress(slot);
    ScriptContextAt(context).extension_set = kBattleScriptCommandSet;
    BattleScriptCommandsFill();
    camera = rex::memory::GuestMemory::Instance().Allocate(rex::memory::Arena::kHeap, sizeof(CameraRecord), 16);
    *gSystemWork = rex::memory::GuestMemory::Instance().Allocate(rex::memory::Arena::kHeap, sizeof(SystemWork), 16);
    std::memset(rex::GuestPtr<uint8_t>(*gSystemWork), 0, sizeof(SystemWork));
  }
  // A fighting battle of two fighters at their points, looked at from (0, 0, 10).
  void BattleStarts() const {
    *gBattleWork = gBattleWorkBlock.address();
    std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
    BattleWork& work = *gBattleWorkBlock;
    auto& c = *rex::GuestPtr<CameraRecord>(camera);
    std::memset(rex::GuestPtr<uint8_t>(camera), 0, sizeof(CameraRecord));
    c.eye = Vec4{0.0f, 0.0f, 10.0f, 1.0f};
    work.shown_camera = camera;
    work.time_step = 1.0f;
    for (int32_t p = 0; p < 2; ++p) {
      FighterWork& f = work.fighters[p];
      f.opponent = rex::GuestAddressOf(&work.fighters[1 - p]);
      for (int32_t k = 0; k < kFighterRefPointCount; ++k) {
        f.ref_points[k] = Vec4{static_cast<float>(p), static_cast<float>(k), static_cast<float>(p + k), 1.0f};
      }
    }
    work.sequence_fighter = rex::GuestAddressOf(&work.fighters[0]);
    work.sequence_opponent = rex::GuestAddressOf(&work.fighters[1]);
    CameraStartTasks();
    FxListsReset();
    FxHomingShotTableClear();
    BattleSlotListReset();
  }
  rex::GuestThreadScope thread;
  uint32_t context = 0;
  uint32_t camera = 0;
  DeviceStepSink sink;
  StepWatchScope watch;
  qvr1::testing::SoundCallsNoted sound_calls;
};

// Every list linked both ways and counted, and no more nodes than the pool has.
bool CameraListsHold() {
  int32_t total = 0;
  for (int32_t kind = 0; kind < kCameraNodeKinds; ++kind) {
    const CameraNodeList& list = CameraNodeListOf(kind);
    uint32_t prev = 0;
    int32_t count = 0;
    for (uint32_t node = list.first; node != 0u; node = CameraNodeAt(node).next) {
      if (CameraNodeAt(node).prev != prev || CameraNodeAt(node).kind != kind || ++count > kNodePoolBlocks) return false;
      prev = node;
    }
    if (list.last != prev || list.count != count) return false;
    total += count;
  }
  return total <= kNodePoolBlocks;
}

// The interpreter task's hooks are the effect commands' own or none.
bool HooksHold(uint32_t work) {
  const ScriptTaskWork& w = ScriptWorkAt(work);
  const uint32_t wait = w.pre_hook_b;
  const uint32_t draw = w.post_hook;
  return (wait == 0u || wait == rex::GuestAddressOfFunction<&FxCmdHookWaitInst>() ||
          wait == rex::GuestAddressOfFunction<&BattleScriptWaitElapsed>() ||
          wait == rex::GuestAddressOfFunction<&BattleScriptWaitClock>() ||
          wait == rex::GuestAddressOfFunction<&FxCmdHookWaitBind>()) &&
         (draw == 0u || draw == rex::GuestAddressOfFunction<&FxCmdHookDrawBind>() ||
          draw == rex::GuestAddressOfFunction<&FxCmdHookDrawInst>());
}

// At most one show task, the one the status word holds, and the backdrop in a mode it has.
bool StatusHolds() {
  const uint32_t show = rex::GuestAddressOfFunction<&StatusHudShowTask>();
  const uint32_t held = gBattleInterfaceBlock->status_command_task;
  int32_t shows = 0;
  for (uint32_t task = gTaskList->head.next; task != gTaskList.address() + offsetof(TaskList, tail);
       task = rex::GuestPtr<TaskRecord>(task)->next) {
    if (rex::GuestPtr<TaskRecord>(task)->update == show && (++shows > 1 || task != held)) return false;
  }
  const uint32_t mode = static_cast<uint32_t>(int32_t{BattleIf().banner_mode});
  return (shows == 1 || held == 0u) && mode <= kBackdropDrain;
}

// The side swap's banner task draws and the fuzzer has no renderer: a swap
// command's banner is ended before the frame runs.
void KillSideSwapBanners() {
  const uint32_t banner = rex::GuestAddressOfFunction<&SideSwapTask>();
  for (uint32_t task = gTaskList->head.next; task != gTaskList.address() + offsetof(TaskList, tail);
       task = rex::GuestPtr<TaskRecord>(task)->next) {
    if (rex::GuestPtr<TaskRecord>(task)->update == banner) TaskKill(task);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return StartGuestFuzzing<Harness>(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
  if (size > kRecordBytes * kMaxRecords) return 0;
  Harness& harness = *GuestFuzzHarness<Harness>();
  harness.BattleStarts();
  const auto [task, work, thread] = SpawnFuzzScriptThread(harness.context);
  // The thread only carries the commands' stack: its interpreter task is
  // parked, or the frames would run its empty script, end the task and hand
  // its record (work and thread with it) to a task a later command starts.
  rex::GuestPtr<TaskRecord>(task)->update = kTaskIdle;
  ScriptThread& record = ScriptThreadAt(thread);
  for (size_t at = 0; at + kRecordBytes <= size; at += kRecordBytes) {
    const uint8_t* bytes = input + at;
    for (int k = kStackWords - 1; k >= 0; --k) ScriptPushWord(record, FuzzWordAt(bytes + 1 + 4 * (k % kWords)));
    const uint32_t number = kBattleCommands[bytes[0] % std::size(kBattleCommands)];
    ScriptCallCommand(work, thread, number << 8 | 7);
    for (int k = 0; k < kStackWords; ++k) ScriptPopWord(record);
    if (*gCameraModeRequest != kCameraSwitchIdle || !CameraListsHold() || !StatusHolds() || !HooksHold(work)) {
      __builtin_trap();
    }
    BattleRaiseEvent(kEventTimedBackdrop, ByValueWords(kBackdropStop), 0);
    KillSideSwapBanners();
    TaskRunAll();
  }
  if (const uint32_t show = gBattleInterfaceBlock->status_command_task; show != 0u) TaskKill(show);
  gBattleInterfaceBlock->status_command_task = 0u;
  BattleIf().banner_mode = 0;
  TaskKill(task);
  CameraStop();
  // The sequences' and shots' tasks end with the battle's effects.
  FxHomingShotKillAll();
  FxTerm();
  TaskRunAll();
  *gBattleWork = 0u;
  return 0;
}
