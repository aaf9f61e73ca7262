// Screen A: a timed picture show over a music stream, then the save dialog.
// The scene flow loads it (ScreenAResourcesRequest), starts it through its
// go-to-scene step and releases it (ScreenAResourcesRelease); its work block
// is the screen resource block gScreenAResources [gScreenAWork]. Three show
// objects play cue scripts of the game image: the layer object (whose script
// decides how long the show lasts), the picture object (which also sets the
// brightness the layers use) and the line object. A confirm press skips the
// show once it has been seen, and speeds it up tenfold before that.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

// A cue of the layer script [LayerCue].
struct ScreenALayerCue {
  rex::be<int16_t> duration;  // +0 ticks; -1 ends the script
  rex::be<int16_t> handler;   // +2 0 wait, 1 layers 0 to 2, 2 layers 1 and 2
};
REX_CHECK_SIZE(ScreenALayerCue, 4);

// A cue of the picture script [PictureCue].
struct ScreenAPictureCue {
  rex::be<int16_t> duration;  // +0
  uint8_t blink;              // +2 non-zero: the colour follows the blink level
  int8_t handler;             // +3 0 to 5
  uint8_t anchor;             // +4 0, 1, 2 the anchors; any other value 0.0
  int8_t slot;                // +5 show file slot of the sheet
  int8_t image;               // +6 image of the sheet, the batch's texture entry
  uint8_t panel;              // +7 non-zero: a plain panel instead of the image
};
REX_CHECK_OFFSET(ScreenAPictureCue, handler, 3);
REX_CHECK_OFFSET(ScreenAPictureCue, panel, 7);
REX_CHECK_SIZE(ScreenAPictureCue, 8);

// A cue of the line script [LineCue].
struct ScreenALineCue {
  rex::be<int16_t> duration;  // +0
  uint8_t unused_2[2];
  int8_t handler;  // +4 0 to 4, also the draw's mode
  uint8_t anchor;  // +5
  int8_t slot;     // +6
  int8_t image;    // +7
};
REX_CHECK_OFFSET(ScreenALineCue, handler, 4);
REX_CHECK_SIZE(ScreenALineCue, 8);

// A show object's work area, from the task's +48 on.
struct ScreenAObjectWork {
  rex::be<int32_t> counter;  // +0 ticks into the current cue
  uint8_t unused_4[8];
  rex::be<uint32_t> layer_cue;  // +12 the layer object's current cue
  rex::be<uint32_t> cue;        // +16 the picture and line objects' current cue
  rex::be<uint32_t> next;       // +20 their look-ahead: the cue after the current one
  rex::be<int32_t> cues_run;    // +24 cues begun, against a script without its end
};
REX_CHECK_OFFSET(ScreenAObjectWork, layer_cue, 12);
REX_CHECK_OFFSET(ScreenAObjectWork, cue, 16);
REX_CHECK_OFFSET(ScreenAObjectWork, next, 20);
REX_CHECK_SIZE(ScreenAObjectWork, 28);

ScreenAObjectWork& ScreenAObjectWorkOf(uint32_t task);

// Creates the main task in its first state (the scene flow's go-to-scene step calls it).
void ScreenAStart();
// The main task's states 1 to 8.
void ScreenAWaitFiles(uint32_t task);
void ScreenAWaitMusic(uint32_t task);
void ScreenARun(uint32_t task);
void ScreenAFadeOut(uint32_t task);
void ScreenAEndObjects(uint32_t task);
void ScreenAOpenDialog(uint32_t task);
void ScreenAWaitDialog(uint32_t task);
void ScreenALeave(uint32_t task);

// The show objects: their spawns, dispatchers and handlers.
void ScreenALayersSpawn();
void ScreenAPicturesSpawn();
void ScreenALinesSpawn();
void ScreenALayersNextCue(uint32_t task);
void ScreenAPicturesNextCue(uint32_t task);
void ScreenALinesNextCue(uint32_t task);
void ScreenALayersWait(uint32_t task);
void ScreenALayersShowAll(uint32_t task);
void ScreenALayersShowUpper(uint32_t task);
void ScreenAPicturesWait(uint32_t task);
void ScreenAPicturesShow(uint32_t task);
void ScreenAPicturesFade(uint32_t task);
void ScreenAPicturesFadeOut(uint32_t task);
void ScreenAPicturesQuickFade(uint32_t task);
void ScreenALinesWait(uint32_t task);
void ScreenALinesShow(uint32_t task);
void ScreenALinesFade(uint32_t task);
void ScreenALinesFadeOut(uint32_t task);
void ScreenALinesScroll(uint32_t task);

// The fade envelope of `ramp` ticks for tick n of a cue of d ticks: n x step while n < ramp, 1.0 while
// n < d - ramp, (d - n) x step after.
float ScreenAEnvelope(int32_t n, int32_t d, int32_t ramp, float step);
