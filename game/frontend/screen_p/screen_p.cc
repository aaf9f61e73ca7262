/*
 * Chooses the skill to show, requests the files for it and looks after the globals that hold them.
 * ScreenPLoad fills the request words, and ScreenPStart creates the task that begins in
 * ScreenPStateLoad. ScreenPRelease ends the tasks before it frees the files. A load first releases
 * what an earlier one left, whereas ScreenPReset only clears words.
 */
#include "game/frontend/screen_p/screen_p.h"

#include <algorithm>
#include <string_view>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/screen_p/screen_p_display.h"
#include "game/frontend/screen_p/screen_p_states.h"
#include "game/frontend/widgets/skill_card.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/loader/file_words.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

REX_GLOBAL_AT(rex::be<int32_t>, gScreenPArg, 0x8249BE00);
REX_GLOBAL_AT(rex::be<uint32_t>[kScreenPTasks], gScreenPTasks, 0x8249BE04);
REX_GLOBAL_AT(rex::be<uint32_t>, gScreenPModelHandle, 0x8249BE14);
REX_GLOBAL_AT(rex::be<uint32_t>, gScreenPModelData, 0x8249BE18);
REX_GLOBAL_AT(rex::be<uint32_t>[kScreenPDataWords], gScreenPData, 0x8249BE1C);
REX_GLOBAL_AT(rex::be<uint32_t>[kScreenPSheetWords], gScreenPSheets, 0x8249BE34);
// Each array must fit in the space before the next global: from here to gScreenPSkill there are 36
// bytes, enough for nine words.
REX_GLOBAL_AT(rex::be<uint32_t>[kScreenPRequests], gScreenPRequests, 0x8249BE3C);
REX_GLOBAL_AT(rex::be<int32_t>, gScreenPSkill, 0x8249BE60);
REX_GLOBAL_AT(rex::be<float>, gScreenPDepthOffset, 0x8249BE64);

namespace {

constexpr uint32_t kScreenPDrawKinds = 0xF;  // kinds 0 to 3
constexpr int32_t kScreenPKindFiles = 4;     // files 370 to 373, one per kind, kinds above 3 taking 373
constexpr int32_t kScreenPFirstKindFile = 370;
constexpr int32_t kScreenPFirstSkillFile = 2045;
constexpr int32_t kScreenPSkillRequest = 6;  // the request of the skill's own file

rex::log::Logger& ScreenPLog() { return rex::log::Get("frontend"); }

// The name screen P's file words are logged under.
constexpr std::string_view kScreenPFileOwner = "screen P";

// Runs at the start of a load as well as on release, so it also meets words that are still 0.
void ScreenPReleaseFiles() {
  for (rex::be<uint32_t>& request : *gScreenPRequests) FileWordDrop(request, kScreenPFileOwner);
  for (rex::be<uint32_t>& sheet : *gScreenPSheets) PoolFreeWord(sheet);
  for (rex::be<uint32_t>& data : *gScreenPData) PoolFreeWord(data);
  PoolFreeWord(*gScreenPModelData);
  PoolFreeWord(*gScreenPModelHandle);
}

}  // namespace

void ScreenPLoad(int32_t argument) {
  ScreenPReleaseFiles();
  *gScreenPArg = argument;
  // gScreenPArg has already been set and keeps the argument as it was passed; only the local copy
  // becomes -1.
  if (argument < -1 || argument >= kScreenPSkills) {
    ScreenPLog().error("screen P: skill {} is no skill; one is drawn", argument);
    argument = -1;
  }
  // The test for -1 must come first, as it keeps -1 from being used as an index. A valid skill is
  // taken only while its progress entry is 0; otherwise ScreenPPickSkill chooses, and it may find
  // none.
  const bool given = argument != -1 && gSceneParams->progress[argument] == 0;
  const int32_t skill = given ? argument : ScreenPPickSkill(kScreenPDrawKinds);
  *gScreenPSkill = skill;
  // Without a skill the model takes the first kind's textures and no skill file is asked for.
  int32_t kind = 0;
  if (skill != kScreenPNoSkill) {
    const SkillRecord& record = rex::GuestPtr<SkillRecord>(*gSkillTable)[skill];
    // A card kind of 5 is lowered to 3 and so takes file 373.
    kind = std::min<int32_t>(record.card_kind, kScreenPKindFiles - 1);
  }
  // Skill 12 gives file 2045 + 12 = 2057. The order fixes the request indices, and the skill's
  // file must stay at index 6 to match kScreenPSkillRequest.
  const int32_t files[kScreenPRequests] = {
      2325, 2326, 2327, 2328, 369, kScreenPFirstKindFile + kind, kScreenPFirstSkillFile + skill, 1328, 2572};
  for (int32_t i = 0; i < kScreenPRequests; ++i) {
    // A missing skill file leaves a 0 in its place, so the requests after it keep their indices.
    const bool no_skill_file = i == kScreenPSkillRequest && skill == kScreenPNoSkill;
    (*gScreenPRequests)[i] = no_skill_file ? 0u : FileWordRequest(files[i], 0, kScreenPFileOwner);
  }
}

void ScreenPStart() {
  const uint32_t task =
      ScreenPTaskCreate(rex::GuestAddressOfFunction<&ScreenPStateLoad>(), kScreenPTaskPriority, "screen P");
  // The task's address is not stored here; ScreenPRelease ends tasks by group and class bits
  // instead.
  if (task != 0) rex::GuestPtr<TaskRecord>(task)->work[0] = 0u;
}

void ScreenPRelease() {
  // The tasks end first, so that none of them runs on files that are already freed. Their words
  // then only need clearing.
  TaskKillGroup(kScreenPGroupBits, kScreenPClassBits, 0);
  for (rex::be<uint32_t>& task : *gScreenPTasks) task = 0u;
  ScreenPReleaseFiles();
  SkillCardEnd();
}

// Frees and kills nothing. The argument, the chosen skill and the depth offset keep their values.
void ScreenPReset() {
  for (rex::be<uint32_t>& task : *gScreenPTasks) task = 0u;
  for (rex::be<uint32_t>& request : *gScreenPRequests) request = 0u;
  for (rex::be<uint32_t>& sheet : *gScreenPSheets) sheet = 0u;
  for (rex::be<uint32_t>& data : *gScreenPData) data = 0u;
  *gScreenPModelData = 0u;
  *gScreenPModelHandle = 0u;
}

REX_FUNC(ScreenPLoad);
REX_FUNC(ScreenPStart);
REX_FUNC(ScreenPRelease);
REX_FUNC(ScreenPReset);
