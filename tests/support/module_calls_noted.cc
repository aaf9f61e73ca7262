/*
 * Stands between the game and two tables of function words, so that a test can hear the calls made
 * through them as named steps. A ModuleCallsNoted object copies both tables, writes a wrapper over
 * the words it lists, and puts the copies back when it goes. A wrapper hands its name, its saved
 * word and its arguments to Noted, which asks step_watch first and, unless the watcher takes the
 * call over, runs the saved function. The copies are file-wide state the wrappers share, so such
 * objects may live one after another but not together.
 */
#include "tests/support/module_calls_noted.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>
#include <variant>

#include "game/core/steps/step_watch.h"
#include "game/scene/battle_scene/battle_scene_calls.h"
#include "game/scene/flow/records/scene_modules.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"

namespace {

// What the words held when the noting began.
SceneModuleTable gModulesBefore{};
// Both copies live at file level because the wrappers are plain functions and have no object to
// read them from. They are zero until the first ModuleCallsNoted is built and keep their contents
// after it ends, until the next one copies the tables again. A wrapper must take its word from
// here and not from the live table: there it would find itself and call itself without end.
BattleSceneCallTable gCallsBefore{};

// What a call through a word of 0 gives: a call without a result gives nothing.
template <typename R>
using AbsentResult = std::conditional_t<std::is_void_v<R>, std::monostate, R>;

// Notes the call as a step named after the entry; unless the watcher takes it
// over, runs the function the word held before as a running step, so that the
// calls it makes are not heard, or gives `absent` when the word held none.
template <typename R, typename... P>
R NotedOr([[maybe_unused]] AbsentResult<R> absent, std::string_view name, uint32_t before, P... arguments) {
  // One value for each argument, in parameter order; a call without arguments gives an array of
  // size 0, which is valid. The conversion is for the watcher alone: the call further down passes
  // the untouched arguments, so nothing is lost there by the trip through StepValue.
  const std::array<StepValue, sizeof...(P)> values{step_watch::ToValue(arguments)...};
  // The watcher is asked before the word is looked at, so a call through an empty word is still
  // noted, and a test can take it over and answer it. An empty optional means the watcher leaves
  // the call alone; a value means it has taken the call over.
  if (const std::optional<StepValue> result = step_watch::Hear(name, values)) {
    // The function that the word held does not run in this case. The name goes along with the
    // watcher's value, and R tells TakenOver which type the caller expects back, including void.
    return step_watch::TakenOver<R>(name, *result);
  }
  // A word of 0 holds no function, so it must not reach GuestCall. This test stands after the
  // hearing: moved up, it would silence the steps of modules that are not there.
  if (before == 0) {
    // The choice is made at compile time because one body serves both kinds of call. For a void R,
    // `absent` is a std::monostate, and returning it from a void function would not compile; the
    // branch that does not apply is dropped when the template is instantiated.
    if constexpr (std::is_void_v<R>) {
      return;
    } else {
      // Reached with an empty word and a watcher that did not answer. Through Noted this is 0, so
      // DialogOutcome gives 0 here, while EffectStageLoadCheck passes its own value and gives 1.
      return absent;
    }
  }
  // It needs a name: an unnamed temporary would be gone at the semicolon, before the call below
  // starts. It also has to come after Hear, because made earlier it would keep this very call from
  // being heard. It lasts until the function returns, so it covers the whole call, and the result
  // is taken before it ends.
  const step_watch::Running running;
  // P was deduced from the wrapper's parameters, so the wrapper's signature settles the argument
  // types used for this call, and R the type read back. If the function calls through one of the
  // noted words in turn, that word's wrapper is entered as usual, since the live tables still hold
  // the wrappers, and it makes a Running of its own inside this one.
  return rex::GuestCall<R>(before, arguments...);
}

// As NotedOr, giving 0 (or nothing) when the word held no function.
template <typename R, typename... P>
R Noted(std::string_view name, uint32_t before, P... arguments) {
  // The braces value-initialise AbsentResult<R>: 0 for the integer types, 0.0f for float and an
  // empty std::monostate for void. R cannot be deduced from the arguments, so wrappers must write
  // it out; P follows from what they pass.
  return NotedOr<R>({}, name, before, arguments...);
}

}  // namespace

// The pattern of the wrappers below: the step name is the function's name without its prefix, and
// the slot constant is the same name after kModule. The constant appears here and again in the
// constructor's list, and the two must agree. If they differed, a call through one word would run
// the function saved from another. The names are string literals, so the string_view stays valid
// for the whole run.
void McnModuleScreenTransitionInit() {
  return Noted<void>("ScreenTransitionInit", gModulesBefore.slots[kModuleScreenTransitionInit]);
}
// The macro takes the wrapper by its name, and so does the constructor's list. A wrapper that is
// added or renamed therefore has to be kept in step in three places: its definition, this line and
// its entry in the list.
REX_FUNC(McnModuleScreenTransitionInit);
void McnModuleScreenTransitionReset() {
  return Noted<void>("ScreenTransitionReset", gModulesBefore.slots[kModuleScreenTransitionReset]);
}
REX_FUNC(McnModuleScreenTransitionReset);
// With a = 1, b = 20 and c = 0, the watcher hears "TransitionStartCover" with three values in that
// order. If it does not answer, the saved function gets the same 1, 20 and 0 in their own types,
// int32_t first and then two uint32_t.
void McnModuleTransitionStartCover(int32_t a, uint32_t b, uint32_t c) {
  return Noted<void>("TransitionStartCover", gModulesBefore.slots[kModuleTransitionStartCover], a, b, c);
}
REX_FUNC(McnModuleTransitionStartCover);
// A word and a step of its own, with two arguments where TransitionStartCover has three. A test
// that waits for one of these names does not hear the other, unless it looks for both.
void McnModuleTransitionStartCoverSound(int32_t a, uint32_t b) {
  return Noted<void>("TransitionStartCoverSound", gModulesBefore.slots[kModuleTransitionStartCoverSound], a, b);
}
REX_FUNC(McnModuleTransitionStartCoverSound);
// Takes the same parameter types as TransitionStartCover, so a swap of the two slot constants
// would still compile. The step would then carry the right name while the wrong function ran,
// which makes the constant the thing to check after copying a wrapper.
void McnModuleTransitionStartUncover(int32_t a, uint32_t b, uint32_t c) {
  return Noted<void>("TransitionStartUncover", gModulesBefore.slots[kModuleTransitionStartUncover], a, b, c);
}
REX_FUNC(McnModuleTransitionStartUncover);
void McnModuleTransitionDrawA(int32_t a) {
  return Noted<void>("TransitionDrawA", gModulesBefore.slots[kModuleTransitionDrawA], a);
}
REX_FUNC(McnModuleTransitionDrawA);
void McnModuleDialogReset() { return Noted<void>("DialogReset", gModulesBefore.slots[kModuleDialogReset]); }
REX_FUNC(McnModuleDialogReset);
void McnModuleDialogClose() { return Noted<void>("DialogClose", gModulesBefore.slots[kModuleDialogClose]); }
REX_FUNC(McnModuleDialogClose);
// The longest argument list here: signed, three unsigned, signed. The order matters twice, since
// the watcher sees the values by position and the saved function receives them by position. The
// caller gets the watcher's value if it took the call over, else the function's result, or 0 for
// an empty word.
int32_t McnModuleDialogOpenForScreen(int32_t a, uint32_t b, uint32_t c, uint32_t d, int32_t e) {
  return Noted<int32_t>("DialogOpenForScreen", gModulesBefore.slots[kModuleDialogOpenForScreen], a, b, c, d, e);
}
REX_FUNC(McnModuleDialogOpenForScreen);
// Traced with an empty word: the array of values has size 0, Hear is given "DialogOutcome", and
// when it returns nothing the zero test ends the call with 0. With a function in the word, that
// function's result goes to the caller unchanged.
int32_t McnModuleDialogOutcome() { return Noted<int32_t>("DialogOutcome", gModulesBefore.slots[kModuleDialogOutcome]); }
REX_FUNC(McnModuleDialogOutcome);
// Two arguments here against the three of TransitionStartUncover. The count has to match the
// function in this word, because GuestCall is given exactly the arguments listed on the call and
// has no other source for a third.
void McnModuleTransitionStartUncoverFull(int32_t a, uint32_t b) {
  return Noted<void>("TransitionStartUncoverFull", gModulesBefore.slots[kModuleTransitionStartUncoverFull], a, b);
}
REX_FUNC(McnModuleTransitionStartUncoverFull);
void McnModuleSpriteSheetRelocate(uint32_t a) {
  return Noted<void>("SpriteSheetRelocate", gModulesBefore.slots[kModuleSpriteSheetRelocate], a);
}
REX_FUNC(McnModuleSpriteSheetRelocate);
// The last argument is a float and must stay one down the whole path. Declared as an integer, a
// value such as 0.5 would be cut to 0 on entry, and both the watcher and the saved function would
// get the changed value.
void McnModuleDrawListAdd(uint32_t a, uint32_t b, uint32_t c, float d) {
  return Noted<void>("DrawListAdd", gModulesBefore.slots[kModuleDrawListAdd], a, b, c, d);
}
REX_FUNC(McnModuleDrawListAdd);
void McnModuleViewSetTarget(uint32_t a, uint32_t b) {
  return Noted<void>("ViewSetTarget", gModulesBefore.slots[kModuleViewSetTarget], a, b);
}
REX_FUNC(McnModuleViewSetTarget);
void McnModuleViewTargetReset() { return Noted<void>("ViewTargetReset", gModulesBefore.slots[kModuleViewTargetReset]); }
REX_FUNC(McnModuleViewTargetReset);
// The result is unsigned, and an empty word gives 0. A test that needs the caller to get some
// other value without a function in the word has to take the step over, as the hearing comes
// before the test for 0.
uint32_t McnModuleViewParamBlockCreate(uint32_t a, uint32_t b) {
  return Noted<uint32_t>("ViewParamBlockCreate", gModulesBefore.slots[kModuleViewParamBlockCreate], a, b);
}
REX_FUNC(McnModuleViewParamBlockCreate);
// The second argument is signed while the first is not. A negative b, such as -1, is thus offered
// to the watcher as -1 and not as the large unsigned number with the same bits.
void McnModuleViewRender3D(uint32_t a, int32_t b) {
  return Noted<void>("ViewRender3D", gModulesBefore.slots[kModuleViewRender3D], a, b);
}
REX_FUNC(McnModuleViewRender3D);
void McnModuleEffectStageRequest(int32_t a) {
  return Noted<void>("EffectStageRequest", gModulesBefore.slots[kModuleEffectStageRequest], a);
}
REX_FUNC(McnModuleEffectStageRequest);
void McnModuleEffectStageInstall() {
  return Noted<void>("EffectStageInstall", gModulesBefore.slots[kModuleEffectStageInstall]);
}
REX_FUNC(McnModuleEffectStageInstall);
// Starting, stopping, releasing, restarting and shutting down the effect system are separate words
// with separate names. The wrappers keep no record of which came before, so the order a test hears
// is simply the order in which the game made the calls.
void McnModuleEffectSystemStart(int32_t a) {
  return Noted<void>("EffectSystemStart", gModulesBefore.slots[kModuleEffectSystemStart], a);
}
REX_FUNC(McnModuleEffectSystemStart);
void McnModuleEffectSystemStop() {
  return Noted<void>("EffectSystemStop", gModulesBefore.slots[kModuleEffectSystemStop]);
}
REX_FUNC(McnModuleEffectSystemStop);
void McnModuleEffectSystemRelease() {
  return Noted<void>("EffectSystemRelease", gModulesBefore.slots[kModuleEffectSystemRelease]);
}
REX_FUNC(McnModuleEffectSystemRelease);
// Nothing is gathered up or counted here: a call made in every frame asks the watcher in every
// frame. A test that runs many frames must expect the name as many times as the word was called
// outside a running step.
void McnModuleEffectTasksUpdate() {
  return Noted<void>("EffectTasksUpdate", gModulesBefore.slots[kModuleEffectTasksUpdate]);
}
REX_FUNC(McnModuleEffectTasksUpdate);
void McnModuleEffectFrameBegin() {
  return Noted<void>("EffectFrameBegin", gModulesBefore.slots[kModuleEffectFrameBegin]);
}
REX_FUNC(McnModuleEffectFrameBegin);
void McnModuleEffectTasksDrawMain() {
  return Noted<void>("EffectTasksDrawMain", gModulesBefore.slots[kModuleEffectTasksDrawMain]);
}
REX_FUNC(McnModuleEffectTasksDrawMain);
void McnModuleEffectTasksDrawLayers() {
  return Noted<void>("EffectTasksDrawLayers", gModulesBefore.slots[kModuleEffectTasksDrawLayers]);
}
REX_FUNC(McnModuleEffectTasksDrawLayers);
// The one wrapper that goes to NotedOr directly, because Noted would give 0 for an empty word. The
// value 1 serves that case alone: a watcher that takes the call over decides the result itself,
// and with a function in the word its own result is returned, 0 included.
int32_t McnModuleEffectStageLoadCheck() {
  // Without a stage system the stage counts as loaded, as the battle answers for an empty word.
  return NotedOr<int32_t>(1, "EffectStageLoadCheck", gModulesBefore.slots[kModuleEffectStageLoadCheck]);
}
REX_FUNC(McnModuleEffectStageLoadCheck);
// The argument is seen by the watcher even when the word is empty, so a test can check which
// number was asked for without any loading function in place.
void McnModuleEffectStageFilesLoad(int32_t a) {
  return Noted<void>("EffectStageFilesLoad", gModulesBefore.slots[kModuleEffectStageFilesLoad], a);
}
REX_FUNC(McnModuleEffectStageFilesLoad);
void McnModuleEffectSystemRestart() {
  return Noted<void>("EffectSystemRestart", gModulesBefore.slots[kModuleEffectSystemRestart]);
}
REX_FUNC(McnModuleEffectSystemRestart);
void McnModuleEffectSystemShutdown() {
  return Noted<void>("EffectSystemShutdown", gModulesBefore.slots[kModuleEffectSystemShutdown]);
}
REX_FUNC(McnModuleEffectSystemShutdown);
void McnModuleEffectKillBattleKinds() {
  return Noted<void>("EffectKillBattleKinds", gModulesBefore.slots[kModuleEffectKillBattleKinds]);
}
REX_FUNC(McnModuleEffectKillBattleKinds);
void McnModuleEffectStageRelease() {
  return Noted<void>("EffectStageRelease", gModulesBefore.slots[kModuleEffectStageRelease]);
}
REX_FUNC(McnModuleEffectStageRelease);
void McnModuleEffectFogApplyStage() {
  return Noted<void>("EffectFogApplyStage", gModulesBefore.slots[kModuleEffectFogApplyStage]);
}
REX_FUNC(McnModuleEffectFogApplyStage);
// A result of 0 can have two sources: an empty word, or a saved function that itself returned 0.
// The caller cannot tell them apart, and neither can this wrapper's step, which is heard before
// there is a result.
uint32_t McnModuleEffectFogPresetGet() {
  return Noted<uint32_t>("EffectFogPresetGet", gModulesBefore.slots[kModuleEffectFogPresetGet]);
}
REX_FUNC(McnModuleEffectFogPresetGet);
// The wrapper passes the word on as a bare number and does not look at what it stands for. A 0
// that came from EffectFogPresetGet would reach the saved function as 0, with no check on the way.
void McnModuleEffectFogApply(uint32_t a) {
  return Noted<void>("EffectFogApply", gModulesBefore.slots[kModuleEffectFogApply], a);
}
REX_FUNC(McnModuleEffectFogApply);
void McnModuleEffectSpawnTwoPartB(uint32_t a, uint32_t b) {
  return Noted<void>("EffectSpawnTwoPartB", gModulesBefore.slots[kModuleEffectSpawnTwoPartB], a, b);
}
REX_FUNC(McnModuleEffectSpawnTwoPartB);
void McnModuleStageObjectsRespawn() {
  return Noted<void>("StageObjectsRespawn", gModulesBefore.slots[kModuleStageObjectsRespawn]);
}
REX_FUNC(McnModuleStageObjectsRespawn);
// Two floats and an unsigned word, with a float result. For an empty word the result is 0.0f and
// not one of the inputs, so a caller that keeps the result as its new value ends up with zero.
float McnModuleEffectStageFighterUpdate(float a, float b, uint32_t c) {
  return Noted<float>("EffectStageFighterUpdate", gModulesBefore.slots[kModuleEffectStageFighterUpdate], a, b, c);
}
REX_FUNC(McnModuleEffectStageFighterUpdate);
// Like the wrapper before it in both float arguments and in the result, but without the trailing
// word. This one and the C wrapper have identical signatures, so only the slot constant and the
// name keep them apart.
float McnModuleEffectStageFighterUpdateB(float a, float b) {
  return Noted<float>("EffectStageFighterUpdateB", gModulesBefore.slots[kModuleEffectStageFighterUpdateB], a, b);
}
REX_FUNC(McnModuleEffectStageFighterUpdateB);
float McnModuleEffectStageFighterUpdateC(float a, float b) {
  return Noted<float>("EffectStageFighterUpdateC", gModulesBefore.slots[kModuleEffectStageFighterUpdateC], a, b);
}
REX_FUNC(McnModuleEffectStageFighterUpdateC);
// Takes three unsigned words and gives a signed result. A watcher can stand in for the function by
// answering with a number, but what the function would have done besides returning is then left
// out, since it does not run.
int32_t McnModuleEffectPartsUpdateA(uint32_t a, uint32_t b, uint32_t c) {
  return Noted<int32_t>("EffectPartsUpdateA", gModulesBefore.slots[kModuleEffectPartsUpdateA], a, b, c);
}
REX_FUNC(McnModuleEffectPartsUpdateA);
int32_t McnModuleEffectPartsUpdateB(uint32_t a, uint32_t b, uint32_t c) {
  return Noted<int32_t>("EffectPartsUpdateB", gModulesBefore.slots[kModuleEffectPartsUpdateB], a, b, c);
}
REX_FUNC(McnModuleEffectPartsUpdateB);
// Two words where A and B take three. A pattern copied from those would still find its P by
// deduction, so the compiler does not check the count against the function that the word holds.
int32_t McnModuleEffectPartsUpdateC(uint32_t a, uint32_t b) {
  return Noted<int32_t>("EffectPartsUpdateC", gModulesBefore.slots[kModuleEffectPartsUpdateC], a, b);
}
REX_FUNC(McnModuleEffectPartsUpdateC);
// Gives no result in spite of its name, so whatever the saved function hands over must travel by
// another way than the return value. The wrapper itself neither reads nor writes through a. When
// the watcher takes the call over, or the word is empty, nothing is handed over from here.
void McnModuleEffectStageParamGet(uint32_t a) {
  return Noted<void>("EffectStageParamGet", gModulesBefore.slots[kModuleEffectStageParamGet], a);
}
REX_FUNC(McnModuleEffectStageParamGet);
void McnModuleEffectStageVectorGet(uint32_t a, uint32_t b) {
  return Noted<void>("EffectStageVectorGet", gModulesBefore.slots[kModuleEffectStageVectorGet], a, b);
}
REX_FUNC(McnModuleEffectStageVectorGet);
void McnModuleEffectStageSixFlagSet() {
  return Noted<void>("EffectStageSixFlagSet", gModulesBefore.slots[kModuleEffectStageSixFlagSet]);
}
REX_FUNC(McnModuleEffectStageSixFlagSet);
// Signed, unsigned, signed: the slots of the argument list are not interchangeable even though
// each fits in 32 bits. Integer conversions are implicit, so arguments in the wrong order would
// compile without an error.
void McnModuleEffectFighterSlotSet(int32_t a, uint32_t b, int32_t c) {
  return Noted<void>("EffectFighterSlotSet", gModulesBefore.slots[kModuleEffectFighterSlotSet], a, b, c);
}
REX_FUNC(McnModuleEffectFighterSlotSet);
void McnModuleEffectMatrixSetup(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return Noted<void>("EffectMatrixSetup", gModulesBefore.slots[kModuleEffectMatrixSetup], a, b, c, d);
}
REX_FUNC(McnModuleEffectMatrixSetup);
void McnModuleScriptContextsInit() {
  return Noted<void>("ScriptContextsInit", gModulesBefore.slots[kModuleScriptContextsInit]);
}
REX_FUNC(McnModuleScriptContextsInit);
void McnModuleEventSceneReset() { return Noted<void>("EventSceneReset", gModulesBefore.slots[kModuleEventSceneReset]); }
REX_FUNC(McnModuleEventSceneReset);
void McnModuleEventSceneBlockReset() {
  return Noted<void>("EventSceneBlockReset", gModulesBefore.slots[kModuleEventSceneBlockReset]);
}
REX_FUNC(McnModuleEventSceneBlockReset);
// The argument names what is started, and the watcher sees it as the step's first value.
// EventSceneStartForMode below takes nothing, so a test that hears that name must learn the choice
// from somewhere other than the step.
void McnModuleEventSceneStart(int32_t a) {
  return Noted<void>("EventSceneStart", gModulesBefore.slots[kModuleEventSceneStart], a);
}
REX_FUNC(McnModuleEventSceneStart);
void McnModuleEventSceneStartForMode() {
  return Noted<void>("EventSceneStartForMode", gModulesBefore.slots[kModuleEventSceneStartForMode]);
}
REX_FUNC(McnModuleEventSceneStartForMode);
void McnModuleEventSceneRequestNext() {
  return Noted<void>("EventSceneRequestNext", gModulesBefore.slots[kModuleEventSceneRequestNext]);
}
REX_FUNC(McnModuleEventSceneRequestNext);
// Heard before it runs, like the rest: at the moment the watcher gets this step the saved function
// has not yet changed anything. A check made from inside the watcher therefore sees the state
// before the swap.
void McnModuleEventSceneSwapSlot() {
  return Noted<void>("EventSceneSwapSlot", gModulesBefore.slots[kModuleEventSceneSwapSlot]);
}
REX_FUNC(McnModuleEventSceneSwapSlot);
void McnModuleEventSceneSlotRelease() {
  return Noted<void>("EventSceneSlotRelease", gModulesBefore.slots[kModuleEventSceneSlotRelease]);
}
REX_FUNC(McnModuleEventSceneSlotRelease);
void McnModuleEventSceneRelease() {
  return Noted<void>("EventSceneRelease", gModulesBefore.slots[kModuleEventSceneRelease]);
}
REX_FUNC(McnModuleEventSceneRelease);
void McnModuleEventResourcesRequest() {
  return Noted<void>("EventResourcesRequest", gModulesBefore.slots[kModuleEventResourcesRequest]);
}
REX_FUNC(McnModuleEventResourcesRequest);
void McnModuleEventResourcesRelease() {
  return Noted<void>("EventResourcesRelease", gModulesBefore.slots[kModuleEventResourcesRelease]);
}
REX_FUNC(McnModuleEventResourcesRelease);
void McnModuleEventResourcesReset() {
  return Noted<void>("EventResourcesReset", gModulesBefore.slots[kModuleEventResourcesReset]);
}
REX_FUNC(McnModuleEventResourcesReset);
void McnModuleScreenAResourcesLoad() {
  return Noted<void>("ScreenAResourcesLoad", gModulesBefore.slots[kModuleScreenAResourcesLoad]);
}
REX_FUNC(McnModuleScreenAResourcesLoad);
void McnModuleScreenAResourcesRelease() {
  return Noted<void>("ScreenAResourcesRelease", gModulesBefore.slots[kModuleScreenAResourcesRelease]);
}
REX_FUNC(McnModuleScreenAResourcesRelease);
void McnModuleScreenM2Prepare() { return Noted<void>("ScreenM2Prepare", gModulesBefore.slots[kModuleScreenM2Prepare]); }
REX_FUNC(McnModuleScreenM2Prepare);
void McnModuleBattlePlatformSetup() {
  return Noted<void>("BattlePlatformSetup", gModulesBefore.slots[kModuleBattlePlatformSetup]);
}
REX_FUNC(McnModuleBattlePlatformSetup);
// If the function run here calls other noted words, those calls do not appear as steps of their
// own, because they happen inside this running step. To hear them, a test has to look at a call
// made from outside, or take this step over and make the calls itself.
void McnModuleBattleLoad(int32_t a) { return Noted<void>("BattleLoad", gModulesBefore.slots[kModuleBattleLoad], a); }
REX_FUNC(McnModuleBattleLoad);
void McnModuleBattleStart() { return Noted<void>("BattleStart", gModulesBefore.slots[kModuleBattleStart]); }
REX_FUNC(McnModuleBattleStart);
void McnModuleBattleTeardown() { return Noted<void>("BattleTeardown", gModulesBefore.slots[kModuleBattleTeardown]); }
REX_FUNC(McnModuleBattleTeardown);
void McnModuleBattleSystemsReset() {
  return Noted<void>("BattleSystemsReset", gModulesBefore.slots[kModuleBattleSystemsReset]);
}
REX_FUNC(McnModuleBattleSystemsReset);
void McnModuleHudReset() { return Noted<void>("HudReset", gModulesBefore.slots[kModuleHudReset]); }
REX_FUNC(McnModuleHudReset);
void McnModuleCameraReset() { return Noted<void>("CameraReset", gModulesBefore.slots[kModuleCameraReset]); }
REX_FUNC(McnModuleCameraReset);
void McnModuleComAiReset() { return Noted<void>("ComAiReset", gModulesBefore.slots[kModuleComAiReset]); }
REX_FUNC(McnModuleComAiReset);
void McnModulePadsClearAll() { return Noted<void>("PadsClearAll", gModulesBefore.slots[kModulePadsClearAll]); }
REX_FUNC(McnModulePadsClearAll);
// Carries one word, whereas SettingsApplyLoaded carries none. They are two slots, and a watcher
// that takes over the first leaves the second running its saved function.
void McnModuleSettingsApply(uint32_t a) {
  return Noted<void>("SettingsApply", gModulesBefore.slots[kModuleSettingsApply], a);
}
REX_FUNC(McnModuleSettingsApply);
void McnModuleSettingsApplyLoaded() {
  return Noted<void>("SettingsApplyLoaded", gModulesBefore.slots[kModuleSettingsApplyLoaded]);
}
REX_FUNC(McnModuleSettingsApplyLoaded);
// Two signed numbers, passed on in this order. With a = 2 and b = 0 the watcher gets the values 2
// and 0, and the saved function is called with the same pair.
void McnModuleFrontMenuLoad(int32_t a, int32_t b) {
  return Noted<void>("FrontMenuLoad", gModulesBefore.slots[kModuleFrontMenuLoad], a, b);
}
REX_FUNC(McnModuleFrontMenuLoad);
void McnModuleFrontMenuStart() { return Noted<void>("FrontMenuStart", gModulesBefore.slots[kModuleFrontMenuStart]); }
REX_FUNC(McnModuleFrontMenuStart);
void McnModuleFrontMenuRelease() {
  return Noted<void>("FrontMenuRelease", gModulesBefore.slots[kModuleFrontMenuRelease]);
}
REX_FUNC(McnModuleFrontMenuRelease);
void McnModuleFrontMenuStateReset() {
  return Noted<void>("FrontMenuStateReset", gModulesBefore.slots[kModuleFrontMenuStateReset]);
}
REX_FUNC(McnModuleFrontMenuStateReset);
// A different slot from the one behind SceneScreenAStart further down, in spite of the close
// names. The step names differ by the leading "Scene", so a watcher that compares whole names
// keeps them apart.
void McnModuleScreenAStart() { return Noted<void>("ScreenAStart", gModulesBefore.slots[kModuleScreenAStart]); }
REX_FUNC(McnModuleScreenAStart);
void McnModuleScreenJLoad() { return Noted<void>("ScreenJLoad", gModulesBefore.slots[kModuleScreenJLoad]); }
REX_FUNC(McnModuleScreenJLoad);
void McnModuleScreenJStart() { return Noted<void>("ScreenJStart", gModulesBefore.slots[kModuleScreenJStart]); }
REX_FUNC(McnModuleScreenJStart);
void McnModuleScreenJRelease() { return Noted<void>("ScreenJRelease", gModulesBefore.slots[kModuleScreenJRelease]); }
REX_FUNC(McnModuleScreenJRelease);
void McnModuleScreenJReset() { return Noted<void>("ScreenJReset", gModulesBefore.slots[kModuleScreenJReset]); }
REX_FUNC(McnModuleScreenJReset);
void McnModuleScreenKLoad() { return Noted<void>("ScreenKLoad", gModulesBefore.slots[kModuleScreenKLoad]); }
REX_FUNC(McnModuleScreenKLoad);
void McnModuleScreenKStart() { return Noted<void>("ScreenKStart", gModulesBefore.slots[kModuleScreenKStart]); }
REX_FUNC(McnModuleScreenKStart);
void McnModuleScreenKRelease() { return Noted<void>("ScreenKRelease", gModulesBefore.slots[kModuleScreenKRelease]); }
REX_FUNC(McnModuleScreenKRelease);
void McnModuleScreenKReset() { return Noted<void>("ScreenKReset", gModulesBefore.slots[kModuleScreenKReset]); }
REX_FUNC(McnModuleScreenKReset);
void McnModuleScreenHStart() { return Noted<void>("ScreenHStart", gModulesBefore.slots[kModuleScreenHStart]); }
REX_FUNC(McnModuleScreenHStart);
// Release and Close are two words of this screen, each with its own step. An empty one does
// nothing when called and does not fall back on the other.
void McnModuleScreenHRelease() { return Noted<void>("ScreenHRelease", gModulesBefore.slots[kModuleScreenHRelease]); }
REX_FUNC(McnModuleScreenHRelease);
void McnModuleScreenHClose() { return Noted<void>("ScreenHClose", gModulesBefore.slots[kModuleScreenHClose]); }
REX_FUNC(McnModuleScreenHClose);
void McnModuleScreenHReset() { return Noted<void>("ScreenHReset", gModulesBefore.slots[kModuleScreenHReset]); }
REX_FUNC(McnModuleScreenHReset);
void McnModuleScreenGLoad() { return Noted<void>("ScreenGLoad", gModulesBefore.slots[kModuleScreenGLoad]); }
REX_FUNC(McnModuleScreenGLoad);
void McnModuleScreenGStart() { return Noted<void>("ScreenGStart", gModulesBefore.slots[kModuleScreenGStart]); }
REX_FUNC(McnModuleScreenGStart);
void McnModuleScreenGRelease() { return Noted<void>("ScreenGRelease", gModulesBefore.slots[kModuleScreenGRelease]); }
REX_FUNC(McnModuleScreenGRelease);
void McnModuleScreenGReset() { return Noted<void>("ScreenGReset", gModulesBefore.slots[kModuleScreenGReset]); }
REX_FUNC(McnModuleScreenGReset);
void McnModuleBigMenuLoad() { return Noted<void>("BigMenuLoad", gModulesBefore.slots[kModuleBigMenuLoad]); }
REX_FUNC(McnModuleBigMenuLoad);
void McnModuleBigMenuStart() { return Noted<void>("BigMenuStart", gModulesBefore.slots[kModuleBigMenuStart]); }
REX_FUNC(McnModuleBigMenuStart);
void McnModuleBigMenuRelease() { return Noted<void>("BigMenuRelease", gModulesBefore.slots[kModuleBigMenuRelease]); }
REX_FUNC(McnModuleBigMenuRelease);
void McnModuleScreenMLoad() { return Noted<void>("ScreenMLoad", gModulesBefore.slots[kModuleScreenMLoad]); }
REX_FUNC(McnModuleScreenMLoad);
void McnModuleScreenMRelease() { return Noted<void>("ScreenMRelease", gModulesBefore.slots[kModuleScreenMRelease]); }
REX_FUNC(McnModuleScreenMRelease);
// Pages A to D have a slot each, so the page is told by the step's name and not by an argument. A
// test that follows the pages has to know four names.
void McnModuleScreenMPageAStart() {
  return Noted<void>("ScreenMPageAStart", gModulesBefore.slots[kModuleScreenMPageAStart]);
}
REX_FUNC(McnModuleScreenMPageAStart);
void McnModuleScreenMPageBStart() {
  return Noted<void>("ScreenMPageBStart", gModulesBefore.slots[kModuleScreenMPageBStart]);
}
REX_FUNC(McnModuleScreenMPageBStart);
void McnModuleScreenMPageCStart() {
  return Noted<void>("ScreenMPageCStart", gModulesBefore.slots[kModuleScreenMPageCStart]);
}
REX_FUNC(McnModuleScreenMPageCStart);
void McnModuleScreenMPageDStart() {
  return Noted<void>("ScreenMPageDStart", gModulesBefore.slots[kModuleScreenMPageDStart]);
}
REX_FUNC(McnModuleScreenMPageDStart);
void McnModuleScreenM2Load() { return Noted<void>("ScreenM2Load", gModulesBefore.slots[kModuleScreenM2Load]); }
REX_FUNC(McnModuleScreenM2Load);
void McnModuleScreenM2Release() { return Noted<void>("ScreenM2Release", gModulesBefore.slots[kModuleScreenM2Release]); }
REX_FUNC(McnModuleScreenM2Release);
void McnModuleScreenM3Release() { return Noted<void>("ScreenM3Release", gModulesBefore.slots[kModuleScreenM3Release]); }
REX_FUNC(McnModuleScreenM3Release);
void McnModuleScreenMReset() { return Noted<void>("ScreenMReset", gModulesBefore.slots[kModuleScreenMReset]); }
REX_FUNC(McnModuleScreenMReset);
void McnModuleHubScreenLoad() { return Noted<void>("HubScreenLoad", gModulesBefore.slots[kModuleHubScreenLoad]); }
REX_FUNC(McnModuleHubScreenLoad);
void McnModuleHubScreenStart() { return Noted<void>("HubScreenStart", gModulesBefore.slots[kModuleHubScreenStart]); }
REX_FUNC(McnModuleHubScreenStart);
void McnModuleHubScreenRelease() {
  return Noted<void>("HubScreenRelease", gModulesBefore.slots[kModuleHubScreenRelease]);
}
REX_FUNC(McnModuleHubScreenRelease);
void McnModuleHubScreenReset() { return Noted<void>("HubScreenReset", gModulesBefore.slots[kModuleHubScreenReset]); }
REX_FUNC(McnModuleHubScreenReset);
// Not the same word as HubScreenReset above. Since the wrappers have no state of their own,
// calling one reset neither implies nor blocks the other, and both are heard if both are called.
void McnModuleHubSubScreensReset() {
  return Noted<void>("HubSubScreensReset", gModulesBefore.slots[kModuleHubSubScreensReset]);
}
REX_FUNC(McnModuleHubSubScreensReset);
void McnModuleScreenBReset() { return Noted<void>("ScreenBReset", gModulesBefore.slots[kModuleScreenBReset]); }
REX_FUNC(McnModuleScreenBReset);
void McnModuleScreenCReset() { return Noted<void>("ScreenCReset", gModulesBefore.slots[kModuleScreenCReset]); }
REX_FUNC(McnModuleScreenCReset);
void McnModuleScreenDReset() { return Noted<void>("ScreenDReset", gModulesBefore.slots[kModuleScreenDReset]); }
REX_FUNC(McnModuleScreenDReset);
void McnModuleScreenEReset() { return Noted<void>("ScreenEReset", gModulesBefore.slots[kModuleScreenEReset]); }
REX_FUNC(McnModuleScreenEReset);
// The load takes a number while start, release and reset of the same screen take none. The number
// is therefore visible to a test at this step and at no later one of this screen.
void McnModuleScreenPLoad(int32_t a) { return Noted<void>("ScreenPLoad", gModulesBefore.slots[kModuleScreenPLoad], a); }
REX_FUNC(McnModuleScreenPLoad);
void McnModuleScreenPStart() { return Noted<void>("ScreenPStart", gModulesBefore.slots[kModuleScreenPStart]); }
REX_FUNC(McnModuleScreenPStart);
void McnModuleScreenPRelease() { return Noted<void>("ScreenPRelease", gModulesBefore.slots[kModuleScreenPRelease]); }
REX_FUNC(McnModuleScreenPRelease);
void McnModuleScreenPReset() { return Noted<void>("ScreenPReset", gModulesBefore.slots[kModuleScreenPReset]); }
REX_FUNC(McnModuleScreenPReset);
void McnModuleSkillCardReset() { return Noted<void>("SkillCardReset", gModulesBefore.slots[kModuleSkillCardReset]); }
REX_FUNC(McnModuleSkillCardReset);
void McnModulePanelWidgetReset() {
  return Noted<void>("PanelWidgetReset", gModulesBefore.slots[kModulePanelWidgetReset]);
}
REX_FUNC(McnModulePanelWidgetReset);
void McnModuleSceneFilesLoadA() { return Noted<void>("SceneFilesLoadA", gModulesBefore.slots[kModuleSceneFilesLoadA]); }
REX_FUNC(McnModuleSceneFilesLoadA);
void McnModuleSceneScreenALoadEntry() {
  return Noted<void>("SceneScreenALoadEntry", gModulesBefore.slots[kModuleSceneScreenALoadEntry]);
}
REX_FUNC(McnModuleSceneScreenALoadEntry);
void McnModuleSceneScreenAStart() {
  return Noted<void>("SceneScreenAStart", gModulesBefore.slots[kModuleSceneScreenAStart]);
}
REX_FUNC(McnModuleSceneScreenAStart);
// A second slot beside SceneScreenAStart, with its own saved word. Even if both words held the
// same function, the name would still tell through which of the two the call came.
void McnModuleSceneScreenAStartTwin() {
  return Noted<void>("SceneScreenAStartTwin", gModulesBefore.slots[kModuleSceneScreenAStartTwin]);
}
REX_FUNC(McnModuleSceneScreenAStartTwin);
void McnModuleSceneScreenARelease() {
  return Noted<void>("SceneScreenARelease", gModulesBefore.slots[kModuleSceneScreenARelease]);
}
REX_FUNC(McnModuleSceneScreenARelease);
void McnModuleSceneScreenAReset() {
  return Noted<void>("SceneScreenAReset", gModulesBefore.slots[kModuleSceneScreenAReset]);
}
REX_FUNC(McnModuleSceneScreenAReset);
void McnModuleSceneScreenCReset() {
  return Noted<void>("SceneScreenCReset", gModulesBefore.slots[kModuleSceneScreenCReset]);
}
REX_FUNC(McnModuleSceneScreenCReset);
// Takes a signed number, unlike SceneFilesLoadA, which takes nothing. The two cannot share a
// wrapper, for the argument has to be both heard and passed on.
void McnModuleSceneFilesLoadB(int32_t a) {
  return Noted<void>("SceneFilesLoadB", gModulesBefore.slots[kModuleSceneFilesLoadB], a);
}
REX_FUNC(McnModuleSceneFilesLoadB);
void McnModuleSceneVoiceScreenStart() {
  return Noted<void>("SceneVoiceScreenStart", gModulesBefore.slots[kModuleSceneVoiceScreenStart]);
}
REX_FUNC(McnModuleSceneVoiceScreenStart);
void McnModuleSceneScreenBRelease() {
  return Noted<void>("SceneScreenBRelease", gModulesBefore.slots[kModuleSceneScreenBRelease]);
}
REX_FUNC(McnModuleSceneScreenBRelease);
// From here on the saved word comes from gCallsBefore and the constants begin with kCall. The two
// sets of constants index different tables, so a kModule constant used here would pick an
// unrelated word. The step carries no mark of its table, which is why the names have to differ
// across both.
void McnCallBattleSceneLoadCommon() {
  return Noted<void>("BattleSceneLoadCommon", gCallsBefore.slots[kCallBattleSceneLoadCommon]);
}
REX_FUNC(McnCallBattleSceneLoadCommon);
void McnCallBattleSceneBindData() {
  return Noted<void>("BattleSceneBindData", gCallsBefore.slots[kCallBattleSceneBindData]);
}
REX_FUNC(McnCallBattleSceneBindData);
void McnCallBattleSceneStep() { return Noted<void>("BattleSceneStep", gCallsBefore.slots[kCallBattleSceneStep]); }
REX_FUNC(McnCallBattleSceneStep);
void McnCallBattleSceneCloseFiles() {
  return Noted<void>("BattleSceneCloseFiles", gCallsBefore.slots[kCallBattleSceneCloseFiles]);
}
REX_FUNC(McnCallBattleSceneCloseFiles);
// A signed number and an unsigned word go in, and nothing comes back. A failure inside the saved
// function could not be reported through this call, so neither the wrapper nor the watcher learns
// of one.
void McnCallBattleInterfaceInit(int32_t a, uint32_t b) {
  return Noted<void>("BattleInterfaceInit", gCallsBefore.slots[kCallBattleInterfaceInit], a, b);
}
REX_FUNC(McnCallBattleInterfaceInit);
void McnCallBattleInterfaceTerm() {
  return Noted<void>("BattleInterfaceTerm", gCallsBefore.slots[kCallBattleInterfaceTerm]);
}
REX_FUNC(McnCallBattleInterfaceTerm);
void McnCallHudLoadResources() { return Noted<void>("HudLoadResources", gCallsBefore.slots[kCallHudLoadResources]); }
REX_FUNC(McnCallHudLoadResources);
void McnCallHudStart() { return Noted<void>("HudStart", gCallsBefore.slots[kCallHudStart]); }
REX_FUNC(McnCallHudStart);
void McnCallHudKillTasks() { return Noted<void>("HudKillTasks", gCallsBefore.slots[kCallHudKillTasks]); }
REX_FUNC(McnCallHudKillTasks);
void McnCallScenePlayersInit(uint32_t a, uint32_t b) {
  return Noted<void>("ScenePlayersInit", gCallsBefore.slots[kCallScenePlayersInit], a, b);
}
REX_FUNC(McnCallScenePlayersInit);
void McnCallScenePlayersReset() { return Noted<void>("ScenePlayersReset", gCallsBefore.slots[kCallScenePlayersReset]); }
REX_FUNC(McnCallScenePlayersReset);
// Both arguments are signed, which makes them easy to swap by mistake. The watcher's first value
// is a and its second is b, the same order in which the saved function gets them.
void McnCallScenePlayerSetObjectWord(int32_t a, int32_t b) {
  return Noted<void>("ScenePlayerSetObjectWord", gCallsBefore.slots[kCallScenePlayerSetObjectWord], a, b);
}
REX_FUNC(McnCallScenePlayerSetObjectWord);
// Four arguments, two signed and then two unsigned. ScenePlayerApply below also has four, but with
// one signed and three unsigned, so the two signatures are not to be copied from one another.
void McnCallScenePlayerStartTask(int32_t a, int32_t b, uint32_t c, uint32_t d) {
  return Noted<void>("ScenePlayerStartTask", gCallsBefore.slots[kCallScenePlayerStartTask], a, b, c, d);
}
REX_FUNC(McnCallScenePlayerStartTask);
void McnCallScenePlayerApply(int32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return Noted<void>("ScenePlayerApply", gCallsBefore.slots[kCallScenePlayerApply], a, b, c, d);
}
REX_FUNC(McnCallScenePlayerApply);
void McnCallScenePlayersSetFlag(int32_t a) {
  return Noted<void>("ScenePlayersSetFlag", gCallsBefore.slots[kCallScenePlayersSetFlag], a);
}
REX_FUNC(McnCallScenePlayersSetFlag);
void McnCallScenePlayerSpawn(int32_t a, int32_t b) {
  return Noted<void>("ScenePlayerSpawn", gCallsBefore.slots[kCallScenePlayerSpawn], a, b);
}
REX_FUNC(McnCallScenePlayerSpawn);
// Mixes an integer with a float. Because P is deduced argument by argument, the pair reaches
// GuestCall as int32_t and float, and 1.5 in b is not rounded on its way.
void McnCallScenePlayerSetFloat(int32_t a, float b) {
  return Noted<void>("ScenePlayerSetFloat", gCallsBefore.slots[kCallScenePlayerSetFloat], a, b);
}
REX_FUNC(McnCallScenePlayerSetFloat);
void McnCallScenePlayerKillTask(int32_t a, int32_t b) {
  return Noted<void>("ScenePlayerKillTask", gCallsBefore.slots[kCallScenePlayerKillTask], a, b);
}
REX_FUNC(McnCallScenePlayerKillTask);
void McnCallFighterExtraStop(int32_t a, int32_t b) {
  return Noted<void>("FighterExtraStop", gCallsBefore.slots[kCallFighterExtraStop], a, b);
}
REX_FUNC(McnCallFighterExtraStop);
// Raising an event is heard under this one name whatever the event is; what sets two of them apart
// is in the values a and b. A test that wants one event must compare the values as well as the
// name.
void McnCallBattleRaiseEvent(int32_t a, uint32_t b) {
  return Noted<void>("BattleRaiseEvent", gCallsBefore.slots[kCallBattleRaiseEvent], a, b);
}
REX_FUNC(McnCallBattleRaiseEvent);
// Of the wrappers for this second table, the one that gives a result. With an empty word the
// caller reads 0, which it cannot tell from a saved function that answered 0.
int32_t McnCallBattleGetSubMode() {
  return Noted<int32_t>("BattleGetSubMode", gCallsBefore.slots[kCallBattleGetSubMode]);
}
REX_FUNC(McnCallBattleGetSubMode);
// One word and two floats, in that order. The floats stand side by side with the same type, so
// their order is kept by position alone.
void McnCallLightSetApply(uint32_t a, float b, float c) {
  return Noted<void>("LightSetApply", gCallsBefore.slots[kCallLightSetApply], a, b, c);
}
REX_FUNC(McnCallLightSetApply);

namespace qvr1::testing {

using rex::Operation;

// Must run after a test has put its own functions into the tables. The wrappers run what the
// copies hold, so a function written into a listed word later would replace the wrapper: its calls
// would go unheard, and the destructor would remove it.
ModuleCallsNoted::ModuleCallsNoted() {
  // Both tables are copied whole, by value, before the first word is overwritten. In the other
  // order the copies would hold the wrappers, and a call through a word would lead back to the
  // same wrapper again and again. For the same reason a second object must not be built while one
  // is alive.
  gModulesBefore = *gSceneModules;
  gCallsBefore = *gBattleSceneCalls;
  // Each entry pairs a wrapper with the number of the word it goes into, so the order of the list
  // does not decide the places. A word that is not listed keeps the function it had, and calls
  // through it run as before without being heard.
  rex::WriteOperationSlots(gSceneModules->slots,
                           {
                               Operation<&McnModuleScreenTransitionInit>(kModuleScreenTransitionInit),
                               Operation<&McnModuleScreenTransitionReset>(kModuleScreenTransitionReset),
                               Operation<&McnModuleTransitionStartCover>(kModuleTransitionStartCover),
                               Operation<&McnModuleTransitionStartCoverSound>(kModuleTransitionStartCoverSound),
                               Operation<&McnModuleTransitionStartUncover>(kModuleTransitionStartUncover),
                               Operation<&McnModuleTransitionDrawA>(kModuleTransitionDrawA),
                               Operation<&McnModuleDialogReset>(kModuleDialogReset),
                               Operation<&McnModuleDialogClose>(kModuleDialogClose),
                               Operation<&McnModuleDialogOpenForScreen>(kModuleDialogOpenForScreen),
                               Operation<&McnModuleDialogOutcome>(kModuleDialogOutcome),
                               Operation<&McnModuleTransitionStartUncoverFull>(kModuleTransitionStartUncoverFull),
                               Operation<&McnModuleSpriteSheetRelocate>(kModuleSpriteSheetRelocate),
                               Operation<&McnModuleDrawListAdd>(kModuleDrawListAdd),
                               Operation<&McnModuleViewSetTarget>(kModuleViewSetTarget),
                               Operation<&McnModuleViewTargetReset>(kModuleViewTargetReset),
                               Operation<&McnModuleViewParamBlockCreate>(kModuleViewParamBlockCreate),
                               Operation<&McnModuleViewRender3D>(kModuleViewRender3D),
                               Operation<&McnModuleEffectStageRequest>(kModuleEffectStageRequest),
                               Operation<&McnModuleEffectStageInstall>(kModuleEffectStageInstall),
                               Operation<&McnModuleEffectSystemStart>(kModuleEffectSystemStart),
                               Operation<&McnModuleEffectSystemStop>(kModuleEffectSystemStop),
                               Operation<&McnModuleEffectSystemRelease>(kModuleEffectSystemRelease),
                               Operation<&McnModuleEffectTasksUpdate>(kModuleEffectTasksUpdate),
                               Operation<&McnModuleEffectFrameBegin>(kModuleEffectFrameBegin),
                               Operation<&McnModuleEffectTasksDrawMain>(kModuleEffectTasksDrawMain),
                               Operation<&McnModuleEffectTasksDrawLayers>(kModuleEffectTasksDrawLayers),
                               Operation<&McnModuleEffectStageLoadCheck>(kModuleEffectStageLoadCheck),
                               Operation<&McnModuleEffectStageFilesLoad>(kModuleEffectStageFilesLoad),
                               Operation<&McnModuleEffectSystemRestart>(kModuleEffectSystemRestart),
                               Operation<&McnModuleEffectSystemShutdown>(kModuleEffectSystemShutdown),
                               Operation<&McnModuleEffectKillBattleKinds>(kModuleEffectKillBattleKinds),
                               Operation<&McnModuleEffectStageRelease>(kModuleEffectStageRelease),
                               Operation<&McnModuleEffectFogApplyStage>(kModuleEffectFogApplyStage),
                               Operation<&McnModuleEffectFogPresetGet>(kModuleEffectFogPresetGet),
                               Operation<&McnModuleEffectFogApply>(kModuleEffectFogApply),
                               Operation<&McnModuleEffectSpawnTwoPartB>(kModuleEffectSpawnTwoPartB),
                               Operation<&McnModuleStageObjectsRespawn>(kModuleStageObjectsRespawn),
                               Operation<&McnModuleEffectStageFighterUpdate>(kModuleEffectStageFighterUpdate),
                               Operation<&McnModuleEffectStageFighterUpdateB>(kModuleEffectStageFighterUpdateB),
                               Operation<&McnModuleEffectStageFighterUpdateC>(kModuleEffectStageFighterUpdateC),
                               Operation<&McnModuleEffectPartsUpdateA>(kModuleEffectPartsUpdateA),
                               Operation<&McnModuleEffectPartsUpdateB>(kModuleEffectPartsUpdateB),
                               Operation<&McnModuleEffectPartsUpdateC>(kModuleEffectPartsUpdateC),
                               Operation<&McnModuleEffectStageParamGet>(kModuleEffectStageParamGet),
                               Operation<&McnModuleEffectStageVectorGet>(kModuleEffectStageVectorGet),
                               Operation<&McnModuleEffectStageSixFlagSet>(kModuleEffectStageSixFlagSet),
                               Operation<&McnModuleEffectFighterSlotSet>(kModuleEffectFighterSlotSet),
                               Operation<&McnModuleEffectMatrixSetup>(kModuleEffectMatrixSetup),
                               Operation<&McnModuleScriptContextsInit>(kModuleScriptContextsInit),
                               Operation<&McnModuleEventSceneReset>(kModuleEventSceneReset),
                               Operation<&McnModuleEventSceneBlockReset>(kModuleEventSceneBlockReset),
                               Operation<&McnModuleEventSceneStart>(kModuleEventSceneStart),
                               Operation<&McnModuleEventSceneStartForMode>(kModuleEventSceneStartForMode),
                               Operation<&McnModuleEventSceneRequestNext>(kModuleEventSceneRequestNext),
                               Operation<&McnModuleEventSceneSwapSlot>(kModuleEventSceneSwapSlot),
                               Operation<&McnModuleEventSceneSlotRelease>(kModuleEventSceneSlotRelease),
                               Operation<&McnModuleEventSceneRelease>(kModuleEventSceneRelease),
                               Operation<&McnModuleEventResourcesRequest>(kModuleEventResourcesRequest),
                               Operation<&McnModuleEventResourcesRelease>(kModuleEventResourcesRelease),
                               Operation<&McnModuleEventResourcesReset>(kModuleEventResourcesReset),
                               Operation<&McnModuleScreenAResourcesLoad>(kModuleScreenAResourcesLoad),
                               Operation<&McnModuleScreenAResourcesRelease>(kModuleScreenAResourcesRelease),
                               Operation<&McnModuleScreenM2Prepare>(kModuleScreenM2Prepare),
                               Operation<&McnModuleBattlePlatformSetup>(kModuleBattlePlatformSetup),
                               Operation<&McnModuleBattleLoad>(kModuleBattleLoad),
                               Operation<&McnModuleBattleStart>(kModuleBattleStart),
                               Operation<&McnModuleBattleTeardown>(kModuleBattleTeardown),
                               Operation<&McnModuleBattleSystemsReset>(kModuleBattleSystemsReset),
                               Operation<&McnModuleHudReset>(kModuleHudReset),
                               Operation<&McnModuleCameraReset>(kModuleCameraReset),
                               Operation<&McnModuleComAiReset>(kModuleComAiReset),
                               Operation<&McnModulePadsClearAll>(kModulePadsClearAll),
                               Operation<&McnModuleSettingsApply>(kModuleSettingsApply),
                               Operation<&McnModuleSettingsApplyLoaded>(kModuleSettingsApplyLoaded),
                               Operation<&McnModuleFrontMenuLoad>(kModuleFrontMenuLoad),
                               Operation<&McnModuleFrontMenuStart>(kModuleFrontMenuStart),
                               Operation<&McnModuleFrontMenuRelease>(kModuleFrontMenuRelease),
                               Operation<&McnModuleFrontMenuStateReset>(kModuleFrontMenuStateReset),
                               Operation<&McnModuleScreenAStart>(kModuleScreenAStart),
                               Operation<&McnModuleScreenJLoad>(kModuleScreenJLoad),
                               Operation<&McnModuleScreenJStart>(kModuleScreenJStart),
                               Operation<&McnModuleScreenJRelease>(kModuleScreenJRelease),
                               Operation<&McnModuleScreenJReset>(kModuleScreenJReset),
                               Operation<&McnModuleScreenKLoad>(kModuleScreenKLoad),
                               Operation<&McnModuleScreenKStart>(kModuleScreenKStart),
                               Operation<&McnModuleScreenKRelease>(kModuleScreenKRelease),
                               Operation<&McnModuleScreenKReset>(kModuleScreenKReset),
                               Operation<&McnModuleScreenHStart>(kModuleScreenHStart),
                               Operation<&McnModuleScreenHRelease>(kModuleScreenHRelease),
                               Operation<&McnModuleScreenHClose>(kModuleScreenHClose),
                               Operation<&McnModuleScreenHReset>(kModuleScreenHReset),
                               Operation<&McnModuleScreenGLoad>(kModuleScreenGLoad),
                               Operation<&McnModuleScreenGStart>(kModuleScreenGStart),
                               Operation<&McnModuleScreenGRelease>(kModuleScreenGRelease),
                               Operation<&McnModuleScreenGReset>(kModuleScreenGReset),
                               Operation<&McnModuleBigMenuLoad>(kModuleBigMenuLoad),
                               Operation<&McnModuleBigMenuStart>(kModuleBigMenuStart),
                               Operation<&McnModuleBigMenuRelease>(kModuleBigMenuRelease),
                               Operation<&McnModuleScreenMLoad>(kModuleScreenMLoad),
                               Operation<&McnModuleScreenMRelease>(kModuleScreenMRelease),
                               Operation<&McnModuleScreenMPageAStart>(kModuleScreenMPageAStart),
                               Operation<&McnModuleScreenMPageBStart>(kModuleScreenMPageBStart),
                               Operation<&McnModuleScreenMPageCStart>(kModuleScreenMPageCStart),
                               Operation<&McnModuleScreenMPageDStart>(kModuleScreenMPageDStart),
                               Operation<&McnModuleScreenM2Load>(kModuleScreenM2Load),
                               Operation<&McnModuleScreenM2Release>(kModuleScreenM2Release),
                               Operation<&McnModuleScreenM3Release>(kModuleScreenM3Release),
                               Operation<&McnModuleScreenMReset>(kModuleScreenMReset),
                               Operation<&McnModuleHubScreenLoad>(kModuleHubScreenLoad),
                               Operation<&McnModuleHubScreenStart>(kModuleHubScreenStart),
                               Operation<&McnModuleHubScreenRelease>(kModuleHubScreenRelease),
                               Operation<&McnModuleHubScreenReset>(kModuleHubScreenReset),
                               Operation<&McnModuleHubSubScreensReset>(kModuleHubSubScreensReset),
                               Operation<&McnModuleScreenBReset>(kModuleScreenBReset),
                               Operation<&McnModuleScreenCReset>(kModuleScreenCReset),
                               Operation<&McnModuleScreenDReset>(kModuleScreenDReset),
                               Operation<&McnModuleScreenEReset>(kModuleScreenEReset),
                               Operation<&McnModuleScreenPLoad>(kModuleScreenPLoad),
                               Operation<&McnModuleScreenPStart>(kModuleScreenPStart),
                               Operation<&McnModuleScreenPRelease>(kModuleScreenPRelease),
                               Operation<&McnModuleScreenPReset>(kModuleScreenPReset),
                               Operation<&McnModuleSkillCardReset>(kModuleSkillCardReset),
                               Operation<&McnModulePanelWidgetReset>(kModulePanelWidgetReset),
                               Operation<&McnModuleSceneFilesLoadA>(kModuleSceneFilesLoadA),
                               Operation<&McnModuleSceneScreenALoadEntry>(kModuleSceneScreenALoadEntry),
                               Operation<&McnModuleSceneScreenAStart>(kModuleSceneScreenAStart),
                               Operation<&McnModuleSceneScreenAStartTwin>(kModuleSceneScreenAStartTwin),
                               Operation<&McnModuleSceneScreenARelease>(kModuleSceneScreenARelease),
                               Operation<&McnModuleSceneScreenAReset>(kModuleSceneScreenAReset),
                               Operation<&McnModuleSceneScreenCReset>(kModuleSceneScreenCReset),
                               Operation<&McnModuleSceneFilesLoadB>(kModuleSceneFilesLoadB),
                               Operation<&McnModuleSceneVoiceScreenStart>(kModuleSceneVoiceScreenStart),
                               Operation<&McnModuleSceneScreenBRelease>(kModuleSceneScreenBRelease),
                           });
  // The second table gets its wrappers by the same means, with kCall numbers. The list belongs
  // with gBattleSceneCalls alone: the kModule numbers count words of the other table. Once this is
  // written, calls through the listed words of both tables reach the watcher.
  rex::WriteOperationSlots(gBattleSceneCalls->slots,
                           {
                               Operation<&McnCallBattleSceneLoadCommon>(kCallBattleSceneLoadCommon),
                               Operation<&McnCallBattleSceneBindData>(kCallBattleSceneBindData),
                               Operation<&McnCallBattleSceneStep>(kCallBattleSceneStep),
                               Operation<&McnCallBattleSceneCloseFiles>(kCallBattleSceneCloseFiles),
                               Operation<&McnCallBattleInterfaceInit>(kCallBattleInterfaceInit),
                               Operation<&McnCallBattleInterfaceTerm>(kCallBattleInterfaceTerm),
                               Operation<&McnCallHudLoadResources>(kCallHudLoadResources),
                               Operation<&McnCallHudStart>(kCallHudStart),
                               Operation<&McnCallHudKillTasks>(kCallHudKillTasks),
                               Operation<&McnCallScenePlayersInit>(kCallScenePlayersInit),
                               Operation<&McnCallScenePlayersReset>(kCallScenePlayersReset),
                               Operation<&McnCallScenePlayerSetObjectWord>(kCallScenePlayerSetObjectWord),
                               Operation<&McnCallScenePlayerStartTask>(kCallScenePlayerStartTask),
                               Operation<&McnCallScenePlayerApply>(kCallScenePlayerApply),
                               Operation<&McnCallScenePlayersSetFlag>(kCallScenePlayersSetFlag),
                               Operation<&McnCallScenePlayerSpawn>(kCallScenePlayerSpawn),
                               Operation<&McnCallScenePlayerSetFloat>(kCallScenePlayerSetFloat),
                               Operation<&McnCallScenePlayerKillTask>(kCallScenePlayerKillTask),
                               Operation<&McnCallFighterExtraStop>(kCallFighterExtraStop),
                               Operation<&McnCallBattleRaiseEvent>(kCallBattleRaiseEvent),
                               Operation<&McnCallBattleGetSubMode>(kCallBattleGetSubMode),
                               Operation<&McnCallLightSetApply>(kCallLightSetApply),
                           });
}

// Puts back whole tables and not just the listed words, so any word changed during the noting
// returns to what it held at the start, empty ones included. The copies are not cleared. The words
// have to be restored before another object is built, or that one would take these wrappers for
// the original functions.
ModuleCallsNoted::~ModuleCallsNoted() {
  *gSceneModules = gModulesBefore;
  *gBattleSceneCalls = gCallsBefore;
}

}  // namespace qvr1::testing
