/*
 * Writes the log line for scene-module entries that start or release a screen, chosen by a fixed
 * list. CallSceneModule comes here before it makes the call, so the line appears even when the
 * entry's word is 0.
 */
#include "game/scene/flow/records/scene_modules.h"

#include <algorithm>
#include <iterator>

#include "rex/logging/log.h"

namespace {

// The entries that start a screen (an event scene and a battle among them) and
// those that release one.
constexpr SceneModule kScreenEntries[] = {
    kModuleFrontMenuStart,      kModuleFrontMenuRelease,      kModuleScreenAStart,        kModuleScreenJStart,
    kModuleScreenJRelease,      kModuleScreenKStart,          kModuleScreenKRelease,      kModuleScreenHStart,
    kModuleScreenHRelease,      kModuleScreenGStart,          kModuleScreenGRelease,      kModuleBigMenuStart,
    kModuleBigMenuRelease,      kModuleScreenMPageAStart,     kModuleScreenMPageBStart,   kModuleScreenMPageCStart,
    kModuleScreenMPageDStart,   kModuleScreenMRelease,        kModuleScreenM2Release,     kModuleScreenM3Release,
    kModuleHubScreenStart,      kModuleHubScreenRelease,      kModuleScreenPStart,        kModuleScreenPRelease,
    kModuleSceneScreenAStart,   kModuleSceneScreenAStartTwin, kModuleSceneScreenARelease, kModuleSceneVoiceScreenStart,
    kModuleSceneScreenBRelease, kModuleBattleStart,           kModuleBattleTeardown,      kModuleEventSceneRequestNext,
    kModuleEventSceneRelease,
};

}  // namespace

void SceneModuleLogScreen(SceneModule entry) {
  // The list is kept by hand: an entry added to QVR1_SCENE_MODULES stays silent until it is listed
  // here too.
  if (std::ranges::find(kScreenEntries, entry) == std::end(kScreenEntries)) return;
  // Enum and names expand from the same macro list, so an entry's value is also its name's index.
  rex::log::Get("scene").info("screen: {}", kSceneModuleNames[entry]);
}
