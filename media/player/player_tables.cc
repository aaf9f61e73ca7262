/*
 * Brings the player layer's tables up and down. A use count in the binding table gates the
 * sound-output module and the bindings: only the step from 0 to 1 starts them and only the step
 * from 1 to 0 ends them. The decoder tables, player pool and settings have no such count and are
 * cleared on each call, so those calls must not come while players are live.
 */
#include "media/player/player_tables.h"

#include "media/base/guest_record.h"
#include "media/decoder/audio_decoder.h"
#include "media/output/output_binding.h"
#include "media/output/sound_output.h"
#include "media/player/decode_slot.h"
#include "media/player/player_handle.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_atomic.h"

namespace {

uint32_t UseCountAddress() { return rex::GuestAddressOf(&gMediaOutputBindingTable->use_count); }

void ClearBindings() {
  for (MediaOutputBinding& binding : gMediaOutputBindingTable->bindings) media::ClearRecord(binding);
}

}  // namespace

void MediaPlayerTableInit() {
  // The add yields the new count, so the first caller sees 1.
  if (rex::GuestAtomicAdd(UseCountAddress(), 1) != 1) return;
  MediaSoundOutInit();
  ClearBindings();
}

void MediaPlayerTableFinish() {
  if (rex::GuestAtomicAdd(UseCountAddress(), -1) != 0) return;
  for (MediaOutputBinding& binding : gMediaOutputBindingTable->bindings) {
    // Bindings are released while the sound-output module is still up, since releasing one ends
    // its voice.
    if (binding.in_use != 0) MediaBindingRelease(rex::GuestAddressOf(&binding));
  }
  MediaSoundOutFinish();
  ClearBindings();
}

void MediaDecoderSetup() {
  MediaDecodeSlotTableClear();
  MediaAudioDecoderLibInit();
}

void MediaPlayerPoolClear() {
  for (MediaPlayerHandle& player : gMediaPlayerTable->players) media::ClearRecord(player);
}

void MediaPlayerSettingsClear() {
  gMediaPlayerTable->default_ticks = 0;
  gMediaPlayerTable->server_phase = 0;
}

REX_FUNC(MediaPlayerTableInit);
REX_FUNC(MediaPlayerTableFinish);
REX_FUNC(MediaDecoderSetup);
REX_FUNC(MediaPlayerPoolClear);
REX_FUNC(MediaPlayerSettingsClear);
