#include "game/render/state/draw_state.h"

#include "game/render/state/draw_setup.h"
#include "game/render/view/part_queues.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

REX_GLOBAL(DrawModeWords, gDrawModeWords);
REX_GLOBAL_AT(rex::be<float>, gTextureScrollU, 0x824A5620);
REX_GLOBAL_AT(rex::be<float>, gTextureScrollV, 0x824A55E0);
REX_GLOBAL(DrawModeQwords, gDrawModeQwords);
REX_GLOBAL(rex::be<uint32_t>, gDrawFlagMask);
REX_GLOBAL(rex::be<uint32_t>, gDrawFlagValues);
REX_GLOBAL(rex::be<uint32_t>, gDrawStateFlag);
REX_GLOBAL(rex::be<uint32_t>, gFogEnable);
REX_GLOBAL(rex::be<uint32_t>, gFogColor);
REX_GLOBAL(rex::be<float>, gFogStart);
REX_GLOBAL(rex::be<float>, gFogEnd);
REX_GLOBAL(rex::be<float>, gFogScale);
REX_GLOBAL(rex::be<float>, gFogAuxA);
REX_GLOBAL(rex::be<float>, gFogAuxB);
REX_GLOBAL(Vec4, gDrawGlobalColor);
REX_GLOBAL(rex::be<uint32_t>, gDrawColorB);
REX_GLOBAL(rex::be<uint32_t>, gDrawAlphaB);
REX_GLOBAL(rex::be<uint32_t>, gDrawColorA);
REX_GLOBAL(rex::be<uint32_t>, gDrawAlphaA);
REX_GLOBAL(rex::be<uint32_t>, gDrawStencilValue);
REX_GLOBAL(rex::be<float>, gDrawParamA);
REX_GLOBAL(rex::be<float>, gDrawParamB);
REX_GLOBAL(rex::be<int32_t>, gPrimBatchKind);
REX_GLOBAL(rex::be<uint32_t>, gDrawAuxFlag);
REX_GLOBAL(rex::be<uint32_t>, gModelDrawMode);
REX_GLOBAL(rex::be<int32_t>, gMeshProgramId);
REX_GLOBAL(rex::be<float>, gDefaultNearDistance);

// The scratch area's refusals are told once a run: a run starts with the first
// refusal after a frame that refused nothing and ends at the reset after the
// next such frame, which tells how many requests the run refused in all. A
// full area refuses every later request of its frame, and the screens queue
// the same elements frame after frame, so a line for each would repeat one
// cause many times a frame.
struct DrawScratchRefusals {
  rex::be<int32_t> run;          // requests refused since the run began; 0 outside a run
  rex::be<uint32_t> this_frame;  // non-zero once the frame being queued has refused one
};
REX_GLOBAL(DrawScratchRefusals, gDrawScratchRefusals);

namespace {

rex::log::Logger& RenderLog() {
  static rex::log::Logger& logger = rex::log::Get("render");
  return logger;
}

// Counts a refusal of `size` bytes with `room` left; the first of a run is told.
void DrawScratchRefuse(int32_t size, uint32_t room) {
  DrawScratchRefusals& refusals = *gDrawScratchRefusals;
  refusals.this_frame = 1;
  if (refusals.run == 0) {
    RenderLog().error(
        "the draw scratch area cannot take {} bytes ({} of {} left this frame); its refusals are counted until a "
        "frame fits",
        size, room, gDrawScratch->limit - gDrawScratch->start);
  }
  if (refusals.run < INT32_MAX) refusals.run = refusals.run + 1;
}

// Ends the frame's part of a run, and the run after a frame that refused nothing.
void DrawScratchFrameEnd() {
  DrawScratchRefusals& refusals = *gDrawScratchRefusals;
  if (refusals.this_frame == 0 && refusals.run != 0) {
    RenderLog().info("the draw scratch area holds a frame's requests again, after refusing {} in all",
                     static_cast<int32_t>(refusals.run));
    refusals.run = 0;
  }
  refusals.this_frame = 0;
}

// Stores value into the words that which + 1 names as a two-bit mask (bit 0
// word 0, bit 1 word 1); returns the previous word 1 for which 1, else word 0.
template <typename Word, typename Value>
Value SwapWords(Word (&words)[2], int32_t which, Value value) {
  const Value previous = which == 1 ? static_cast<Value>(words[1]) : static_cast<Value>(words[0]);
  const auto selected = static_cast<uint32_t>(which + 1);
  if ((selected & 1) != 0) words[0] = value;
  if ((selected & 2) != 0) words[1] = value;
  return previous;
}

}  // namespace

void DrawStateDataInit() {
  *gDrawFlagMask = 0xFFFFFFFFu;
  *gDrawFlagValues = 0;
  *gFogEnable = 0;
  *gDefaultNearDistance = kDefaultNearDistance;
}

void DrawStateReset() {
  DrawScratchFrameEnd();
  gDrawScratch->cursor = static_cast<uint32_t>(gDrawScratch->start);
  gDrawScratch->limit = static_cast<uint32_t>(gDrawScratch->end);
  for (PartQueue& queue : gPartQueues->queue) queue.count = 0;
  *gMeshProgramId = kMeshProgramNone;
  *gPrimBatchKind = kPrimBatchNone;
  *gDrawAuxFlag = 0;
  gDrawModeWords->word[0] = kDrawModeWordDefault;
  gDrawModeWords->word[1] = kDrawModeWordDefault;
  gDrawModeQwords->word[0] = kDrawBlendModeDefault;
  *gDrawStencilValue = kDrawStencilValueDefault;
}

uint32_t DrawScratchAlloc(int32_t size) {
  const uint32_t cursor = gDrawScratch->cursor;
  const uint32_t room = static_cast<uint32_t>(gDrawScratch->limit) - cursor;
  const int64_t rounded = int64_t{(size + int64_t{15}) >> 4} * 16;
  if (rounded < 0 || static_cast<uint64_t>(rounded) > room) {
    DrawScratchRefuse(size, room);
    return 0;
  }
  gDrawScratch->cursor = cursor + static_cast<uint32_t>(rounded);
  return cursor;
}

uint32_t DrawSwapStateFlag(uint32_t /*which*/, uint32_t value) {
  const uint32_t previous = *gDrawStateFlag;
  *gDrawStateFlag = value;
  return previous;
}

void DrawModifyFlags(uint32_t mask, uint32_t set1, uint32_t xor1, uint32_t set2, uint32_t xor2) {
  *gDrawFlagMask = ((*gDrawFlagMask & ~mask) | set1) ^ xor1;
  *gDrawFlagValues = ((*gDrawFlagValues & ~mask) | set2) ^ xor2;
}

uint32_t DrawFlagsResolveFog(uint32_t flags, bool fog_on) {
  const uint32_t mask = *gDrawFlagMask;
  const uint32_t values = *gDrawFlagValues;
  if (fog_on) return (flags & (mask | kDrawFlagFog)) | (values & ~mask);
  return (flags & mask & ~kDrawFlagFog) | (values & ~mask & ~kDrawFlagFog);
}

uint32_t DrawFlagsResolve(uint32_t flags) { return DrawFlagsResolveFog(flags, *gFogEnable != 0); }

void DrawSetGlobalColor(float red, float green, float blue, float alpha) {
  *gDrawGlobalColor = {red, green, blue, alpha};
}
void DrawSetGlobalColorVec(uint32_t colour) { *gDrawGlobalColor = *rex::GuestPtr<Vec4>(colour); }

uint32_t DrawSwapModeWord(int32_t which, uint32_t value) { return SwapWords(gDrawModeWords->word, which, value); }
uint64_t DrawSwapModeQword(int32_t which, uint64_t value) { return SwapWords(gDrawModeQwords->word, which, value); }

void DrawSetFogEnable(uint32_t on) { *gFogEnable = on != 0 ? kFogOn : 0; }
uint32_t DrawSwapFogColor(uint32_t colour) {
  const uint32_t previous = *gFogColor;
  *gFogColor = colour;
  return previous;
}
void DrawSetFogRange(float start, float end) {
  *gFogStart = start;
  *gFogEnd = end;
  *gFogScale = kFogScaleNumerator / (end - start);
}
void DrawSetFogAux(float a, float b) {
  *gFogAuxA = a;
  *gFogAuxB = b;
}
void DrawSetStatePair(uint32_t colour, uint32_t alpha) {
  *gDrawColorB = colour;
  *gDrawAlphaB = alpha;
}
float DrawGetFogStart() { return *gFogStart; }
float DrawGetFogEnd() { return *gFogEnd; }
float DrawGetFogAuxA() { return *gFogAuxA; }
float DrawGetFogAuxB() { return *gFogAuxB; }

REX_FUNC(DrawStateReset);
REX_FUNC(DrawScratchAlloc);
REX_FUNC(DrawSwapStateFlag);
REX_FUNC(DrawModifyFlags);
REX_FUNC(DrawFlagsResolve);
REX_FUNC(DrawSetGlobalColor);
REX_FUNC(DrawSetGlobalColorVec);
REX_FUNC(DrawSwapModeWord);
REX_FUNC(DrawSwapModeQword);
REX_FUNC(DrawSetFogEnable);
REX_FUNC(DrawSwapFogColor);
REX_FUNC(DrawSetFogRange);
REX_FUNC(DrawSetFogAux);
REX_FUNC(DrawSetStatePair);
REX_FUNC(DrawGetFogStart);
REX_FUNC(DrawGetFogEnd);
REX_FUNC(DrawGetFogAuxA);
REX_FUNC(DrawGetFogAuxB);
