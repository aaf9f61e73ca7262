/*
 * Adding a part copies the global draw state into a record in scratch memory and puts the record's
 * address with an integer key in a queue entry. The flush sorts the entries of the first queue,
 * saves the live globals, then loads each record into those same globals just before its part is
 * drawn, and finally writes the saved values back. Optional hooks run after a capture, around the
 * flush and before each part. The globals are the shared state, so the order of saving, hooks and
 * restoring decides whose values survive.
 */
#include "game/model/draw/part_queue.h"

#include <utility>

#include "game/core/math/guest_float.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/model_log.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/system/system_object.h"
#include "game/render/model/model_part_draw.h"
#include "game/render/state/draw_setup.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/part_queues.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr int32_t kItemMarker = -1;
constexpr uint32_t kViewBitMode = 0x1;     // gModelDrawMode [gViewMode]
constexpr uint32_t kViewBitOverlay = 0x2;  // gDrawAuxFlag [gDrawOverlay]

// Zero means that no hook is installed; callers test for it before calling.
uint32_t Hook(uint32_t slot) { return gDrawHookTable->hooks[slot]; }
DrawSwitches& Switches() { return SystemWorkAt(SystemWorkBlock()).switches; }

// The float fog switch of an item back to its word: truncated to 64 bits, the low 32.
uint32_t FogWordOf(float value) {
  // A word of 1 was stored as 1.0 and comes back as 1; a value of -1.0 would give 0xFFFFFFFF,
  // since the 64-bit integer is cut to its low half.
  return static_cast<uint32_t>(static_cast<uint64_t>(qvr1::gf::ToInt64Saturating(value)));
}

// Fills the record from the globals in force now, so it has to run while the state meant for the
// part is still set. Restore and DrawItem are its counterparts: a field added here needs a
// matching write there.
void Capture(ModelQueueItem& item, uint32_t part, uint32_t part_arg, uint32_t matrix) {
  const bool fog = *gFogEnable != 0;
  const uint32_t mask = *gDrawFlagMask;
  item.marker = kItemMarker;
  item.task_data = static_cast<uint32_t>(*gTaskCurData);
  item.task_param = static_cast<uint32_t>(*gTaskCurParam);
  item.part = part;
  item.part_arg = part_arg;
  item.param_a = *gDrawParamA;
  item.param_b = *gDrawParamB;
  item.flag_a = Switches().region_enable_draw;
  item.flag_b = Switches().light_colour_switch;
  // The stored mask carries the fog bit exactly when fog is on, whatever the live mask says about
  // it.
  item.flag_mask = fog ? (mask | kDrawFlagFog) : (mask & ~kDrawFlagFog);
  // Bits covered by the live mask are dropped from the values: mask 0x0F with values 0x3C leaves
  // 0x30, before the fog bit is settled on the next line.
  const uint32_t values = *gDrawFlagValues & ~mask;
  item.flag_values = fog ? values : (values & ~kDrawFlagFog);
  // Only zero or nonzero survives the packing: a mode word of 2 is kept as bit 0 and Restore
  // writes it back as 1. Both switches on give 3.
  item.view_bits = (*gModelDrawMode != 0 ? kViewBitMode : 0) | (*gDrawAuxFlag != 0 ? kViewBitOverlay : 0);
  item.fog_enable = static_cast<float>(static_cast<uint32_t>(*gFogEnable));
  item.fog_start = *gFogStart;
  item.fog_end = *gFogEnd;
  item.fog_scale = *gFogScale;
  item.fog_aux_b = *gFogAuxB;
  item.fog_aux_a = *gFogAuxA;
  item.fog_colour = *gFogColor;
  item.state_word_c = *gDrawColorA;
  item.state_word_d = *gDrawAlphaA;
  item.mode_words[0] = gDrawModeWords->word[0];
  item.mode_words[1] = gDrawModeWords->word[1];
  item.mode_qwords[0] = gDrawModeQwords->word[0];
  item.mode_qwords[1] = gDrawModeQwords->word[1];
  item.global_colour = *gDrawGlobalColor;
  // The part's world matrix is the context's own.
  item.context = *gDrawContext;
  // Has to follow the copy of the whole context, which would otherwise overwrite the caller's
  // matrix with the context's own.
  item.context.mesh_aux_matrix = *rex::GuestPtr<Matrix44>(matrix);
}

// Loads the captured globals except the two parameters and two switches, which DrawItem sets after
// the apply hook, and the task data, which it sets before this call.
void Restore(const ModelQueueItem& item) {
  *gDrawFlagMask = item.flag_mask;
  *gDrawFlagValues = item.flag_values;
  *gModelDrawMode = (item.view_bits & kViewBitMode) != 0 ? 1 : 0;
  *gDrawAuxFlag = (item.view_bits & kViewBitOverlay) != 0 ? 1 : 0;
  *gFogEnable = FogWordOf(item.fog_enable);
  *gFogStart = item.fog_start;
  *gFogEnd = item.fog_end;
  *gFogScale = item.fog_scale;
  *gFogAuxB = item.fog_aux_b;
  *gFogAuxA = item.fog_aux_a;
  *gFogColor = item.fog_colour;
  *gDrawColorA = item.state_word_c;
  *gDrawAlphaA = item.state_word_d;
  gDrawModeWords->word[0] = item.mode_words[0];
  gDrawModeWords->word[1] = item.mode_words[1];
  *gDrawGlobalColor = item.global_colour;
  gDrawModeQwords->word[0] = item.mode_qwords[0];
  gDrawModeQwords->word[1] = item.mode_qwords[1];
  *gDrawContext = item.context;
}

// The draw state a flush puts back.
struct LiveState {
  // Take fills these members by position, so their order must match its list; two neighbours of
  // the same type swapped in one place only would still compile.
  uint32_t mask, values, view_mode, overlay, fog_enable;
  float fog_start, fog_end, fog_scale, fog_aux_b, fog_aux_a;
  uint32_t fog_colour, word_c, word_d;
  DrawModeWords mode_words;
  DrawModeQwords mode_qwords;
  Vec4 global_colour;
  DrawContextBlock context;
  // Put leaves these two alone; the flush hands them to TaskSetCurrentData.
  uint32_t task_data, task_param;

  static LiveState Take() {
    return {*gDrawFlagMask,    *gDrawFlagValues, *gModelDrawMode, *gDrawAuxFlag,   *gFogEnable,
            *gFogStart,        *gFogEnd,         *gFogScale,      *gFogAuxB,       *gFogAuxA,
            *gFogColor,        *gDrawColorA,     *gDrawAlphaA,    *gDrawModeWords, *gDrawModeQwords,
            *gDrawGlobalColor, *gDrawContext,    *gTaskCurData,   *gTaskCurParam};
  }
  // Writes whole words back, so a mode word of 2 returns as 2, unlike the packed bits of a queued
  // record.
  void Put() const {
    *gDrawFlagMask = mask;
    *gDrawFlagValues = values;
    *gModelDrawMode = view_mode;
    *gDrawAuxFlag = overlay;
    *gFogEnable = fog_enable;
    *gFogStart = fog_start;
    *gFogEnd = fog_end;
    *gFogScale = fog_scale;
    *gFogAuxB = fog_aux_b;
    *gFogAuxA = fog_aux_a;
    *gFogColor = fog_colour;
    *gDrawColorA = word_c;
    *gDrawAlphaA = word_d;
    *gDrawModeWords = mode_words;
    *gDrawModeQwords = mode_qwords;
    *gDrawGlobalColor = global_colour;
    *gDrawContext = context;
  }
};

// The per-part values a flush sets for each part and puts back after the last.
struct PartValues {
  float param_a, param_b;
  bool flag_a, flag_b;

  static PartValues Take() {
    return {*gDrawParamA, *gDrawParamB, Switches().region_enable_draw != 0, Switches().light_colour_switch != 0};
  }
  void Put() const {
    *gDrawParamA = param_a;
    *gDrawParamB = param_b;
    // The switches pass through bool, so any nonzero setting comes back as 1.
    Switches().region_enable_draw = flag_a ? 1 : 0;
    Switches().light_colour_switch = flag_b ? 1 : 0;
  }
};

// Largest key first by selection sort: at each step the first strictly larger key wins.
void SortLargestFirst(PartQueueEntry* entries, int32_t count) {
  // Equal keys need not keep the order in which they were added: for A=3, B=3, C=7 the first swap
  // gives C, B, A, and the tie then leaves B ahead of A. Counts of 0 and 1 skip the loop.
  for (int32_t i = 0; i + 1 < count; ++i) {
    int32_t best = i;
    int32_t best_key = entries[i].key;
    for (int32_t j = i + 1; j < count; ++j) {
      if (entries[j].key > best_key) {
        best = j;
        best_key = entries[j].key;
      }
    }
    std::swap(entries[i], entries[best]);
  }
}

// The apply hook runs with the record's state already in the globals, so it can adjust that state
// for this part. The four part values are written after it and so replace anything the hook stored
// in them.
void DrawItem(const ModelQueueItem& item, uint32_t item_address, uint32_t apply_hook) {
  // With no captured data block the task data stays as the previous part, or the code before the
  // flush, left it.
  if (item.task_data != 0) TaskSetCurrentData(item.task_data, item.task_param);
  Restore(item);
  if (apply_hook != 0) rex::GuestCall(apply_hook, item_address);
  PartValues{item.param_a, item.param_b, item.flag_a != 0, item.flag_b != 0}.Put();
  // The renderer is given the address of the matrix inside the record, not of the copy that
  // Restore put in the global context.
  rex::GuestVirtualCall(PlatformRenderer(), kRenderSlotSetWorld, rex::GuestAddressOf(&item.context.model_world_matrix));
  ModelDrawPart(SystemWorkBlock(), item.part, item.part_arg);
}

}  // namespace

// Reserves the record before touching the queue, so a refused part leaves the entries and the
// count as they were.
void ModelQueueAddKeyed(uint32_t queue_index, uint32_t part, uint32_t part_arg, uint32_t matrix, int32_t key) {
  PartQueue& queue = gPartQueues->queue[queue_index];
  const int32_t capacity = gPartQueueCapacity->capacity[queue_index];
  // A queue without an entry table is refused like a full one. Valid indices end at capacity - 1,
  // so a count equal to the capacity already has no room.
  if (queue.entries == 0 || queue.count >= capacity) {
    qvr1::model::Log().error("part queue {}: full at {} parts; part 0x{:08X}/0x{:08X} not queued", queue_index,
                             static_cast<int32_t>(queue.count), part, part_arg);
    return;
  }
  const uint32_t item_address = DrawScratchAlloc(sizeof(ModelQueueItem));
  if (item_address == 0) return;  // the scratch area logged it
  // The entry refers to the record by address, so sorting moves only key and address, and the
  // scratch memory must stay intact until the flush has drawn it.
  queue.entries.get()[static_cast<int32_t>(queue.count)] = {key, item_address};
  queue.count = queue.count + 1;
  Capture(*rex::GuestPtr<ModelQueueItem>(item_address), part, part_arg, matrix);
  // Runs last so that the hook finds the record filled in and can add its own words to it.
  if (const uint32_t hook = Hook(kDrawHookQueueCapture); hook != 0) rex::GuestCall(hook, item_address);
}

void ModelQueueAdd(uint32_t part, uint32_t part_arg, uint32_t matrix, float key) {
  // Keys less than one apart can tie: 12.2 and 12.9 both become 12.
  ModelQueueAddKeyed(kModelQueueFirst, part, part_arg, matrix, qvr1::gf::ToInt32Saturating(key));
}

void ModelQueueAddSecond(uint32_t part, uint32_t part_arg, uint32_t matrix, float key) {
  ModelQueueAddKeyed(kModelQueueSecond, part, part_arg, matrix, qvr1::gf::ToInt32Saturating(key));
}

void ModelQueueFlush() {
  PartQueue& queue = gPartQueues->queue[kModelQueueFirst];
  // Read once: the sort and the loop cover the entries present now, and the reset at the end also
  // discards entries added in the meantime.
  const int32_t count = queue.count;
  // An empty queue runs neither the begin nor the end hook.
  if (count == 0) return;
  PartQueueEntry* entries = queue.entries.get();
  SortLargestFirst(entries, count);
  // Taken before the begin hook, so changes the hook makes to these globals last for the flush at
  // most.
  const LiveState live = LiveState::Take();
  if (const uint32_t hook = Hook(kDrawHookQueueFlushBegin); hook != 0) rex::GuestCall(hook);
  const uint32_t apply_hook = Hook(kDrawHookQueueApply);
  // Taken after the begin hook, so what that hook writes to these four values is what gets put
  // back at the end.
  const PartValues values = PartValues::Take();
  *gDrawStateFlag = 1;
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t item = entries[i].item;
    DrawItem(*rex::GuestPtr<ModelQueueItem>(item), item, apply_hook);
  }
  *gDrawStateFlag = 0;
  TaskSetCurrentData(live.task_data, live.task_param);
  live.Put();
  // The end hook sees the live state restored but still the last part's parameters and switches,
  // which are put back only after it.
  if (const uint32_t hook = Hook(kDrawHookQueueFlushEnd); hook != 0) rex::GuestCall(hook);
  values.Put();
  // Only the count is reset; the records stay where they are in the scratch memory.
  queue.count = 0;
}

REX_FUNC(ModelQueueAddKeyed);
REX_FUNC(ModelQueueAdd);
REX_FUNC(ModelQueueAddSecond);
REX_FUNC(ModelQueueFlush);
