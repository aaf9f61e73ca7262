#include "game/frontend/front_screens.h"

#include <string_view>

#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/menu/front_menu_states.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/loader/file_words.h"
#include "game/ui/sprite/sprite_group.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(ScreenLBlock, gScreenLBlock);
REX_GLOBAL(ScreenIBlock, gScreenIBlock);

namespace {

constexpr std::string_view kScreenLFileOwner = "screen L";
constexpr std::string_view kScreenIFileOwner = "screen I";
constexpr uint32_t kCompanionPriority = 0x6000;
constexpr uint32_t kCompanionGroupBits = 8;
constexpr uint32_t kCompanionClassBits = 2;

template <size_t N>
void CompanionRequest(rex::be<uint32_t> (&words)[N], const int32_t (&files)[N], std::string_view owner) {
  for (size_t i = 0; i < N; ++i) {
    FileWordDrop(words[i], owner);
    words[i] = FileWordRequest(files[i], 0, owner);
  }
}

uint32_t CompanionStart(uint32_t state, const char* name) {
  return TaskCreateNamed(state, 0, kCompanionPriority, kCompanionGroupBits, kCompanionClassBits, name);
}

void CompanionKill(rex::be<uint32_t>& task) {
  if (task == 0) return;
  TaskKill(task);
  task = 0u;
}

// The companion's hand-back: the menu task resumes the selection, the companion waits.
void CompanionHandBack(uint32_t task) {
  if (gFrontMenu->menu_task != 0) {
    rex::GuestPtr<TaskRecord>(gFrontMenu->menu_task)->update = rex::GuestAddressOfFunction<&FrontMenuResume>();
  }
  rex::GuestPtr<TaskRecord>(task)->update = kTaskIdle;
}

}  // namespace

void ScreenLLoadA() { CompanionRequest(gScreenLBlock->requests, {922, 923}, kScreenLFileOwner); }
void ScreenLLoadB() { CompanionRequest(gScreenLBlock->requests, {548, 549}, kScreenLFileOwner); }
void ScreenLStartA() {
  gScreenLBlock->task = CompanionStart(rex::GuestAddressOfFunction<&ScreenLResume>(), "screen L");
}
void ScreenLStartB() { ScreenLStartA(); }

void ScreenLRelease() {
  ScreenLBlock& screen = *gScreenLBlock;
  if (screen.group != 0) {
    SpriteGroupDestroy(screen.group);
    screen.group = 0u;
  }
  CompanionKill(screen.task);
  for (rex::be<uint32_t>& request : screen.requests) FileWordDrop(request, kScreenLFileOwner);
}

void ScreenLResume(uint32_t task) {
  gFrontMenu->arrangement = static_cast<uint8_t>(gGameState->battle_word24.Get());
  CompanionHandBack(task);
}

void ScreenILoad() { CompanionRequest(gScreenIBlock->requests, {924, 925, 932}, kScreenIFileOwner); }
void ScreenIStart() { gScreenIBlock->task = CompanionStart(rex::GuestAddressOfFunction<&ScreenIResume>(), "screen I"); }

void ScreenIRelease() {
  CompanionKill(gScreenIBlock->task);
  for (rex::be<uint32_t>& request : gScreenIBlock->requests) FileWordDrop(request, kScreenIFileOwner);
}

void ScreenIResume(uint32_t task) { CompanionHandBack(task); }

void SceneScreenCFadeDraw(float progress) { ModelTransitionMenu(progress); }

// Screens K, H and G: no screen file is there yet; each of these finds
// nothing to load, start, release or reset.

void ScreenKLoad() {}
void ScreenKStart() {}
void ScreenKRelease() {}
void ScreenKReset() {}
void ScreenHStart() {}
void ScreenHRelease() {}
void ScreenHClose() {}
void ScreenHReset() {}
void ScreenGLoad() {}
void ScreenGStart() {}
void ScreenGRelease() {}
void ScreenGReset() {}

REX_FUNC(ScreenLLoadA);
REX_FUNC(ScreenLLoadB);
REX_FUNC(ScreenLStartA);
REX_FUNC(ScreenLStartB);
REX_FUNC(ScreenLRelease);
REX_FUNC(ScreenLResume);
REX_FUNC(ScreenILoad);
REX_FUNC(ScreenIStart);
REX_FUNC(ScreenIRelease);
REX_FUNC(ScreenIResume);
REX_FUNC(SceneScreenCFadeDraw);
REX_FUNC(ScreenKLoad);
REX_FUNC(ScreenKStart);
REX_FUNC(ScreenKRelease);
REX_FUNC(ScreenKReset);
REX_FUNC(ScreenHStart);
REX_FUNC(ScreenHRelease);
REX_FUNC(ScreenHClose);
REX_FUNC(ScreenHReset);
REX_FUNC(ScreenGLoad);
REX_FUNC(ScreenGStart);
REX_FUNC(ScreenGRelease);
REX_FUNC(ScreenGReset);
