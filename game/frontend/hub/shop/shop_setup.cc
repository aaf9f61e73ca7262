/*
 * Brings E up in three states, each of which hands the main task on by storing the next state's
 * address as its update. The set-up returns until no request is loading, then goes from buffers to
 * sheets, models and elements, since each step reads what an earlier one left in ScreenEGlobals.
 * The opening and the intro share one counter in the task's work, and the intro lays the board out
 * by walking a table with a running base position. A sprite or model that is missing is left out,
 * and the rest is still built.
 */
#include "game/frontend/hub/shop/shop_setup.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/data/run_once.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/hub_file_slots.h"
#include "game/frontend/hub/hub_scene.h"
#include "game/frontend/hub/hub_states.h"
#include "game/frontend/hub/player_record.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/hub/shop/shop_caption.h"
#include "game/frontend/hub/shop/shop_frame.h"
#include "game/frontend/hub/shop/shop_menu.h"
#include "game/frontend/hub/shop/shop_numbers.h"
#include "game/frontend/hub/shop/shop_parts.h"
#include "game/frontend/hub/shop/shop_records.h"
#include "game/frontend/hub/shop/shop_sprites.h"
#include "game/frontend/hub/shop/shop_view.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/skill_draw.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/model/create/instance_create.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/script/audio/constants.h"
#include "game/services/input/pads.h"
#include "game/services/loader/file_words.h"
#include "game/services/loader/loader.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kScreenEMusicStream = 1262;
constexpr int32_t kScreenEGreetingStream = 1192;
constexpr int32_t kScreenEIntroFrames = 300;

rex::log::Logger& ScreenESetupLog() { return rex::log::Get("frontend"); }

// Takes every file over and hands out its buffers by role.
void ScreenEFilesTake() {
  ScreenEGlobalsRecord& e = *ScreenEGlobals;
  // Indexed by file slot and zeroed, so a slot that is not taken over hands out a buffer of 0,
  // which the later steps test for.
  uint32_t data[shop::kFileSlots] = {};
  data[shop::kDialogSlot] = HubFileSlotTake(e.requests[shop::kDialogSlot], e.data[shop::kDialogSlot], shop::kFileOwner);
  for (int32_t slot = 0; slot <= shop::kCardSlotA; ++slot) {
    data[slot] = HubFileSlotTake(e.requests[slot], e.data[slot], shop::kFileOwner);
  }
  for (int32_t set = 0; set < shop::kSpriteSets; ++set) e.sprite_sets[set] = data[shop::kSheetSlots[set]];
  // Model files come first in `buffers` and the motions directly after them. ScreenEModelsBuild
  // relies on this: with four track states, model 1 has its file in buffer 1 and its motion in
  // buffer 5.
  for (int32_t k = 0; k < shop::kTrackStates; ++k) e.buffers[k] = data[shop::kModelFileSlots[k]];
  for (int32_t m = 0; m < shop::kModels; ++m) e.buffers[shop::kTrackStates + m] = data[shop::kMotionSlots[m]];
  for (size_t k = 0; k < std::size(shop::kPackSlots); ++k) {
    e.buffers[shop::kFirstPackBuffer + static_cast<int32_t>(k)] = data[shop::kPackSlots[k]];
  }
  e.buffers[shop::kDialogBuffer] = data[shop::kDialogSlot];
}

void ScreenERunOnce(uint32_t buffer) {
  if (buffer != 0) RunOnce(buffer);
}

// Lends the hub's empty data entries `first` to `first + count - 1` E's handles from `slot`, one reference each.
void ScreenELendToHub(int32_t first, int32_t slot, int32_t count) {
  for (int32_t n = 0; n < count; ++n) {
    rex::be<uint32_t>& entry = (*HubData)[first + n];
    const uint32_t handle = ScreenEGlobals->data[slot + n];
    // An entry the hub already fills stays its own, and a word that is not a handle has no loaded
    // data whose count could be raised.
    if (entry != 0u || handle == 0 || !FileWordIsHandle(handle)) continue;
    entry = handle;
    // The hub's entry is a second holder of the same data, so the count has to rise with it;
    // otherwise one holder's release would stand for both.
    LoadedDataAt(handle).count = LoadedDataAt(handle).count + 1;
  }
}

// Track states of the four model files and instances of the first two, with their motions on channel 0.
void ScreenEModelsBuild() {
  ScreenEGlobalsRecord& e = *ScreenEGlobals;
  for (int32_t k = 0; k < shop::kTrackStates; ++k) {
    // A file without a buffer gets track state 0, and that 0 carries on: no instance is made from
    // it, and the element built later stays at rest.
    e.track_states[k] = e.buffers[k] == 0u ? 0u : SwitchSelectionCreate(e.buffers[k], 0);
    if (e.track_states[k] == 0u) ScreenESetupLog().error("shop: model file {} has no track state; it is not shown", k);
  }
  for (int32_t m = 0; m < shop::kModels; ++m) {
    e.models[m] = e.track_states[m] == 0u ? 0u : ModelInstanceFromFile(e.track_states[m], 0, 0);
    if (e.models[m] == 0u) continue;
    if (e.buffers[shop::kTrackStates + m] != 0u) MotionBind(e.models[m], 0, e.buffers[shop::kTrackStates + m]);
    ModelSetMotion(e.models[m], kPlayerA, shop::kMotionId);
    MotionPlayer& player = InstanceAt(e.models[m]).players[kPlayerA];
    // Set after ModelSetMotion, so nothing that call stores in the player replaces these two
    // values.
    player.loop = kLoopWrap;
    player.time = 0.0f;
  }
}

// A sprite element and its driver at their priorities; the driver goes into
// `slot` of E's tasks and is returned (0 when the sprite is not in its sheet).
uint32_t ScreenESpriteElement(const shop::ScreenEElementRow& row, uint32_t element_priority, uint32_t driver_priority) {
  ScreenEGlobalsRecord& e = *ScreenEGlobals;
  const uint32_t sheet = e.sprite_sets[row.set];
  // Checked before any task exists, so a missing sprite leaves neither an element nor a driver
  // behind, and its slot in E's tasks is not written.
  if (SpriteSheetImageEntryOf(sheet, row.sprite) == 0) {
    ScreenESetupLog().error("shop: sprite {} of set {} is not in its sheet; it is not shown", row.sprite, row.set);
    return 0;
  }
  const uint32_t element = ScreenETaskCreateIn<&ScreenEElementDraw>(element_priority, shop::kElementName);
  if (element == 0) return 0;
  SpriteElementWork& w = ScreenEWork<SpriteElementWork>(element);
  w.desc.package = ScreenEPackOf(row.set);
  w.desc.package_param = ScreenEElementParam(row.set);
  // The link is cut to 16 bits, so -1 is stored as 0xFFFF. ScreenEElementDraw compares these low
  // 16 bits with kBoardUnlinked to decide whether the element follows the board.
  w.desc.owner_word = static_cast<uint16_t>(static_cast<int16_t>(row.link));
  w.position = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  ScreenESpriteDescInit(element + kSpriteTaskWorkOffset, row.set, row.sprite);
  const uint32_t driver = ScreenETaskCreateIn<&ScreenEElementAnimate>(driver_priority, shop::kDriverName);
  // Stored before the test, so a failed creation leaves 0 in the slot, which readers such as
  // ScreenEDriver take as no driver.
  e.tasks[row.slot] = driver;
  if (driver == 0) return 0;
  SpriteAnimWorkSet(driver, element, 0, 0, 0);
  // Slot 0 gets its own second clock with a step of 0. This has to follow SpriteAnimWorkSet, whose
  // reset of the driver could otherwise replace the values.
  if (row.slot == 0) {
    w.desc.flags = w.desc.flags | shop::kSlot0Flag;
    ScreenEWork<SpriteAnimWork>(driver).clock_b = shop::kSlot0ClockB;
    ScreenEWork<SpriteAnimWork>(driver).step_b = 0.0f;
  }
  // This pair is built complete but at rest; both tasks have to be woken before it shows, as
  // ScreenEPairWake does.
  if (row.slot == shop::kIdleElementSlot) {
    ScreenEPark(element);
    ScreenEPark(driver);
  }
  return driver;
}

// A model element: its holder and its motion task (in `slot` of E's tasks).
void ScreenEModelElement(const shop::ScreenEElementRow& row) {
  ScreenEGlobalsRecord& e = *ScreenEGlobals;
  // Rows without a sprite carry a negative number here, and the unsigned subtraction turns it into
  // an increase: -3 gives kElementPriority + 3. The holder starts on StubNoOp and draws nothing
  // until it has an instance.
  const uint32_t holder =
      ScreenETaskCreateIn<&StubNoOp>(shop::kElementPriority - static_cast<uint32_t>(row.sprite), shop::kElementName);
  if (holder == 0) return;
  ScreenEHolderWork& h = ScreenEWork<ScreenEHolderWork>(holder);
  h = ScreenEHolderWork{};  // a task's record keeps what its last owner left
  h.data = ScreenEPackOf(row.set);
  h.param = ScreenEElementParam(row.set);
  const uint32_t motion = ScreenETaskCreateIn<&ScreenEMotionTask>(shop::kMotionPriority, shop::kMotionName);
  e.tasks[row.slot] = motion;
  if (motion == 0) return;
  ScreenEMotionWork& m = ScreenEWork<ScreenEMotionWork>(motion);
  // Cleared for the same reason as the holder's work, before the holder is entered.
  std::fill(std::begin(m.cleared), std::end(m.cleared), 0u);
  m.holder = holder;
  // The card model gets its track state but no instance yet, so its motion task rests and its
  // holder keeps StubNoOp.
  if (row.slot == shop::kCardModelSlot) {
    h.track_state = e.track_states[shop::kCardTrackState];
    ScreenEPark(motion);
    return;
  }
  // The other model rows count from kFirstModelSlot, so the slot after it is model 1. Such a row
  // must not lie past the last model, since the result indexes `models` directly.
  const int32_t model = row.slot - shop::kFirstModelSlot;
  if (e.models[model] == 0u) {
    ScreenEPark(motion);
    return;
  }
  h.track_state = e.track_states[model];
  h.instance = e.models[model];
  h.loop = 1;
  h.frame_count = HubMotionFrames(e.models[model]);
  h.frame = 0.0f;
  ModelSetMotion(e.models[model], kPlayerA, shop::kMotionId);
  // The drawing update goes in last, once the holder has its instance and frame count.
  rex::GuestPtr<TaskRecord>(holder)->update = rex::GuestAddressOfFunction<&ScreenEPanelModelDraw>();
}

void ScreenECaptionCreate() {
  const uint32_t caption = ScreenETaskCreateIn<&ScreenECaptionUpdate>(shop::kCaptionPriority, shop::kElementName);
  ScreenEGlobals->tasks[shop::kCaptionTask] = caption;
  if (caption == 0) return;
  ScreenECaptionWork& c = ScreenEWork<ScreenECaptionWork>(caption);
  c.fade = 15;
  // The position below comes from a sheet, so the caption can be created only after the sheets
  // have been relocated.
  c.package = ScreenEGlobals->buffers[shop::kCaptionBuffer];
  c.param = shop::kCaptionParam;
  c.line = shop::kCaptionNone;
  c.next = shop::kFirstCaptionLine;
  c.position = ScreenEAnchor(shop::kCaptionSet, shop::kCaptionAnchorImage);
}

void ScreenEFrameTasksCreate() {
  ScreenETaskCreateIn<&ScreenEViewSetup>(shop::kViewPriority, shop::kFrameName);
  ScreenETaskCreateIn<&ScreenEDrawPass>(shop::kFirstPassPriority, shop::kFrameName);
  // The same pass runs twice a frame at two priorities. The handles of these tasks are not kept,
  // so E's task list cannot be used to park them.
  ScreenETaskCreateIn<&ScreenEDrawPass>(shop::kSecondPassPriority, shop::kFrameName);
  const uint32_t bob = ScreenETaskCreateIn<&ScreenEPanelBob>(shop::kBobPriority, shop::kFrameName);
  if (bob == 0) return;
  ScreenEBobWork& w = ScreenEWork<ScreenEBobWork>(bob);
  // The phase starts at 0, and the set-up has made the panel matrix an identity by now, so the bob
  // begins from an unmoved panel.
  w.mode = 1;
  w.phase = 0.0f;
  w.step = shop::kBobStep;
}

// One sprite entry of the board, placed from the base position.
void ScreenEBoardSprite(const shop::ScreenEElementRow& row, uint32_t order, Vec4& base) {
  const uint32_t driver = ScreenESpriteElement(row, shop::kDriverPriority + order + shop::kBoardElementOffset,
                                               shop::kDriverPriority + order);
  // Without a driver the row's change of base is skipped as well, and the rows after it stay at
  // the previous base.
  if (driver == 0) return;
  // Table order matters, because some rows move `base` for those after them. If slot 9 sets it to
  // (100, 40), following default rows stand there; a shift of (5, -10) at slot 16 then moves later
  // ones to (105, 30).
  switch (row.slot) {
    case 9:
      ScreenEQueue(driver, -1, 2, shop::kBoardBaseImage);
      base = ScreenEAnchor(2, shop::kBoardBaseImage);
      break;
    // Starts afresh from set 3's anchor instead of adding to the old base.
    case 28:
      ScreenEQueue(driver, -1, 3, shop::kBoardBaseImage);
      base = ScreenEAnchor(3, shop::kBoardBaseImage);
      break;
    case 10:
      ScreenEQueue(driver, -1, 2, shop::kCursorSwitchImage);
      break;
    case 15:
      ScreenESpecialRowShow(driver, ScreenESpecialIcon(false), base);
      break;
    case 16: {
      // Parked, yet still queued and placed, so the element is ready when it is woken. It takes
      // the base as it was before the shift, so the placing must come first.
      ScreenEPark(driver);
      ScreenEPark(ScreenEElementOf(driver));
      ScreenEQueue(driver, 1, 0, 0);
      ScreenEPlace(driver, base);
      const Vec4 shift = ScreenEAnchor(2, shop::kIndicatorShiftImage);
      // z comes from the shift image alone and is not added up; the card picture later takes its
      // depth from it.
      base = Vec4{base.x + shift.x, base.y + shift.y, shift.z, base.w};
      break;
    }
    // These get no place here and keep the (0, 0, 0, 1) from their creation, so whatever wakes
    // them has to see to their position.
    case 24:
    case 25:
    case 26:
    case 27:
      ScreenEPark(driver);
      ScreenEPark(ScreenEElementOf(driver));
      break;
    default:
      // Mode 1 is the loop, the state that ScreenEElementLooping tests for.
      ScreenEQueue(driver, 1, 0, 0);
      ScreenEPlace(driver, base);
      break;
  }
}

// One entry of the board without a sprite: the price numbers, the card picture and the points counter.
void ScreenEBoardHolder(const shop::ScreenEElementRow& row, const Vec4& base) {
  ScreenEGlobalsRecord& e = *ScreenEGlobals;
  const uint32_t holder =
      ScreenETaskCreateIn<&StubNoOp>(shop::kElementPriority - static_cast<uint32_t>(row.sprite), shop::kElementName);
  if (holder == 0) return;
  const uint32_t pack = ScreenEPackOf(row.set);
  const uint32_t param = ScreenEElementParam(row.set);
  if (row.slot == 20 || row.slot == shop::kPriceRowSlot) {
    // One index picks both the price and the image: slot 20 gives n = 0, hence prices[3] and image
    // kPriceGlyphBase.
    const int32_t n = row.slot - 20;
    const uint32_t number = ScreenETaskCreateIn<&ScreenENumberTask>(shop::kNumberPriority, shop::kElementName);
    e.tasks[row.slot] = number;
    if (number != 0) {
      ScreenENumberWork& w = ScreenEWork<ScreenENumberWork>(number);
      // The price is copied, so a later change to `prices` shows only when this value is written
      // too.
      w.value = e.prices[3 + n];
      w.element = holder;
      // The row at kPriceRowSlot stands at the base's height; slot 20 is moved from it by
      // kPriceSpacing times the difference of the slots.
      w.offset =
          Vec4{base.x, base.y + static_cast<float>(row.slot - shop::kPriceRowSlot) * shop::kPriceSpacing, 0.0f, base.w};
    }
    SpriteElementWork& h = ScreenEWork<SpriteElementWork>(holder);
    h.desc.package = pack;
    h.desc.package_param = param;
    h.desc.owner_word = 0u;
    h.position = ScreenEFlat(base);
    // Without its image the holder stays on StubNoOp, while the number task made above still runs.
    if (SpriteSheetImageEntryOf(e.sprite_sets[2], shop::kPriceGlyphBase + n) == 0) return;
    ScreenESpriteDescInit(holder + kSpriteTaskWorkOffset, 2, shop::kPriceGlyphBase + n);
    rex::GuestPtr<TaskRecord>(holder)->update = rex::GuestAddressOfFunction<&ScreenEElementDraw>();
  } else if (row.slot == 22) {
    e.tasks[row.slot] = holder;
    ScreenEPictureWork& w = ScreenEWork<ScreenEPictureWork>(holder);
    w.flags = kScreenEPictureCentred;
    w.package = pack;
    w.param = param;
    w.image = 0;
    w.x = base.x + shop::kCardOffset;
    w.y = base.y - shop::kCardOffset;
    w.z = base.z - 1.0f;
    // Without a pack the update stays StubNoOp, so ScreenEPictureDraw does not run with a package
    // of 0.
    if (pack != 0) rex::GuestPtr<TaskRecord>(holder)->update = rex::GuestAddressOfFunction<&ScreenEPictureDraw>();
  } else if (row.slot == 29) {
    // Here the holder itself is the counter. It starts at the player's own points, or 0 without a
    // record, so there is nothing to roll until they change, and it rests on StubNoOp until
    // another update is stored.
    e.tasks[row.slot] = holder;
    ScreenENumberWork& w = ScreenEWork<ScreenENumberWork>(holder);
    const uint32_t record = HubActiveRecord();
    w.value = record == 0 ? 0 : rex::GuestPtr<SaveRecord>(record)->points.Get();
    w.offset = ScreenEFlat(base);
  }
}

}  // namespace

void ScreenEStart() {
  const uint32_t task = ScreenETaskCreateIn<&ScreenEStateSetup>(shop::kMainPriority, shop::kMainName);
  // Only the first word is cleared; the counter in the third is set by the set-up before
  // ScreenEStateOpen reads it.
  if (task != 0) ScreenEWork<rex::be<uint32_t>[1]>(task)[0] = 0u;
}

void ScreenEStateSetup(uint32_t task) {
  ScreenEGlobalsRecord& e = *ScreenEGlobals;
  // Every request, not only the last two: a refused one (0) counts as over.
  for (const rex::be<uint32_t>& request : e.requests) {
    // Nothing has been changed before this return, so the state can simply run again on the next
    // frame.
    if (FileWordLoading(request)) return;
  }
  ScreenEFilesTake();
  ScreenERunOnce(e.buffers[shop::kDialogBuffer]);
  for (size_t k = 0; k < std::size(shop::kPackSlots); ++k) {
    ScreenERunOnce(e.buffers[shop::kFirstPackBuffer + static_cast<int32_t>(k)]);
  }
  // The first range ends where the second begins, so together they cover one unbroken run of hub
  // entries, filled from two separate runs of E's slots.
  ScreenELendToHub(shop::kHubLentFirst, shop::kLentFirstSlot, shop::kLentSecondHub - shop::kHubLentFirst);
  ScreenELendToHub(shop::kLentSecondHub, shop::kLentSecondSlot, shop::kLentSecondCount);
  for (const rex::be<uint32_t>& sheet : e.sprite_sets) {
    // Has to come before the first image lookup, which reads the sheet's entries.
    if (sheet != 0u) SpriteSheetRelocate(sheet);
  }
  // Covers the model files and the motions behind them, which ScreenEModelsBuild needs next.
  for (int32_t k = 0; k < shop::kTrackStates + shop::kModels; ++k) ScreenERunOnce(e.buffers[k]);
  ScreenEModelsBuild();
  HubSuspend();
  ScreenCalls().TransitionStartCover(0, 0u, rex::GuestAddressOfFunction<&HubCoverDraw>());
  // Linked elements start at zero width and height and with alpha 0, so they stay unseen until
  // ScreenEAnimateBoard writes values from the board's tracks.
  e.board_scale = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  e.tint = Vec4{1.0f, 1.0f, 1.0f, 0.0f};
  for (int32_t row = 0; row < shop::kRows - 1; ++row) e.prices[row] = shop::kStartPrices[row];
  // The last row has no fixed price: it depends on the offered skill, so `draws` must be filled
  // before the set-up gets here.
  e.prices[shop::kSpecialRow] = ScreenESpecialPrice(e.draws[shop::kSpecialRow]);
  uint32_t order = 0;
  for (const shop::ScreenEElementRow& row : shop::kOpeningElements) {
    if (row.sprite >= 0) {
      ScreenESpriteElement(row, shop::kElementPriority + order, shop::kDriverPriority + order);
    } else {
      ScreenEModelElement(row);
    }
    // Model rows count too, so a sprite's priority follows its place in the table: the row at
    // index 3 gets kElementPriority + 3.
    ++order;
  }
  MatrixIdentity(rex::GuestAddressOf(&e.panel));
  ScreenECaptionCreate();
  ScreenEFrameTasksCreate();
  // The new update ends this state for good, so the building above happens once.
  ScreenECounter(task) = shop::kOpeningFrames;
  rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<&ScreenEStateOpen>();
}

void ScreenEStateOpen(uint32_t task) {
  rex::be<int32_t>& counter = ScreenECounter(task);
  counter = counter - 1;
  // Lowered first and tested afterwards, so the start value must be above 0: from 50, the fiftieth
  // run goes on.
  if (counter != 0) return;
  ScreenCalls().TransitionStartUncoverFull(-1, 0u);
  HubStreamStart(0, kScreenEMusicStream, kMusicVolumeSetting);
  HubStreamStart(1, kScreenEGreetingStream, kStreamVolumeSetting);
  counter = kScreenEIntroFrames;
  ScreenESetupLog().info("shop: the greeting plays");
  rex::GuestPtr<TaskRecord>(task)->update = rex::GuestAddressOfFunction<&ScreenEStateIntro>();
}

void ScreenEStateIntro(uint32_t task) {
  rex::be<int32_t>& counter = ScreenECounter(task);
  counter = counter - 1;
  // A press ends the wait at any count; what is left on the counter does not matter, because it is
  // overwritten below.
  if (counter != 0 && (PadRecordOfPlayer(0).pressed & shop::kIntroSkipButtons) == 0) return;
  ScreenEGlobals->mode = 0;
  // Passed by reference to the sprite rows, which may move it, and read by the holder rows between
  // them.
  Vec4 base{0.0f, 0.0f, 0.0f, 1.0f};
  uint32_t order = 0;
  for (const shop::ScreenEElementRow& row : shop::kBoardElements) {
    if (row.sprite >= 0) {
      ScreenEBoardSprite(row, order, base);
    } else {
      ScreenEBoardHolder(row, base);
    }
    ++order;
  }
  const uint32_t board = SpriteSheetImageEntryOf(ScreenEGlobals->sprite_sets[2], shop::kBoardInImage);
  // The next state gets as many frames as the board-in image's period, or 1 when the sheet lacks
  // that image.
  counter = board == 0 ? 1 : rex::GuestPtr<ShapeEntry>(board)->frame_period.Get();
  ScreenEWake(task, rex::GuestAddressOfFunction<&ScreenEStateBoardIn>());
}

REX_FUNC(ScreenEStateSetup);
REX_FUNC(ScreenEStateOpen);
REX_FUNC(ScreenEStateIntro);
REX_FUNC(ScreenEStart);
