#include "game/battle/effect_script/fx_burst_commands.h"

#include <array>
#include <cstring>
#include <initializer_list>

#include "game/battle/battle_log.h"
#include "game/battle/effect/constants.h"
#include "game/battle/effect/fx_aim.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_files.h"
#include "game/battle/effect/fx_model_effect.h"
#include "game/battle/effect/fx_sprite_burst.h"
#include "game/battle/effect/fx_streak_pair.h"
#include "game/battle/effect_script/fx_script_commands.h"
#include "game/battle/effect_types/one_shot_bursts.h"
#include "game/core/constants.h"
#include "game/core/math/vec4.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kModelBytesE = 128;
constexpr uint32_t kModelBytesF = 144;
constexpr uint32_t kSpriteBytes = 112;
constexpr uint32_t kStreakBytes = 128;
constexpr uint32_t kModelBytesD = 144;
constexpr uint16_t kFadeFlag = 4;
constexpr int32_t kOpponentPoint = 1;

// A spawner's block in the command's frame, cleared to its size and filled from the script's words.
class ScriptBlock {
 public:
  ScriptBlock(uint32_t thread, uint32_t bytes) : thread_(thread) { std::memset(block_->data(), 0, bytes); }
  uint32_t address() const { return block_.address(); }
  int32_t Arg(uint32_t k) const { return CommandWord(thread_, k); }
  // The bits of word k.
  void Word(uint32_t at, uint32_t k) const { Bits(at, static_cast<uint32_t>(Arg(k))); }
  // Words k, k - 1, ... at rising offsets.
  void Down(uint32_t at, uint32_t k, uint32_t n) const {
    for (uint32_t i = 0; i < n; ++i) Word(at + 4 * i, k - i);
  }
  // Words k, k - 1 and k - 2, then `w`.
  void Vec(uint32_t at, uint32_t k, float w) const {
    Down(at, k, 3);
    Float(at + 12, w);
  }
  // Word k, a whole number of frames.
  void Life(uint32_t at, uint32_t k) const { Float(at, static_cast<float>(Arg(k))); }
  void Bits(uint32_t at, uint32_t bits) const { rex::Store<uint32_t>(address() + at, bits); }
  void Half(uint32_t at, uint32_t value) const { rex::Store<uint16_t>(address() + at, static_cast<uint16_t>(value)); }
  void Float(uint32_t at, float value) const { rex::Store<float>(address() + at, value); }

 private:
  uint32_t thread_;
  rex::GuestLocal<std::array<uint8_t, kModelBytesF>> block_;
};

// The count word of a burst; a negative one makes no node (logged).
bool CountKnown(int32_t count, const char* command) {
  if (count >= 0) return true;
  BattleLog().error("effects: {} was asked for {} sub-effects; nothing is spawned", command, count);
  return false;
}

float Spread() { return qvr1::fx::FxImageFloat(qvr1::fx::kStdSpread); }

// A resource of the common row and its parameter.
struct ScriptResource {
  int32_t index;
  uint32_t param;
};
// By kind word: from 1 for the streak pairs and spinning streaks, from 0 for the sprites (whose other kinds
// take the first).
constexpr std::array<ScriptResource, 6> kKindResources = {
    {{9, 0x11100}, {10, 0x11110}, {11, 0x11120}, {13, 0x11140}, {14, 0x11150}, {8, 0x11000}}};
constexpr uint32_t kSpriteKinds = 5;

void KindResource(const ScriptBlock& b, uint32_t at, const ScriptResource& r) {
  b.Bits(at, FxGetResource(r.index, kFxCommonRow));
  b.Bits(at + 4, r.param);
}
void KindFromOne(const ScriptBlock& b, uint32_t at) {
  const int32_t kind = b.Arg(0);
  if (kind >= 1 && kind <= static_cast<int32_t>(kKindResources.size())) KindResource(b, at, kKindResources[kind - 1]);
}

// The models of the FxSpawnE commands, after their position and direction: life word `life`, scale and its
// change from words 8-3, white with w 0, alpha and its change from words 2 and 1, the alternate blend when
// word 0 is 0.
void ModelE(const ScriptBlock& b, uint32_t life) {
  const float one = qvr1::core::ImageOne();
  b.Life(32, life);
  b.Vec(48, 8, one);
  b.Vec(64, 5, one);
  for (uint32_t i = 0; i < 3; ++i) b.Float(80 + 4 * i, one);
  b.Word(112, 2);
  b.Word(116, 1);
  b.Half(124, b.Arg(0) == 0 ? 1u : 0u);
}

// The unit vector from the fighter's position in the block toward `toward`'s reference point 1, or away.
void ModelDirection(const ScriptBlock& b, uint32_t toward, bool away) {
  const uint32_t direction = b.address() + 16;
  VecSubTo(direction, rex::GuestAddressOf(&FxFighterAt(toward).ref_points[kOpponentPoint]), b.address());
  VecNormalize(direction);
  if (away) VecNegate(direction);
}

// The FxSpawnF commands; the fading one has three more words, its end colour.
uint32_t ModelF(uint32_t thread, bool fade, const char* command) {
  const uint32_t more = fade ? 3 : 0;
  const int32_t slot = CommandWord(thread, 14 + more);
  const uint32_t fighter = FxScriptFighter(slot, command);
  const uint32_t other = fighter == 0u ? 0u : FxScriptFighter(1 - slot, command);
  if (other == 0u) return kScriptContinue;
  const ScriptBlock b(thread, kModelBytesF);
  const float one = qvr1::core::ImageOne();
  FighterGetRefPoint(b.address(), fighter, b.Arg(13 + more));
  ModelDirection(b, other, false);
  b.Life(32, 15 + more);
  b.Vec(48, 12 + more, one);
  b.Vec(64, 9 + more, one);
  b.Vec(80, 6 + more, one);
  if (fade) b.Vec(96, 6, one);
  b.Down(112, 3, 4);
  b.Half(138, fade ? kFadeFlag : 0u);
  FxSpawnF(b.address());
  return kScriptContinue;
}

// Where the sprite and spinning-streak commands keep their words: the position's x, the life, the first
// motion word, the first words of the two colours, the alpha, and how many words a colour has.
struct SpriteLayout {
  uint32_t position, life, motion, colour, colour_end, alpha, colour_words;
};
void SpriteWords(const ScriptBlock& b, const SpriteLayout& l) {
  b.Vec(0, l.position, qvr1::core::ImageOne());
  b.Life(16, l.life);
  b.Down(20, l.motion, 6);
  b.Down(48, l.colour, l.colour_words);
  b.Down(64, l.colour_end, l.colour_words);
  b.Down(80, l.alpha, 2);
}

// The streak-pair commands; the one with a flags word has every other word one further.
uint32_t StreakBurst(uint32_t thread, bool flags, const char* command) {
  const uint32_t more = flags ? 1 : 0;
  const ScriptBlock b(thread, kStreakBytes);
  const int32_t count = b.Arg(22 + more);
  if (!CountKnown(count, command)) return kScriptContinue;
  b.Vec(0, 21 + more, qvr1::core::ImageOne());
  b.Life(16, 23 + more);
  b.Down(20, 18 + more, 8);
  b.Down(64, 10 + more, 4);
  b.Down(80, 6 + more, 4);
  b.Down(96, 2 + more, 2);
  KindFromOne(b, 104);
  b.Bits(112, 1u);
  b.Half(116, flags ? static_cast<uint32_t>(b.Arg(1)) : 0u);
  FxSpawnB(count, b.address(), 0u, Spread());
  return kScriptContinue;
}

}  // namespace

uint32_t FxCmdSpawnEGround(uint32_t /*work*/, uint32_t thread) {
  const uint32_t fighter = FxScriptFighter(CommandWord(thread, 9), "model on the ground");
  if (fighter == 0u) return kScriptContinue;
  const ScriptBlock b(thread, kModelBytesE);
  const FighterWork& f = FxFighterAt(fighter);
  const float one = qvr1::core::ImageOne();
  const float zero = qvr1::core::ImageZero();
  *rex::GuestPtr<Vec4>(b.address()) = Vec4{f.ref_points[0].x, f.floor_height, f.ref_points[0].z, one};
  *rex::GuestPtr<Vec4>(b.address() + 16) = Vec4{zero, one, zero, one};
  ModelE(b, 10);
  FxSpawnE(b.address());
  return kScriptContinue;
}

uint32_t FxCmdSpawnEPoint(uint32_t /*work*/, uint32_t thread) {
  const uint32_t fighter = FxScriptFighter(CommandWord(thread, 10), "model at a point");
  if (fighter == 0u) return kScriptContinue;
  const ScriptBlock b(thread, kModelBytesE);
  FighterGetRefPoint(b.address(), fighter, b.Arg(9));
  ModelDirection(b, FxFighterAt(fighter).opponent, true);
  ModelE(b, 11);
  FxSpawnE(b.address());
  return kScriptContinue;
}

uint32_t FxCmdSpawnFPoint(uint32_t /*work*/, uint32_t thread) { return ModelF(thread, false, "scrolling model"); }

uint32_t FxCmdSpawnFPointFade(uint32_t /*work*/, uint32_t thread) {
  return ModelF(thread, true, "fading scrolling model");
}

uint32_t FxCmdSpawnB(uint32_t /*work*/, uint32_t thread) { return StreakBurst(thread, false, "streak burst"); }

uint32_t FxCmdSpawnBFlags(uint32_t /*work*/, uint32_t thread) {
  return StreakBurst(thread, true, "flagged streak burst");
}

uint32_t FxCmdSpawnD(uint32_t /*work*/, uint32_t thread) {
  const ScriptBlock b(thread, kModelBytesD);
  const int32_t count = b.Arg(21);
  if (!CountKnown(count, "model burst")) return kScriptContinue;
  b.Vec(0, 20, qvr1::core::ImageOne());
  b.Life(32, 22);
  b.Word(36, 17);
  b.Down(48, 16, 3);
  b.Down(64, 13, 3);
  b.Down(80, 10, 3);
  b.Down(96, 7, 3);
  b.Down(112, 4, 2);
  b.Word(120, 0);
  b.Half(132, static_cast<uint32_t>(b.Arg(1)));
  b.Half(134, static_cast<uint32_t>(b.Arg(2)) | kFadeFlag);
  FxSpawnD(count, b.address(), 0);
  return kScriptContinue;
}

uint32_t FxCmdSpawnA(uint32_t /*work*/, uint32_t thread) {
  const ScriptBlock b(thread, kSpriteBytes);
  const int32_t count = b.Arg(20);
  if (!CountKnown(count, "sprite burst")) return kScriptContinue;
  SpriteWords(b, {19, 21, 16, 10, 7, 4, 3});
  b.Half(88, static_cast<uint32_t>(b.Arg(1)));
  b.Half(90, static_cast<uint32_t>(b.Arg(2)) | kFadeFlag);
  const uint32_t kind = static_cast<uint32_t>(b.Arg(0));
  KindResource(b, 92, kKindResources[kind < kSpriteKinds ? kind : 0]);
  FxSpawnA(count, b.address(), 0u, Spread());
  return kScriptContinue;
}

uint32_t FxCmdSpawnC(uint32_t /*work*/, uint32_t thread) {
  const ScriptBlock b(thread, kSpriteBytes);
  const int32_t count = b.Arg(21);
  if (!CountKnown(count, "spinning streak burst")) return kScriptContinue;
  SpriteWords(b, {20, 22, 17, 11, 7, 3, 4});
  b.Half(88, 1u);
  b.Half(90, static_cast<uint32_t>(b.Arg(1)));
  KindFromOne(b, 92);
  FxSpawnC(count, b.address(), 0u, Spread());
  return kScriptContinue;
}

uint32_t FxCmdTimelineBig(uint32_t /*work*/, uint32_t thread) {
  rex::GuestLocal<Vec4> position;
  *position = Vec4{CommandFloat(thread, 4), CommandFloat(thread, 3), CommandFloat(thread, 2), qvr1::core::ImageOne()};
  FxTimelineBig(position.address(), 0u, CommandWord(thread, 0), CommandFloat(thread, 1));
  return kScriptContinue;
}

REX_FUNC_AT(FxCmdSpawnEGround, 0x82109850);
REX_FUNC_AT(FxCmdSpawnEPoint, 0x82109978);
REX_FUNC_AT(FxCmdSpawnFPoint, 0x82109AA8);
REX_FUNC_AT(FxCmdSpawnFPointFade, 0x82109BD8);
REX_FUNC_AT(FxCmdSpawnB, 0x82109D28);
REX_FUNC_AT(FxCmdSpawnBFlags, 0x82109F40);
REX_FUNC_AT(FxCmdSpawnD, 0x8210A160);
REX_FUNC_AT(FxCmdSpawnA, 0x8210A288);
REX_FUNC_AT(FxCmdSpawnC, 0x8210A498);
REX_FUNC_AT(FxCmdTimelineBig, 0x8210A438);
