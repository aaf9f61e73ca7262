// What every routine of the computer opponent looks at: the fighter, its
// opponent, both records, the fighter's level and character entries and the
// fighters' distance; and the small rules they share (rolls, 8.8 factors,
// distance bands, the attack record of a command node).
#pragma once

#include <cstdint>
#include <optional>

#include "game/battle/com/com_ai_records.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "rex/base/byte_order.h"

// The computer-opponent block of a command node (the attack record of a
// fighter in state 13, or a candidate of the command choice).
struct ComAiNode {
  uint8_t unused_0[4];
  rex::be<int16_t> window_start;  // +4
  rex::be<int16_t> window_end;    // +6 also a pick's delay span
  uint8_t unused_8[6];
  rex::be<uint16_t> child_count;  // +14
  uint8_t unused_16[16];
  rex::be<uint32_t> flags;          // +32 kComAiNode*
  rex::be<uint16_t> base_weight;    // +36
  rex::be<uint16_t> row7_factor;    // +38
  rex::be<int16_t> near_limit;      // +40
  rex::be<int16_t> reach;           // +42
  uint8_t early_weight;             // +44
  uint8_t energy_need;              // +45
  rex::be<uint16_t> energy_factor;  // +46
  rex::be<uint16_t> row5_factor;    // +48
  rex::be<uint16_t> row24_factor;   // +50
  rex::be<uint16_t> facing_factor;  // +52
  rex::be<uint16_t> rival_factor;   // +54
  uint8_t side_share;               // +56 percent of the side-step candidate against it
  uint8_t step_share;               // +57 percent of the step candidate against it
  uint8_t down_hold;                // +58
  uint8_t unused_59[5];
};
REX_CHECK_OFFSET(ComAiNode, flags, 32);
REX_CHECK_OFFSET(ComAiNode, reach, 42);
REX_CHECK_OFFSET(ComAiNode, down_hold, 58);
REX_CHECK_SIZE(ComAiNode, 64);

inline constexpr uint32_t kComAiNodeClose = 0x1;
inline constexpr uint32_t kComAiNodeBanded = 0x2;
inline constexpr uint32_t kComAiNodeOutOfRange = 0x4;
inline constexpr uint32_t kComAiNodeGuarded = 0x4;
inline constexpr uint32_t kComAiNodeLow = 0x10;
inline constexpr uint32_t kComAiNodeScaled = 0x20;
inline constexpr uint32_t kComAiNodeKind2 = 0x40;
inline constexpr uint32_t kComAiNodeKeepRow7 = 0xA0;
inline constexpr uint32_t kComAiNodeLeading = 0x8000;
inline constexpr uint32_t kComAiNodeRow5 = 0x02000000;
inline constexpr uint32_t kComAiNodeGuardA = 0x04000000;
inline constexpr uint32_t kComAiNodeGuardB = 0x10000000;

struct ComAiView {
  BattleWork& work;
  FighterWork& f;
  FighterWork& o;
  ComAiRecord& r;
  ComAiRecord& q;
  const ComAiLevelEntry& l;
  const ComAiCharEntry& c;
  float d;
};

// The view of the fighter at `fighter`; nothing when there is no battle, the
// fighter's player slot is not 0 or 1 (logged), or its record has no data
// (the routines then answer as for a fighter that waits).
std::optional<ComAiView> ComAiViewOf(uint32_t fighter);

inline int32_t ComAiState(const FighterWork& f) { return static_cast<int8_t>(f.action_state); }
inline FighterWork& ComAiOpponentOf(const FighterWork& f) { return *rex::GuestPtr<FighterWork>(f.opponent); }
// RandomBits(32) modulo n (unsigned); n must not be 0.
uint32_t ComAiRoll(uint32_t n);
// p times an 8.8 factor, in 32 bits, shifted right by 8.
inline uint32_t ComAiApply(uint32_t p, uint32_t factor) { return (p * factor) >> 8; }
// The row of the level entry for an action state.
int32_t ComAiRowOf(int32_t state);
// Band 0, 1 or 2 of distance e by the character entry's bounds.
int32_t ComAiBandOf(const ComAiCharEntry& c, float e);
// The distance less the near distance for each fighter in action state 9, not below 0.
float ComAiEffectiveDistance(const ComAiView& v);
// The fighter's time in its state beyond its hit cool-down.
inline float ComAiStateLead(const FighterWork& f) { return float{f.state_time} - float{f.hit_camera_cooldown}; }
// The fighter's health is below the low share of its maximum.
bool ComAiLow(const FighterWork& f);
// The attack record of a fighter in state 13, else nullptr.
const ComAiNode* ComAiAttackOf(const FighterWork& x);
// The weight an attack record gives to ending a guard or committing early.
uint32_t ComAiEarlyWeight(const ComAiNode& attack);
// Whether the facing of fighter x lies within the facing window.
bool ComAiFacingAway(const FighterWork& x);
// The level entry's column factor at `row`.
inline uint32_t ComAiFactor(const ComAiLevelEntry& l, int32_t row, int32_t column) { return l.factor[row][column]; }
// Whether the opponent is in state 14 or faces away (o14).
bool ComAiOpponentDown(const ComAiView& v);

// The opponent's attack analysis: 1 once the attack's last active frame has
// passed; `reach_flag` 1 when a frame flagged 0x2 exists and the fighter is
// within the attack's reach.
int32_t ComAiAttackPhase(uint32_t x, uint32_t reach_flag);
