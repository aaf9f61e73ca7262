/*
 * Runs three periodic effect timelines that differ only in data: a period and a list of bursts,
 * both handed to TimelinePeriodicBursts with the node as owner. Each burst names a spawner, a
 * count and a table of rows, and the rows fill offsets of the block that spawner takes. The tables
 * come first, then the lists that refer to them, then the entry points and their registration.
 * This code keeps no state of its own between calls.
 */
#include "game/battle/effect_types/timelines_gop.h"

#include <array>

#include "game/battle/effect_types/timeline_blocks.h"
#include "rex/cpu/registration.h"

namespace {

// Read by the eight G tables only. P also sits at 20 and O at 15, but both write the number out,
// so changing this moves G alone.
constexpr uint32_t kGopBurstPoint = 20;
// G and P have equal periods under separate names, so one can be retimed without the other. The
// period also sets the load: by the counts in the lists, O asks for 18 sub-effects every 2 frames,
// or 36 in 4, against 21 for G and 8 for P.
constexpr int32_t kGopPeriodG = 4;
constexpr int32_t kGopPeriodO = 2;
constexpr int32_t kGopPeriodP = 4;

using S = TimelineSpawner;

// Timeline G: models, two streak bursts, a quad burst and four sprite bursts, all at reference point 20.
constexpr std::array kGopG1 = {
    TlImage(32, 0x8201CF98), TlImage(36, 0x8201B1EC),   TlImage(48, 0x82000A04), TlImage(52, 0x82000A04),
    TlImage(56, 0x82000A04), TlImage(60, kTlOne),       TlImage(64, kTlZero),    TlImage(68, kTlZero),
    TlImage(72, kTlZero),    TlImage(76, kTlOne),       TlImage(80, 0x8201B1EC), TlImage(84, 0x82000A00),
    TlImage(88, kTlZero),    TlImage(96, 0x820007D4),   TlImage(100, kTlZero),   TlImage(104, kTlZero),
    TlImage(112, kTlOne),    TlImage(116, 0x8201D018),  TlWord(120, 2),          TlHalf(132, 1),
    TlHalf(134, 4),          TlPoint(0, kGopBurstPoint)};
// In a streak block the resource sits at 104 and its parameter at 108, where sprite blocks have
// them at 92 and 96. Offsets 88, 92 and 96 carry image values here, so a sprite row pasted in
// would land on one of those.
constexpr std::array kGopG2 = {
    TlImage(16, 0x82000984), TlImage(20, kTlOne),  TlImage(24, 0x820007D0),  TlImage(28, kTlZero),
    TlImage(32, kTlOne),     TlImage(36, kTlZero), TlImage(40, 0x8201D01C),  TlImage(44, 0x820007D4),
    TlImage(48, 0x8201CA40), TlImage(64, kTlZero), TlImage(68, kTlZero),     TlImage(72, kTlZero),
    TlImage(76, 0x8201CB88), TlImage(80, kTlOne),  TlImage(84, 0x82000978),  TlImage(88, 0x820009FC),
    TlImage(92, kTlZero),    TlImage(96, kTlOne),  TlImage(100, 0x82024150), TlCommon(104, 8),
    TlWord(108, 0x11000),    TlWord(112, 1),       TlHalf(116, 1),           TlPoint(0, kGopBurstPoint)};
// Same offsets as kGopG2, row for row, with other values: resource 11 goes with 0x11120 here, as 8
// goes with 0x11000 there. Change the two together.
constexpr std::array kGopG3 = {
    TlImage(16, 0x8201CF98), TlImage(20, 0x82023F78), TlImage(24, 0x820009F0),  TlImage(28, 0x82024178),
    TlImage(32, 0x82024178), TlImage(36, 0x8201E730), TlImage(40, 0x8201E730),  TlImage(44, 0x8201CB88),
    TlImage(48, 0x8201CB88), TlImage(64, kTlOne),     TlImage(68, kTlOne),      TlImage(72, 0x820007D4),
    TlImage(76, kTlZero),    TlImage(80, 0x820007D4), TlImage(84, 0x820007D4),  TlImage(88, 0x820007D4),
    TlImage(92, 0x820009F8), TlImage(96, 0x8201CA40), TlImage(100, 0x8201D018), TlCommon(104, 11),
    TlWord(108, 0x11120),    TlWord(112, 1),          TlHalf(116, 1),           TlPoint(0, kGopBurstPoint)};
// Though its spawner is kSpinStreaks, this block ends the way the sprite tables do: a half word at
// 88, the resource at 92 and the parameter at 96. It also fills 28, 60 and 76, which G's sprite
// tables leave out.
constexpr std::array kGopG4 = {TlImage(16, 0x82000984), TlImage(20, 0x8201CAE4), TlImage(24, 0x8201B220),
                               TlImage(28, 0x820007C8), TlImage(32, 0x82024150), TlImage(36, 0x820009E4),
                               TlImage(40, 0x820009E4), TlImage(48, 0x820009FC), TlImage(52, 0x820009FC),
                               TlImage(56, 0x8201CB88), TlImage(60, 0x82000A04), TlImage(64, kTlOne),
                               TlImage(68, 0x8201B1EC), TlImage(72, 0x820007D4), TlImage(76, kTlZero),
                               TlImage(80, 0x8201CD4C), TlImage(84, 0x82023EFC), TlHalf(88, 1),
                               TlCommon(92, 8),         TlWord(96, 0x11000),     TlPoint(0, kGopBurstPoint)};
// The four sprite tables of G fill different subsets of one layout. This one has 36 but not 40,
// kGopG6 has 40 but not 36, and both omit 20 and 24. An offset without a row gets nothing from the
// table, unlike 48, 52 and 56 here, which are set through kTlZero.
constexpr std::array kGopG5 = {
    TlImage(16, 0x8201CF98), TlImage(32, 0x8201CF98), TlImage(36, 0x820007D4), TlImage(48, kTlZero),
    TlImage(52, kTlZero),    TlImage(56, kTlZero),    TlImage(64, kTlOne),     TlImage(68, 0x82000978),
    TlImage(72, 0x8201CB88), TlImage(80, kTlOne),     TlImage(84, 0x8201D01C), TlHalf(88, 1),
    TlHalf(90, 4),           TlCommon(92, 11),        TlWord(96, 0x11120),     TlPoint(0, kGopBurstPoint)};
constexpr std::array kGopG6 = {
    TlImage(16, 0x82000984), TlImage(32, 0x82023F48), TlImage(40, 0x8201D018), TlImage(48, 0x820007D4),
    TlImage(52, 0x820007D4), TlImage(56, 0x82000A00), TlImage(64, 0x820007D4), TlImage(68, 0x820007D4),
    TlImage(72, 0x8201CB88), TlImage(80, kTlOne),     TlImage(84, 0x8201D018), TlHalf(88, 1),
    TlHalf(90, 4),           TlCommon(92, 11),        TlWord(96, 0x11120),     TlPoint(0, kGopBurstPoint)};
// Spawned four times a round, against once for each of G's other sprite tables, so a change here
// shows on four sub-effects.
constexpr std::array kGopG7 = {TlImage(16, 0x8201CF98),
                               TlImage(20, 0x8202416C),
                               TlImage(24, 0x820240F4),
                               TlImage(32, 0x820007D4),
                               TlImage(48, kTlZero),
                               TlImage(52, kTlZero),
                               TlImage(56, kTlZero),
                               TlImage(64, 0x820009FC),
                               TlImage(68, 0x820009FC),
                               TlImage(72, 0x82000A04),
                               TlImage(80, kTlOne),
                               TlImage(84, 0x8201CC54),
                               TlHalf(88, 1),
                               TlHalf(90, 4),
                               TlCommon(92, 11),
                               TlWord(96, 0x11120),
                               TlPoint(0, kGopBurstPoint)};
// The shortest of the sprite tables: it has no rows for 64, 68 and 72, and no half word at 90,
// which G's other three sprite tables set to 4.
constexpr std::array kGopG8 = {
    TlImage(16, 0x82000984), TlImage(36, 0x820009FC), TlImage(48, 0x82000978),   TlImage(52, 0x82000978),
    TlImage(56, 0x820007D4), TlImage(80, kTlOne),     TlImage(84, 0x8202414C),   TlHalf(88, 1),
    TlCommon(92, 11),        TlWord(96, 0x11120),     TlPoint(0, kGopBurstPoint)};
// The counts add up to 21: 2 + 4 + 2 + 6 + 1 + 1 + 4 + 1. Keep the kStreaks counts even, since a
// spawner of pairs makes count / 2 and 5 would yield the same two pairs as 4. The array size is
// written out, so a ninth burst needs the 8 raised as well.
constexpr std::array<TimelineBurst, 8> kBurstsG = {{
    {S::kModels, 2, kGopG1},
    {S::kStreaks, 4, kGopG2},
    {S::kStreaks, 2, kGopG3},
    {S::kSpinStreaks, 6, kGopG4},
    {S::kSprites, 1, kGopG5},
    {S::kSprites, 1, kGopG6},
    {S::kSprites, 4, kGopG7},
    {S::kSprites, 1, kGopG8},
}};

// Timeline O at reference point 15, P at 20.
constexpr std::array kGopO1 = {TlPoint(0, 15),          TlImage(16, 0x82000984), TlImage(20, 0x820009D8),
                               TlImage(24, 0x820240F0), TlImage(32, 0x820009FC), TlImage(48, kTlOne),
                               TlImage(52, 0x8201B774), TlImage(56, 0x820009FC), TlImage(64, kTlOne),
                               TlImage(68, 0x82000978), TlImage(72, 0x82000A00), TlImage(80, 0x820009F4),
                               TlImage(84, 0x8202414C), TlHalf(88, 1),           TlHalf(90, 4),
                               TlCommon(92, 11),        TlWord(96, 0x11120)};
// kGopO3 repeats this table except at 20, 32, 48, 52, 56 and 72, so an edit meant for both has to
// be made twice.
constexpr std::array kGopO2 = {TlPoint(0, 15),          TlImage(16, 0x82000984), TlImage(20, 0x8201CB88),
                               TlImage(24, 0x8201CC54), TlImage(32, 0x82000D74), TlImage(36, 0x82024148),
                               TlImage(48, kTlOne),     TlImage(52, 0x82000978), TlImage(56, 0x820009FC),
                               TlImage(64, 0x820007D4), TlImage(68, 0x820009FC), TlImage(72, 0x82000A04),
                               TlImage(80, kTlOne),     TlImage(84, 0x8201D01C), TlHalf(88, 1),
                               TlHalf(90, 4),           TlCommon(92, 11),        TlWord(96, 0x11120)};
constexpr std::array kGopO3 = {TlPoint(0, 15),          TlImage(16, 0x82000984), TlImage(20, 0x82000A00),
                               TlImage(24, 0x8201CC54), TlImage(32, 0x820241AC), TlImage(36, 0x82024148),
                               TlImage(48, kTlZero),    TlImage(52, kTlZero),    TlImage(56, kTlZero),
                               TlImage(64, 0x820007D4), TlImage(68, 0x820009FC), TlImage(72, kTlZero),
                               TlImage(80, kTlOne),     TlImage(84, 0x8201D01C), TlHalf(88, 1),
                               TlHalf(90, 4),           TlCommon(92, 11),        TlWord(96, 0x11120)};
// The resource row is TlPlayer with 0 and goes with parameter 0x13000, where the G streaks use
// TlCommon. There is also no half word at 116, which kGopG2 and kGopG3 set to 1.
constexpr std::array kGopO4 = {
    TlPoint(0, 15),          TlImage(16, 0x8201CF98), TlImage(20, 0x8201D8E0), TlImage(24, kTlZero),
    TlImage(28, 0x82000A04), TlImage(32, 0x8201C998), TlImage(36, 0x820241A8), TlImage(40, kTlZero),
    TlImage(44, kTlOne),     TlImage(48, kTlOne),     TlImage(64, 0x82000978), TlImage(68, 0x8201B1EC),
    TlImage(72, 0x82000A00), TlImage(76, kTlOne),     TlImage(80, 0x8201B1EC), TlImage(84, 0x820007D4),
    TlImage(88, 0x8201CB88), TlImage(92, kTlOne),     TlImage(96, 0x8201B898), TlImage(100, 0x8201D01C),
    TlPlayer(104, 0),        TlWord(108, 0x13000),    TlWord(112, 1)};
// The point row stands first here and last in G's tables. No offset appears twice in a table, so
// no row is there to override another.
constexpr std::array kGopP1 = {
    TlPoint(0, 20),          TlImage(16, 0x82000984), TlImage(20, 0x82024158), TlImage(24, 0x82024150),
    TlImage(32, 0x820009F0), TlImage(36, kTlZero),    TlImage(40, kTlZero),    TlImage(48, kTlOne),
    TlImage(52, 0x820009FC), TlImage(56, 0x820007D4), TlImage(64, 0x82000978), TlImage(68, 0x82000A04),
    TlImage(72, 0x8201CB88), TlImage(80, kTlOne),     TlImage(84, 0x82024144), TlHalf(88, 1),
    TlHalf(90, 4),           TlCommon(92, 11),        TlWord(96, 0x11120)};
// Takes 7 through TlPlayer with parameter 0x13120, a different pair from the 0 and 0x13000 of
// kGopO4; keep each number with its own parameter.
constexpr std::array kGopP2 = {
    TlPoint(0, 20),          TlImage(16, 0x82000984), TlImage(20, 0x8201CB40), TlImage(24, kTlOne),
    TlImage(28, 0x8201E730), TlImage(32, kTlZero),    TlImage(36, 0x82024144), TlImage(40, kTlZero),
    TlImage(44, 0x82023FA8), TlImage(48, 0x82023FA8), TlImage(64, kTlZero),    TlImage(68, kTlZero),
    TlImage(72, kTlZero),    TlImage(76, kTlZero),    TlImage(80, 0x820009F8), TlImage(84, kTlZero),
    TlImage(88, 0x820007D4), TlImage(92, kTlOne),     TlImage(96, kTlOne),     TlImage(100, 0x820240F0),
    TlPlayer(104, 7),        TlWord(108, 0x13120),    TlWord(112, 1)};
constexpr std::array<TimelineBurst, 4> kBurstsO = {{
    {S::kSprites, 6, kGopO1},
    {S::kSprites, 2, kGopO2},
    {S::kSprites, 4, kGopO3},
    {S::kStreaks, 6, kGopO4},
}};
constexpr std::array<TimelineBurst, 2> kBurstsP = {{
    {S::kSprites, 4, kGopP1},
    {S::kStreaks, 4, kGopP2},
}};

}  // namespace

// The lists and their tables are constants with static lifetime, so a reference to them stays
// valid after the call returns.
void FxTimelineG(uint32_t node) { TimelinePeriodicBursts(node, kGopPeriodG, TimelineOwner::kNode, kBurstsG); }
void FxTimelineO(uint32_t node) { TimelinePeriodicBursts(node, kGopPeriodO, TimelineOwner::kNode, kBurstsO); }
void FxTimelineP(uint32_t node) { TimelinePeriodicBursts(node, kGopPeriodP, TimelineOwner::kNode, kBurstsP); }

// Functions and addresses are paired by hand, so a further timeline needs its own line here
// besides its entry point.
REX_FUNC_AT(FxTimelineG, 0x820FF1D8);
REX_FUNC_AT(FxTimelineO, 0x82100178);
REX_FUNC_AT(FxTimelineP, 0x82100518);
