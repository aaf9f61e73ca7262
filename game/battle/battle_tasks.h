// Every task of the battle: its priority, group and class bits, and the masks
// each kill of the battle uses. All battle tasks lie in 0x1000-0xEFFF, the
// range a hard scene switch ends. Every caller of TaskCreate tests for 0.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"

struct BattleTaskKind {
  uint32_t priority;
  uint32_t group_bits;
  uint32_t class_bits;
};

// The battle control: the start chain and the four frame tasks.
inline constexpr uint32_t kBattleControlGroup = 4;
inline constexpr uint32_t kBattleControlClass = 0x10000;
inline constexpr BattleTaskKind kBattleStartTask{0x3000, kBattleControlGroup, 0x10002};
inline constexpr BattleTaskKind kBattleRoundTask{0x3100, kBattleControlGroup, 0x10002};
inline constexpr BattleTaskKind kBattleViewTask{0x2000, kBattleControlGroup, 0x10004};
inline constexpr BattleTaskKind kBattleDrawFlushTask{0x2F00, kBattleControlGroup, 0x10004};
inline constexpr BattleTaskKind kBattleFlashTask{0x3F80, kBattleControlGroup, 0x10004};

// The fighter core's four tasks (ended by the teardown's class bit 0x20000).
inline constexpr BattleTaskKind kFighterViewPassTask{0x2105, 4, 0x20002};
inline constexpr BattleTaskKind kFighterDrawTask{0x2400, 4, 0x20004};
inline constexpr BattleTaskKind kFighterUpdateTask{0x3400, 4, 0x20002};
inline constexpr BattleTaskKind kFighterPoseTask{0x3600, 4, 0x20002};
// The fighters' per-object tasks.
inline constexpr uint32_t kFighterObjectPriority = 0x3700;
inline constexpr BattleTaskKind kFighterPointTask{kFighterObjectPriority, 4, 0x80002};
inline constexpr BattleTaskKind kFighterFormChangeTask{kFighterObjectPriority, 4, 0x100002};
inline constexpr BattleTaskKind kFighterActionSoundTask{kFighterObjectPriority, 4, 0x200002};
inline constexpr BattleTaskKind kFighterVibrationTask{kFighterObjectPriority, 4, 0x400002};

// The effect manager's tasks (0x3000 to 0x3004).
inline constexpr BattleTaskKind kFxManagerTask{0x3000, 0x40, 0x800002};
// The sequence slot tasks move the slots before the manager's frame task runs the nodes.
inline constexpr BattleTaskKind kFxSequenceSlotTask{0x3003, 0x40, 0x800002};
inline constexpr BattleTaskKind kFxManagerFrameTask{0x3004, 0x40, 0x800002};
// The homing shots (not ended by the effect manager's end).
inline constexpr BattleTaskKind kFxHomingShotTask{0x3700, 0x10, 0x60002};
// The small battle effects: the grow-and-fade tasks and the camera shakes.
inline constexpr BattleTaskKind kFxGrowFadeTask{0x3750, 4, 0x40004};
inline constexpr BattleTaskKind kBattleFxShakeTask{0x4001, 4, 0x40002};
// The battle camera's selection task.
inline constexpr BattleTaskKind kBattleFxCameraTask{0x4000, 4, 2};

// The camera effects: the view-direction task, the idle placeholder, the fighter marker, the
// per-player camera tasks, the node draw task and the fighter glow.
inline constexpr uint32_t kCameraTaskGroup = 0x20;
inline constexpr BattleTaskKind kCameraViewDirTask{0x3800, kCameraTaskGroup, 0x40002};
inline constexpr BattleTaskKind kCameraIdleTask{0x380D, kCameraTaskGroup, 0x40002};
inline constexpr BattleTaskKind kCameraMarkerTask{0x380B, kCameraTaskGroup, 0x40004};
inline constexpr BattleTaskKind kCameraPlayerTask{0x3809, kCameraTaskGroup, 0x40004};
inline constexpr BattleTaskKind kCameraNodeDrawTask{0x380A, kCameraTaskGroup, 0x40004};
inline constexpr BattleTaskKind kCameraGlowTask{0x380C, kCameraTaskGroup, 0x40004};

// The fighter auras: the aura drivers before the layer and particle tasks.
inline constexpr uint32_t kAuraTaskGroup = 8;
inline constexpr BattleTaskKind kFighterAuraTask{0x3010, kAuraTaskGroup, 2};
inline constexpr BattleTaskKind kAuraEffectTask{0x3020, kAuraTaskGroup, 4};
// The trails: each fighter's pool task before the trail tasks it starts.
inline constexpr BattleTaskKind kTrailPoolTask{0x3090, kAuraTaskGroup, 2};
inline constexpr BattleTaskKind kTrailTask{0x30A0, kAuraTaskGroup, 4};

// The attached parts: the control task (whose exit ends the part tasks), then
// the part tasks after every fighter task of the frame.
inline constexpr uint32_t kAttachPartTaskGroup = 0x10;
inline constexpr BattleTaskKind kAttachPartControlTask{0x3600, kAttachPartTaskGroup, 2};
inline constexpr BattleTaskKind kAttachPartTask{0x3650, kAttachPartTaskGroup, 2};

// The HUD's tasks, from its begin task at 0x4500.
inline constexpr BattleTaskKind kHudTask{0x4500, 0x20, 0x20008};
inline constexpr uint32_t kHudGroup = 0x20;
inline constexpr uint32_t kHudDrawClass = 0x20008;
inline constexpr uint32_t kHudValueClass = 0x20002;
inline constexpr BattleTaskKind kHudBeginTask{0x4500, kHudGroup, kHudDrawClass};
inline constexpr BattleTaskKind kBackdropTask{0x4510, kHudGroup, kHudDrawClass};
inline constexpr BattleTaskKind kHudDrawTask{0x4520, kHudGroup, kHudDrawClass};
inline constexpr BattleTaskKind kHudOptionsTask{0x4560, kHudGroup, kHudDrawClass};
inline constexpr BattleTaskKind kHudShapeTask{0x45a0, kHudGroup, kHudDrawClass};
inline constexpr BattleTaskKind kHudEndTask{0x45d0, kHudGroup, kHudDrawClass};
inline constexpr BattleTaskKind kHudWatchTask{0x4610, kHudGroup, kHudValueClass};
inline constexpr BattleTaskKind kHudStatsTask{0x4630, kHudGroup, kHudValueClass};
// The banners: those that draw, then those that only change values.
inline constexpr BattleTaskKind kBannerPickTask{0x4540, kHudGroup, kHudDrawClass};
inline constexpr BattleTaskKind kBannerSkillTask{0x4550, kHudGroup, kHudDrawClass};
inline constexpr BattleTaskKind kBannerSlideTask{0x4570, kHudGroup, kHudDrawClass};
inline constexpr BattleTaskKind kBannerSwapTask{0x4580, kHudGroup, kHudDrawClass};
inline constexpr BattleTaskKind kBannerValueTask{0x4600, kHudGroup, kHudValueClass};
// The battle menu: backdrop, drawing and pad watch (older first), control.
inline constexpr BattleTaskKind kBattleMenuDimTask{0x45B0, kHudGroup, kHudDrawClass};
inline constexpr BattleTaskKind kBattleMenuDrawTask{0x45C0, kHudGroup, kHudDrawClass};
inline constexpr BattleTaskKind kBattleMenuPadTask{0x45C0, kHudGroup, kHudDrawClass};
inline constexpr BattleTaskKind kBattleMenuControlTask{0x4620, kHudGroup, kHudValueClass};

// A kill: TaskKillGroup(group_mask, class_mask, mode).
struct BattleTaskKill {
  uint32_t group_mask;
  uint32_t class_mask;
  uint32_t mode;
};

// The teardown's end of the battle tasks: the form-change, action-sound and
// fighter core tasks, the hit vibration task, and at last the control tasks.
inline constexpr BattleTaskKill kTeardownFormKill{4, kFighterFormChangeTask.class_bits, kKillAllClassBits};
inline constexpr BattleTaskKill kTeardownActionSoundKill{4, kFighterActionSoundTask.class_bits, kKillAllClassBits};
inline constexpr BattleTaskKill kTeardownFighterKill{4, 0x20000, kKillAnyClassBit};
inline constexpr BattleTaskKill kTeardownVibrationKill{4, kFighterVibrationTask.class_bits, kKillAllClassBits};
inline constexpr BattleTaskKill kTeardownControlKill{kBattleControlGroup, kBattleControlClass, kKillAnyClassBit};
// The fighters' reset ends their point tasks.
inline constexpr BattleTaskKill kFighterPointKill{4, kFighterPointTask.class_bits, kKillAllClassBits};
// The fighter actions end every small battle effect task.
inline constexpr BattleTaskKill kSmallEffectKill{4, 0x40000, kKillAnyClassBit};
// The battle camera's end: the shakes only.
inline constexpr BattleTaskKill kBattleFxShakeKill{4, kBattleFxShakeTask.class_bits, kKillAllClassBits};
// The effect manager's end.
inline constexpr BattleTaskKill kFxManagerKill{0x40, 0x800000, kKillAnyClassBit};
// The camera effects' stop.
inline constexpr BattleTaskKill kCameraStopKill{kCameraTaskGroup, 0x40000, kKillAnyClassBit};
// The HUD's end: every HUD, banner and battle-menu task.
inline constexpr BattleTaskKill kHudKill{0x20, 0x20000, kKillAnyClassBit};

inline void BattleTaskKillRun(const BattleTaskKill& kill) {
  TaskKillGroup(kill.group_mask, kill.class_mask, kill.mode);
}

// Creates a task of `kind` without an exit function; 0 (logged by the task
// manager) when no record is free, which every caller tests.
inline uint32_t BattleTaskCreate(uint32_t update, const BattleTaskKind& kind, std::string_view name) {
  return TaskCreateNamed(update, 0, kind.priority, kind.group_bits, kind.class_bits, name);
}
