// Screen P: the presentation of one skill, given by the scene request that
// leads to the screen or drawn at random by weight from the skills still
// available. Its load queues the nine files of the screen (after releasing
// what an earlier run left), its release ends the screen's tasks, files and
// card, its reset forgets the handles.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kScreenPSkills = 280;              // skills 0..279 have a count byte
inline constexpr int32_t kScreenPNoSkill = kScreenPSkills;  // what the draw gives when it finds nothing
inline constexpr int32_t kScreenPTasks = 4;
inline constexpr int32_t kScreenPDataWords = 6;
inline constexpr int32_t kScreenPSheetWords = 2;
inline constexpr int32_t kScreenPRequests = 9;
// The game image's float that turns the second sprite's length into the frames before the card shows.
inline constexpr uint32_t kScreenPSecondSpriteTime = 0x8201CA44;

REX_DECLARE_GLOBAL(rex::be<int32_t>, gScreenPArg);
REX_DECLARE_GLOBAL(rex::be<uint32_t>[kScreenPTasks], gScreenPTasks);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gScreenPModelHandle);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gScreenPModelData);
// [0] file 2326, [1] 2328, [2] 370 + kind, [3] 2045 + skill, [4] 1328, [5] 2572.
REX_DECLARE_GLOBAL(rex::be<uint32_t>[kScreenPDataWords], gScreenPData);
// The sprite-set table of the screen's own sprite helpers: [0] file 2325, [1] file 2327.
REX_DECLARE_GLOBAL(rex::be<uint32_t>[kScreenPSheetWords], gScreenPSheets);
// In request order: 2325, 2326, 2327, 2328, 369, 370 + kind, 2045 + skill, 1328, 2572.
REX_DECLARE_GLOBAL(rex::be<uint32_t>[kScreenPRequests], gScreenPRequests);
// The skill shown, kScreenPNoSkill when the draw found none.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gScreenPSkill);
REX_DECLARE_GLOBAL(rex::be<float>, gScreenPDepthOffset);

// `argument` is a skill index, or -1 to draw one (an index outside 0..279 draws too, logged).
void ScreenPLoad(int32_t argument);
void ScreenPStart();
void ScreenPRelease();
void ScreenPReset();
// The weighted draw over the kinds whose bit is set in `kind_mask`; kScreenPNoSkill when nothing can be drawn.
int32_t ScreenPPickSkill(uint32_t kind_mask);
