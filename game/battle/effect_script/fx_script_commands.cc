/*
 * Maps each script command to one call on the effect manager, with small templates fixing how the
 * words are read for commands of the same layout. Where a record is named, its number is the
 * highest word read and the values follow in falling word order, which is the order the script
 * pushed them in. Commands that name a fighter resolve it through FxScriptFighter first and skip
 * the call when that gives 0. Vectors are built in guest stack memory because the record functions
 * take a guest address. No state is kept here between commands.
 */
#include "game/battle/effect_script/fx_script_commands.h"

#include <optional>

#include "game/battle/battle_log.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect/fx_records.h"
#include "game/battle/state/battle_work.h"
#include "game/core/constants.h"
#include "game/script/command_helpers/command_arguments.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

// Serves both as the slot word a script passes and as the row handed on to the record functions.
constexpr int32_t kCommonRowSlot = -1;

// The resource row a slot word names: the fighter's player, or the common row for -1 where allowed.
std::optional<int32_t> SlotRow(int32_t slot, bool common, const char* command) {
  // Has to come before FxScriptFighter, which refuses -1 and logs it. With `common` false, -1
  // falls through to that refusal.
  if (common && slot == kCommonRowSlot) return kCommonRowSlot;
  const uint32_t fighter = FxScriptFighter(slot, command);
  // Failure is an empty optional and not a number, since -1 is itself a valid row.
  if (fighter == 0u) return std::nullopt;
  // The row is read from the fighter's record, so it need not equal the slot word.
  return int32_t{FxFighterAt(fighter).player_index};
}

// Three words as a vector, x from the highest, with w = 1.0.
struct CommandVector {
  // The storage lasts as long as this object, so a caller keeps it in a local until the call that
  // uses the address has returned.
  rex::GuestLocal<Vec4> v;
  CommandVector(uint32_t thread, uint32_t x, uint32_t y, uint32_t z) {
    *v = Vec4{CommandFloat(thread, x), CommandFloat(thread, y), CommandFloat(thread, z), qvr1::core::ImageOne()};
  }
  uint32_t address() const { return v.address(); }
};

// Layout: word 2 the record, word 1 the fighter slot, word 0 the item within the row. A script
// that pushes 5, 1, 7 calls Operation(5, row of slot 1, 7).
template <void (*Operation)(int32_t, int32_t, int32_t)>
uint32_t RowCommand(uint32_t thread, bool common, const char* command) {
  // Tests whether a row was found, not its value, so rows 0 and -1 both reach the operation.
  if (const std::optional<int32_t> row = SlotRow(CommandWord(thread, 1), common, command)) {
    Operation(CommandWord(thread, 2), *row, CommandWord(thread, 0));
  }
  return kScriptContinue;
}

// Layout: word 1 the record as an integer, word 0 the value read as a float. Script words carry no
// type, so the choice of template decides how the bits are taken.
template <void (*Operation)(int32_t, float)>
uint32_t FloatCommand(uint32_t thread) {
  Operation(CommandWord(thread, 1), CommandFloat(thread, 0));
  return kScriptContinue;
}

// Word must match the operation's second parameter exactly, because a function pointer passed as a
// template argument is not converted to another signature. With uint32_t, a word of -1 arrives as
// 0xFFFFFFFF; with int32_t it stays -1.
template <typename Word, void (*Operation)(int32_t, Word)>
uint32_t WordCommand(uint32_t thread) {
  Operation(CommandWord(thread, 1), static_cast<Word>(CommandWord(thread, 0)));
  return kScriptContinue;
}

// Layout: word 3 the record, words 2, 1 and 0 the x, y and z. Pushing 4, 1.0, 2.0, 3.0 calls the
// operation on record 4 with (1.0, 2.0, 3.0, 1.0).
template <void (*Operation)(int32_t, uint32_t)>
uint32_t VectorCommand(uint32_t thread) {
  const CommandVector v(thread, 2, 1, 0);
  Operation(CommandWord(thread, 3), v.address());
  return kScriptContinue;
}

}  // namespace

uint32_t FxScriptFighter(int32_t slot, const char* command) {
  const uint32_t battle = *gBattleWork;
  // The null test guards the dereference below. Both refusals log the same text, so a message
  // naming slot 0 or 1 means there was no battle work.
  if (battle == 0u || (slot != 0 && slot != 1)) {
    BattleLog().error("effects: the {} command has no fighter in slot {}; ignored", command, slot);
    return 0u;
  }
  // Only slots 0 and 1 get this far. Callers still compare the result with 0 before using it.
  return BattleSequenceFighter(*rex::GuestPtr<BattleWork>(battle), slot);
}

uint32_t FxCmdObjReset(uint32_t /*work*/, uint32_t thread) {
  FxRecordReset(CommandWord(thread, 0));
  return kScriptContinue;
}
uint32_t FxCmdObjRelease(uint32_t /*work*/, uint32_t thread) {
  FxRecordRelease(CommandWord(thread, 0));
  return kScriptContinue;
}
uint32_t FxCmdObjSetModelFile(uint32_t /*work*/, uint32_t thread) {
  // Model files and textures may also come from the common row, so slot -1 is accepted.
  return RowCommand<&FxRecordSetModelHandle>(thread, true, "model file");
}
uint32_t FxCmdObjSetTexture(uint32_t /*work*/, uint32_t thread) {
  return RowCommand<&FxRecordSetDataBlock>(thread, true, "texture");
}
uint32_t FxCmdObjLoadInstMotion(uint32_t /*work*/, uint32_t thread) {
  // Motions are taken from a player's row only: slot -1 is logged and the record keeps what it
  // had.
  return RowCommand<&FxRecordBindModel>(thread, false, "instance motion");
}
uint32_t FxCmdObjLoadBindMotion(uint32_t /*work*/, uint32_t thread) {
  return RowCommand<&FxRecordBindMotion>(thread, false, "bound motion");
}
uint32_t FxCmdObjSetTextureParams(uint32_t /*work*/, uint32_t thread) {
  // Words 1 and 0 go on as raw bits, unlike the scroll rates of the next command, which are read
  // as floats.
  FxRecordSetDrawData(CommandWord(thread, 2), static_cast<uint32_t>(CommandWord(thread, 1)),
                      static_cast<uint32_t>(CommandWord(thread, 0)));
  return kScriptContinue;
}
uint32_t FxCmdObjSetScrollSpeed(uint32_t /*work*/, uint32_t thread) {
  FxRecordSetScrollRates(CommandWord(thread, 2), CommandFloat(thread, 1), CommandFloat(thread, 0));
  return kScriptContinue;
}
uint32_t FxCmdObjSelectInstMotion(uint32_t /*work*/, uint32_t thread) {
  return WordCommand<uint32_t, &FxRecordSelectModelMotion>(thread);
}
uint32_t FxCmdObjSelectBindMotion(uint32_t /*work*/, uint32_t thread) {
  return WordCommand<uint32_t, &FxRecordSelectBindMotion>(thread);
}
uint32_t FxCmdObjSetInstSpeed(uint32_t /*work*/, uint32_t thread) {
  return FloatCommand<&FxRecordSetModelSpeed>(thread);
}
uint32_t FxCmdObjSetBindSpeed(uint32_t /*work*/, uint32_t thread) {
  return FloatCommand<&FxRecordSetBindSpeed>(thread);
}
uint32_t FxCmdObjSetInstTime(uint32_t /*work*/, uint32_t thread) { return FloatCommand<&FxRecordSetModelTime>(thread); }
uint32_t FxCmdObjSetBindTime(uint32_t /*work*/, uint32_t thread) { return FloatCommand<&FxRecordSetBindTime>(thread); }
uint32_t FxCmdObjSetPosition(uint32_t /*work*/, uint32_t thread) { return VectorCommand<&FxRecordSetPosition>(thread); }
uint32_t FxCmdObjSetPositionToRefPoint(uint32_t /*work*/, uint32_t thread) {
  // Needs the fighter's record itself and not a resource row, so it bypasses SlotRow, and -1 is
  // refused here.
  if (const uint32_t fighter = FxScriptFighter(CommandWord(thread, 1), "reference point position"); fighter != 0u) {
    // Word 0 is the number of the reference point and is passed on without a range check.
    FxRecordSetPositionFromFighter(CommandWord(thread, 2), fighter, CommandWord(thread, 0));
  }
  return kScriptContinue;
}
uint32_t FxCmdObjTranslate(uint32_t /*work*/, uint32_t thread) { return VectorCommand<&FxRecordTranslate>(thread); }
uint32_t FxCmdObjRotate(uint32_t /*work*/, uint32_t thread) { return VectorCommand<&FxRecordRotate>(thread); }
uint32_t FxCmdObjScaleAxes(uint32_t /*work*/, uint32_t thread) {
  // Word 0 is not read: the third axis keeps its scale.
  rex::GuestLocal<Vec4> v;
  const float one = qvr1::core::ImageOne();
  *v = Vec4{CommandFloat(thread, 2), CommandFloat(thread, 1), one, one};
  // Word 0 still takes up its place, so the record stays in word 3 as in VectorCommand. Axis words
  // 2.0, 3.0, 9.0 give the scale (2.0, 3.0, 1.0, 1.0).
  FxRecordScale(CommandWord(thread, 3), v.address());
  return kScriptContinue;
}
uint32_t FxCmdObjFaceCamera(uint32_t /*work*/, uint32_t thread) {
  return WordCommand<uint32_t, &FxRecordFaceView>(thread);
}
uint32_t FxCmdObjSetColor(uint32_t /*work*/, uint32_t thread) {
  // The colour goes as three separate floats, so no guest vector is needed; alpha has its own
  // command.
  FxRecordSetColor(CommandWord(thread, 3), CommandFloat(thread, 2), CommandFloat(thread, 1), CommandFloat(thread, 0));
  return kScriptContinue;
}
uint32_t FxCmdObjSetAlpha(uint32_t /*work*/, uint32_t thread) { return FloatCommand<&FxRecordSetAlpha>(thread); }
uint32_t FxCmdObjSetAlphaSpeed(uint32_t /*work*/, uint32_t thread) {
  return FloatCommand<&FxRecordSetAlphaRate>(thread);
}
uint32_t FxCmdObjSetScale(uint32_t /*work*/, uint32_t thread) { return FloatCommand<&FxRecordSetSize>(thread); }
uint32_t FxCmdObjSetScaleSpeed(uint32_t /*work*/, uint32_t thread) {
  return FloatCommand<&FxRecordSetSizeRate>(thread);
}
uint32_t FxCmdObjSetTint(uint32_t /*work*/, uint32_t thread) {
  return WordCommand<int32_t, &FxRecordSetBlendFlag>(thread);
}
uint32_t FxCmdObjSetTimeScaled(uint32_t /*work*/, uint32_t thread) {
  // Word 0 is passed on without being inverted, so its sense is the one FxRecordSetUnscaledTime
  // gives it.
  return WordCommand<int32_t, &FxRecordSetUnscaledTime>(thread);
}
uint32_t FxKillAll(uint32_t /*work*/, uint32_t /*thread*/) {
  // Works on effect nodes and calls none of the record functions used above.
  FxNodeKill(-1, kFxKindAll);
  return kScriptContinue;
}

REX_FUNC_AT(FxCmdObjReset, 0x82109098);
REX_FUNC_AT(FxCmdObjRelease, 0x821090C8);
REX_FUNC_AT(FxCmdObjSetModelFile, 0x821090F8);
REX_FUNC_AT(FxCmdObjSetTexture, 0x82109158);
REX_FUNC_AT(FxCmdObjLoadInstMotion, 0x821091B8);
REX_FUNC_AT(FxCmdObjLoadBindMotion, 0x82109208);
REX_FUNC_AT(FxCmdObjSetTextureParams, 0x82109258);
REX_FUNC_AT(FxCmdObjSetScrollSpeed, 0x82109290);
REX_FUNC_AT(FxCmdObjSelectInstMotion, 0x821092C8);
REX_FUNC_AT(FxCmdObjSelectBindMotion, 0x821092F8);
REX_FUNC_AT(FxCmdObjSetInstSpeed, 0x82109328);
REX_FUNC_AT(FxCmdObjSetBindSpeed, 0x82109358);
REX_FUNC_AT(FxCmdObjSetInstTime, 0x82109388);
REX_FUNC_AT(FxCmdObjSetBindTime, 0x821093B8);
REX_FUNC_AT(FxCmdObjSetPosition, 0x82109528);
REX_FUNC_AT(FxCmdObjSetPositionToRefPoint, 0x82109580);
REX_FUNC_AT(FxCmdObjTranslate, 0x821095C8);
REX_FUNC_AT(FxCmdObjRotate, 0x82109620);
REX_FUNC_AT(FxCmdObjScaleAxes, 0x82109678);
REX_FUNC_AT(FxCmdObjFaceCamera, 0x821096C8);
REX_FUNC_AT(FxCmdObjSetColor, 0x821096F8);
REX_FUNC_AT(FxCmdObjSetAlpha, 0x82109730);
REX_FUNC_AT(FxCmdObjSetAlphaSpeed, 0x82109760);
REX_FUNC_AT(FxCmdObjSetScale, 0x82109790);
REX_FUNC_AT(FxCmdObjSetScaleSpeed, 0x821097C0);
REX_FUNC_AT(FxCmdObjSetTint, 0x821097F0);
REX_FUNC_AT(FxCmdObjSetTimeScaled, 0x82109820);
REX_FUNC_AT(FxKillAll, 0x8210A690);
