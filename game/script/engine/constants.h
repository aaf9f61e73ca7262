// Addresses and values of the script engine: the fixed guest places of its
// records and tables, and the opcode numbers, which only the image's handler
// table fixes (the test game data writes the same table from kScriptOpcodes).
#pragma once

#include <cstdint>
#include <string_view>

// Fixed blocks of slot 0 (slot 1 follows at slot 0 plus one block's size).
inline constexpr uint32_t kScriptContextsAddress = 0x823DF7E0;
inline constexpr uint32_t kScriptThreadsAddress = 0x823DF970;
inline constexpr uint32_t kScriptStacksAddress = 0x823E7D70;
inline constexpr uint32_t kScriptThreadBlocksAddress = 0x823F7D70;
inline constexpr uint32_t kScriptContextBlocksAddress = 0x823FFD70;

// Tables of the game image that select the handlers.
inline constexpr uint32_t kScriptOpTablesAddress = 0x82309EE8;
inline constexpr uint32_t kScriptExtTablesAddress = 0x82309DB8;
inline constexpr int kScriptOpTableRows = 10;  // opcode bytes 0xA0 and up have no row
// The battle words that follow the opcode table's rows.
inline constexpr uint32_t kScriptBattleWordA = 0x82309F10;
inline constexpr uint32_t kScriptBattleWordB = 0x82309F14;

// Single-precision constants of the game image the float opcodes read.
inline constexpr uint32_t kScriptAngleUnitAddress = 0x82000A08;   // radians per 16-bit angle unit
inline constexpr uint32_t kScriptAngleScaleAddress = 0x82023F58;  // 16-bit angle units per radian
// The two adjust values a tracked event model of some script banks takes.
inline constexpr uint32_t kEventModelAdjustFirstAddress = 0x82024E08;
inline constexpr uint32_t kEventModelAdjustSecondAddress = 0x82024E0C;

// Interpreter tasks.
inline constexpr uint32_t kScriptTaskGroup = 1;
inline constexpr uint32_t kScriptTaskClassContext0 = 0x800000;  // shifted right by the slot
inline constexpr int32_t kScriptDefaultPriority = 0x8000;       // plus 256 per slot
inline constexpr uint32_t kScriptTaskNameAddress = 0x82024D98;

// The create functions of the three model views (instance, tracked, plain):
// an interpreter task whose post hook is one of them unbinds its model view
// when it ends, through EventModelViewClear(views, context, index) on the
// event model views.
inline constexpr uint32_t kModelViewCreateAddresses[] = {0x82151B60, 0x82152078, 0x821523E8};
inline constexpr uint32_t kEventModelViewClearAddress = 0x82156F00;
inline constexpr uint32_t kEventModelViewsAddress = 0x8230A2B0;

// Result codes of handlers, commands and hooks (low byte of the result word).
inline constexpr uint32_t kScriptContinue = 1;
inline constexpr uint32_t kScriptWaitRestart = 2;
inline constexpr uint32_t kScriptWaitResume = 3;
inline constexpr uint32_t kScriptEndThread = 4;
inline constexpr uint32_t kScriptRestartContext = 5;
inline constexpr uint32_t kScriptEndContext = 6;
inline constexpr uint32_t kScriptCallCommand = 7;
inline constexpr uint32_t kScriptEndFrameNow = 8;

// The opcode numbers: one row of 16 handlers per high nibble. The image's
// handler table holds, in row r, the addresses of the handlers with opcode
// 16 r + i; an opcode not listed has no handler.
struct ScriptOpcode {
  uint8_t opcode;
  uint32_t handler;  // guest entry address
  std::string_view name;
};

inline constexpr ScriptOpcode kScriptOpcodes[] = {
    // Control flow, commands and threads.
    {0x00, 0x8214A8B0, "ScriptOpReturn"},
    {0x01, 0x8214A8E8, "ScriptOpStopContext"},
    {0x02, 0x8214C150, "ScriptOpJump"},
    {0x03, 0x8214C190, "ScriptOpJumpIf"},
    {0x04, 0x8214C1E0, "ScriptOpJumpIfNot"},
    {0x05, 0x8214C230, "ScriptOpCall"},
    {0x06, 0x8214C288, "ScriptOpCallIf"},
    {0x07, 0x8214C2F0, "ScriptOpCallIfNot"},
    {0x08, 0x8214C358, "ScriptOpReturnTo"},
    {0x09, 0x8214C3B8, "ScriptOpReturnIf"},
    {0x0A, 0x8214C420, "ScriptOpReturnToIf"},
    {0x0B, 0x8214C490, "ScriptOpReturnIfNot"},
    {0x0C, 0x8214C4F8, "ScriptOpReturnToIfNot"},
    {0x0D, 0x8214C568, "ScriptOpCommand"},
    {0x0E, 0x8214C598, "ScriptOpSetRestart"},
    {0x0F, 0x8214C5D8, "ScriptOpWait"},
    {0x10, 0x8214C618, "ScriptOpRestart"},
    {0x11, 0x8214C660, "ScriptOpRestartPriority"},
    {0x12, 0x8214D110, "ScriptOpFork"},
    {0x13, 0x8214D190, "ScriptOpForkPriority"},
    // Integers.
    {0x20, 0x8214B190, "ScriptOpMove"},
    {0x21, 0x8214B1F0, "ScriptOpClear"},
    {0x22, 0x8214B338, "ScriptOpPush"},
    {0x23, 0x8214B380, "ScriptOpPop"},
    {0x24, 0x8214B450, "ScriptOpIncrement"},
    {0x25, 0x8214B4A8, "ScriptOpDecrement"},
    {0x26, 0x8214B500, "ScriptOpAdd"},
    {0x27, 0x8214B570, "ScriptOpSub"},
    {0x28, 0x8214B5E0, "ScriptOpMul"},
    {0x29, 0x8214B650, "ScriptOpDiv"},
    {0x2A, 0x8214B6E0, "ScriptOpMod"},
    {0x2B, 0x8214B778, "ScriptOpNeg"},
    {0x2C, 0x8214B7E0, "ScriptOpPow"},
    {0x2D, 0x8214BA60, "ScriptOpAnd"},
    {0x2E, 0x8214BAD0, "ScriptOpOr"},
    {0x2F, 0x8214BB40, "ScriptOpXor"},
    {0x30, 0x8214BBB0, "ScriptOpNot"},
    {0x31, 0x8214BDE0, "ScriptOpCompare"},
    {0x32, 0x8214BE30, "ScriptOpTest"},
    {0x33, 0x8214BE70, "ScriptOpShiftLeft"},
    {0x34, 0x8214BEE0, "ScriptOpShiftRight"},
    {0x35, 0x8214BF50, "ScriptOpShiftRightArith"},
    {0x36, 0x8214BFC0, "ScriptOpRotateLeft"},
    {0x37, 0x8214C088, "ScriptOpRotateRight"},
    // Floats.
    {0x40, 0x8214B238, "ScriptOpFloatClear"},
    {0x41, 0x8214B280, "ScriptOpFloatOne"},
    {0x42, 0x8214B2C0, "ScriptOpIntToFloat"},
    {0x43, 0x8214B3E8, "ScriptOpFloatPop"},
    {0x44, 0x8214B890, "ScriptOpFloatIncrement"},
    {0x45, 0x8214B908, "ScriptOpFloatDecrement"},
    {0x46, 0x8214B980, "ScriptOpFloatNeg"},
    {0x47, 0x8214B9F0, "ScriptOpFloatSqrt"},
    {0x48, 0x8214BC18, "ScriptOpSin"},
    {0x49, 0x8214BCB0, "ScriptOpCos"},
    {0x4A, 0x8214BD48, "ScriptOpTan"},
    {0x4B, 0x8214C9D0, "ScriptOpFloatMove"},
    {0x4C, 0x8214CA38, "ScriptOpFloatToInt"},
    {0x4D, 0x8214CAA8, "ScriptOpFloatPush"},
    {0x4E, 0x8214CAE8, "ScriptOpFloatAdd"},
    {0x4F, 0x8214CB60, "ScriptOpFloatSub"},
    {0x50, 0x8214CBD8, "ScriptOpFloatMul"},
    {0x51, 0x8214CC50, "ScriptOpFloatDiv"},
    {0x52, 0x8214CCE0, "ScriptOpFloatMod"},
    {0x53, 0x8214CDB8, "ScriptOpFloatPow"},
    {0x54, 0x8214CE40, "ScriptOpAsin"},
    {0x55, 0x8214CED0, "ScriptOpAcos"},
    {0x56, 0x8214CF60, "ScriptOpAtan"},
    {0x57, 0x8214CFF0, "ScriptOpAtan2"},
    {0x58, 0x8214D068, "ScriptOpFloatCompare"},
    {0x59, 0x8214D0C0, "ScriptOpFloatTest"},
};

// Where the test game data places the rows of the handler table: free image
// bytes after the battle words, 64 bytes a row, one row per high nibble.
inline constexpr uint32_t kScriptOpRowsAddress = 0x82309F18;

// The event objects' base method table in the game image, which a deleted
// object is left with (the kinds' tables are in model_views/constants.h).
inline constexpr uint32_t kEventObjectBaseMethodsAddress = 0x82024DA4;

// Single-precision constants of the game image the pictures read: the
// placement factor (half the size either side of a centred anchor, also the
// texel inset of an image's right edge and the scale of the set-up's default
// anchor), the alpha factor of the two extra
// copies and the vertical step between them.
inline constexpr uint32_t kPictureFactorAddress = 0x820007D4;
inline constexpr uint32_t kPictureCopyAlphaAddress = 0x82000D8C;
inline constexpr uint32_t kPictureCopyStepAddress = 0x820007D0;

// Words of the game image the model slot commands read: the source tag and
// line their mesh blocks carry in the memory pool, and the mesh level a newly
// built mesh starts at (the same image float as the pictures' placement factor).
inline constexpr uint32_t kModelMeshSourceAddress = 0x82024DCC;
inline constexpr uint32_t kModelMeshSourceLine = 1871;
inline constexpr uint32_t kModelMeshLevelStartAddress = kPictureFactorAddress;

// The margin below a clip's frame count that a smoothed motion key must keep
// (the same image float as the pictures' copy step).
inline constexpr uint32_t kMotionKeyMarginAddress = kPictureCopyStepAddress;
