/*
 * Starts the start screen and holds the small helpers its states share. Two entry points create
 * the same main task with a different path: 0 plays the full intro, 1 goes straight to the title
 * build-up. The set-up state waits for the files, takes them into the shared screen work, requests
 * the attract scene, then creates the intro elements, the quads and the draw-list passes. It must
 * take the files before it builds, since the elements come from the intro sheet.
 */
#include <algorithm>

#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "game/core/tasks/task_create_named.h"
#include "game/frontend/start_screen/constants.h"
#include "game/frontend/start_screen/start_screen_elements.h"
#include "game/frontend/start_screen/start_screen_quads.h"
#include "game/frontend/start_screen/start_screen_states.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/frontend/widgets/state_log.h"
#include "game/model/message/message_window.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/services/input/pads.h"
#include "game/services/loader/file_words.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

namespace ss = start_screen;

constexpr int32_t kSceneAPlayers = 4;
constexpr int32_t kSceneAMusicDelayImage = 1;  // frame 1 of intro image 1 holds the music's delay

rex::log::Logger& SceneASetupLog() { return rex::log::Get("frontend"); }

// The path has to be in the task's work before SceneASetupState gets past its file wait, because
// that state reads it to choose between intro and title. If no task could be made, the main slot
// is left as it was.
void SceneASpawn(int32_t path) {
  const uint32_t task = SceneATaskCreate(rex::GuestAddressOfFunction<&SceneASetupState>(), ss::kMainPriority, "start");
  if (task == 0) return;
  SceneAMain(task).path = path;
  gSceneAWork->tasks[kSceneAMainSlot] = task;
}

// A taken-over data block whose preparation is refused holds offsets, not
// addresses: it is freed (logged) and the screen goes on without it.
void SceneAPrepare(rex::be<uint32_t>& block) {
  if (block == 0) return;
  RunOnce(block);
  // A block counts as usable only if it is known as prepared after the run; otherwise its word
  // becomes 0, which the rest of the screen reads as "no data".
  if (PreparedBlockKnown(block)) return;
  SceneASetupLog().error("start screen: a data file of the screen was not prepared; the screen goes on without it");
  PoolFree(block);
  block = 0u;
}

void SceneATakeFiles() {
  SceneAWork& w = *gSceneAWork;
  // Entry i receives the data of request i, so this table must keep the order in which the
  // requests are stored. Sheets and data blocks alternate at first, then the order becomes
  // irregular.
  rex::be<uint32_t>* const destinations[kSceneARequests] = {
      &w.sheets[0],      &w.data_blocks[0], &w.sheets[1],      &w.data_blocks[1], &w.sheets[2],     &w.data_blocks[2],
      &w.data_blocks[3], &w.data_blocks[4], &w.large_files[0], &w.large_files[1], &w.data_blocks[5]};
  for (int32_t i = 0; i < kSceneARequests; ++i) {
    // A size is kept for the two large files only; the other requests pass null.
    rex::be<uint32_t>* size = nullptr;
    if (destinations[i] == &w.large_files[0]) size = &w.large_file_sizes[0];
    if (destinations[i] == &w.large_files[1]) size = &w.large_file_sizes[1];
    *destinations[i] = FileWordTakeData(w.requests[i], "start screen", size);
  }
  // Data blocks and sheets each need their own preparation before use; the large files are stored
  // as they were loaded.
  for (rex::be<uint32_t>& block : w.data_blocks) SceneAPrepare(block);
  for (int32_t s = 0; s < 3; ++s) {
    if (w.sheets[s] != 0) SpriteSheetRelocate(w.sheets[s]);
  }
}

// Every part record of every image of the intro sheet draws with the same render state.
void SceneASetIntroPartStates(uint32_t sheet) {
  if (sheet == 0) return;
  const int32_t images = rex::GuestPtr<SpriteSheet>(sheet)->image_count;
  for (int32_t i = 0; i < images; ++i) {
    const uint32_t entry = SceneAImageEntry(ss::kIntroSet, i);
    if (entry == 0) continue;
    const ShapeEntry& e = *rex::GuestPtr<ShapeEntry>(entry);
    const int32_t parts = e.part_key_count;
    if (parts <= 0) continue;
    // The table's address and count come from the file, so the whole range is checked before
    // anything is written. The product is taken in 64 bits so that a large count cannot wrap to a
    // small size, and the count is already known to be positive here.
    if (!SceneASheetHolds(ss::kIntroSet, e.part_keys, uint64_t{sizeof(ShapePartKey)} * static_cast<uint32_t>(parts))) {
      SceneASetupLog().error("start screen: the part table of intro image {} leaves its sheet; it is left alone", i);
      continue;
    }
    for (int32_t p = 0; p < parts; ++p) rex::GuestPtr<ShapePartKey>(e.part_keys)[p].batch_state = ss::kIntroPartState;
  }
}

// The delay of the intro music: the frame word of frame 1 of intro image 1.
int32_t SceneAIntroMusicDelay() {
  // A missing image, fewer than two frame keys or a key table outside the sheet all give a delay
  // of 0.
  const uint32_t entry = SceneAImageEntry(ss::kIntroSet, kSceneAMusicDelayImage);
  if (entry == 0) return 0;
  const ShapeEntry& e = *rex::GuestPtr<ShapeEntry>(entry);
  if (e.frame_key_count < 2 || !SceneASheetHolds(ss::kIntroSet, e.frame_keys, 2 * sizeof(ShapeFrameKey))) return 0;
  return rex::GuestPtr<ShapeFrameKey>(e.frame_keys)[1].frame;
}

}  // namespace

// The test uses the value before the decrement: a counter of 2 answers true on the third call and
// is left at -1.
bool SceneACountReadZero(uint32_t task) {
  rex::be<int32_t>& counter = SceneAMain(task).counter;
  const int32_t read = counter;
  counter = read - 1;
  return read == 0;
}

// The test uses the value after the decrement: a counter of 2 answers true on the second call. A
// counter that starts at 0 steps to -1 and does not answer true.
bool SceneACountToZero(uint32_t task) {
  rex::be<int32_t>& counter = SceneAMain(task).counter;
  counter = counter - 1;
  return counter == 0;
}

uint16_t SceneAPressedButtons() {
  uint16_t pressed = 0;
  // Pad records are indexed by port, not by player, so each player is mapped to a port first.
  for (int32_t p = 0; p < kSceneAPlayers; ++p) pressed |= gPadBlock->records[PadGetPort(p)].pressed;
  return pressed;
}

void SceneASetState(uint32_t task, uint32_t state) {
  // Only the record's update word changes. The calling state still runs to its end, and
  // SceneASetupState relies on that to create more tasks after its switch.
  rex::GuestPtr<TaskRecord>(task)->update = state;
  FrontStateLog("start screen", state);
}

void SceneAPlaySound(int32_t sound) {
  // The bank volume is set again before each sound, so a changed setting is heard from the next
  // one on.
  SoundCommandSetBankVolume(0, gGameState->settings.volumes[1].Get());
  SoundCommandPlay(0, 0, sound, 0);
}

uint32_t SceneATaskCreate(uint32_t update, uint32_t priority, const char* name) {
  return TaskCreateNamed(update, 0, priority, kSceneAGroupBits, kSceneAClassBits, name);
}

void SceneScreenAStart() { SceneASpawn(0); }

void SceneScreenAStartTwin() { SceneASpawn(1); }

void SceneASetupState(uint32_t task) {
  SceneAWork& w = *gSceneAWork;
  // The loader serves requests in order; a refused last request leaves the earlier ones to wait on.
  for (const rex::be<uint32_t>& request : w.requests) {
    // All requests are checked again on each run, and nothing below happens until none is loading.
    if (FileWordLoading(request)) return;
  }
  SceneATakeFiles();
  if (FlowGetResetRequest() != 0) {
    // The message needs both the text block and a state byte that is already set. A reset that
    // finds the byte at 0 shows nothing but sets it to 1 for the next time.
    if (FlowGetStateByte() != 0 && w.data_blocks[ss::kTextBlock] != 0) {
      MessageRecordSet(rex::GuestAddressOf(&SystemWorkMessageWindow(SystemWorkBlock())),
                       w.data_blocks[ss::kTextBlock].Get(), ss::kResetMessage, ss::kResetMessageStyle,
                       ss::kResetMessageFlags, ss::kResetMessagePlayers);
    }
    FlowSetStateByte(1);
  }
  SceneASetIntroPartStates(w.sheets[ss::kIntroSet]);
  FlowSignal();
  SoundSilenceEverything();
  GameState& state = *gGameState;
  SceneRequest(state.after_reset == 0 ? ss::kAttractEvent : ss::kAttractBattle, 0);
  // Flipped after use, so successive set-ups alternate between the two attract scenes.
  state.after_reset = state.after_reset ^ 1;
  SceneAMainWork& main = SceneAMain(task);
  const bool full = main.path == 0;
  if (full) SoundCalls().SoundCommandSetVolume(0, 0.0f);
  int32_t longest = 0;
  const uint32_t sheet = w.sheets[ss::kIntroSet];
  const int32_t images = sheet == 0 ? 0 : rex::GuestPtr<SpriteSheet>(sheet)->image_count.Get();
  for (int32_t i = static_cast<int32_t>(ss::kFirstIntroElement); i < images; ++i) {
    // Draw priorities count up from 0 for the first intro element, whatever its image number is.
    const uint32_t k = static_cast<uint32_t>(i) - ss::kFirstIntroElement;
    const uint32_t anim = SceneAElementCreate(ss::kIntroSet, i, ss::kIntroDrawPriority + k, 0, 0, 0, !full);
    // The longest element decides how long the intro lasts. Without a sheet the loop does not run
    // and the length stays 0.
    if (full) longest = std::max(longest, SceneAElementLength(anim));
  }
  if (full) {
    main.counter = longest;
    main.music_delay = SceneAIntroMusicDelay();
    SceneASwitchTo<&SceneAIntroState>(task);
  } else {
    // The twin path has no intro to wait for: a fixed delay leads to the title, and the fade
    // quad's task is kept as the partner.
    main.counter = ss::kTwinTitleDelay;
    main.partner = SceneATaskCreate(rex::GuestAddressOfFunction<&SceneAFadeQuadTask>(), ss::kFadePriority, "A fade");
    SceneASwitchTo<&SceneATitleBuildState>(task);
  }
  const uint32_t blackout =
      SceneATaskCreate(rex::GuestAddressOfFunction<&SceneABlackoutTask>(), ss::kUnderlayPriority, "A blackout");
  // On the full path the black underlay lasts as long as the longest intro element; on the twin
  // path its counter of 0 keeps it drawing.
  if (blackout != 0) rex::Store<int32_t>(blackout + kSceneAQuadCounterWord, full ? longest : 0);
  SceneATaskCreate(rex::GuestAddressOfFunction<&DrawListClearTask>(), ss::kUnderlayPriority, "A list clear");
  SceneATaskCreate(rex::GuestAddressOfFunction<&DrawListDrawTask>(), ss::kFirstPassPriority, "A list draw");
  SceneATaskCreate(rex::GuestAddressOfFunction<&DrawListDrawTask>(), ss::kSecondPassPriority, "A list draw");
}

REX_FUNC(SceneScreenAStart);
REX_FUNC(SceneScreenAStartTwin);
REX_FUNC(SceneASetupState);
