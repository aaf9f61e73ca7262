// Every task of the battle: its priority, group and class bits, and the masks
// each kill of the battle uses. All battle tasks lie in 0x1000-0xEFFF, the
// range a hard scene switch ends. Every caller of TaskCreate tests for 0.
#pragma once

#include <cstdint>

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

// The fighters' per-object tasks.
inline constexpr uint32_t kFighterObjectPriority = 0x3700;
inline constexpr BattleTaskKind kFighterVibrationTask{kFighterObjectPriority, 4, 0x400002};

// The battle camera's shakes.
inline constexpr BattleTaskKind kBattleFxShakeTask{0x4001, 4, 0x40002};

// A kill: TaskKillGroup(group_mask, class_mask, mode).
struct BattleTaskKill {
  uint32_t group_mask;
  uint32_t class_mask;
  uint32_t mode;
};
inline constexpr uint32_t kKillAnyClassBit = 0;
inline constexpr uint32_t kKillAllClassBits = 1;

// The teardown ends the control tasks and the hit vibration task.
inline constexpr BattleTaskKill kTeardownControlKill{kBattleControlGroup, kBattleControlClass, kKillAnyClassBit};
inline constexpr BattleTaskKill kTeardownVibrationKill{4, kFighterVibrationTask.class_bits, kKillAllClassBits};
// The fighter actions end every small battle effect task.
inline constexpr BattleTaskKill kSmallEffectKill{4, 0x40000, kKillAnyClassBit};
// The battle camera's mode 2 ends every shake.
inline constexpr BattleTaskKill kShakeKill{4, kBattleFxShakeTask.class_bits, kKillAllClassBits};
