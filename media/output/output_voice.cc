// Output voices: creation on the engine (or clock-driven without one),
// destruction, and the operations the player's binding calls.
#include "media/output/output_voice.h"

#include <cstring>
#include <limits>

#include "media/base/media_error.h"
#include "media/base/zero_stub.h"
#include "media/constants.h"
#include "media/output/sound_output.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "sdk/audio/xa2_records.h"
#include "sdk/audio/xa2_voice_records.h"
#include "sdk/crt/allocation.h"
#include "sdk/sys/threads.h"

namespace {

using media::VoiceAt;
namespace audio = sdk::audio;

// Handles a voice's life and the player's control calls. Create and Destroy take the module lock
// and pass to Build and Free, which take none themselves, so a direct caller of those must already
// hold it. Build decides once whether the voice has a source voice on the engine or runs by the
// clock, and records that choice in the routine table. Most other operations only change fields of
// the record under the lock; their effect comes when Serve next runs the routine for the current
// state. Stop is the exception and halts the voice at once.
constexpr int32_t kFailed = -1;
constexpr uint32_t kDestroyWaitMs = 2;

// The record of a voice in use, or null after a report naming the operation.
MediaOutputVoice* Checked(uint32_t voice, const char* operation) {
  if (voice == 0) {
    media::NotifyErrorf("output voice: {} of a null voice", operation);
    return nullptr;
  }
  if (VoiceAt(voice).in_use == 0) {
    media::NotifyErrorf("output voice: {} of a voice that is not in use", operation);
    return nullptr;
  }
  return &VoiceAt(voice);
}

// Runs `operation` on the voice under the module lock; -1 after the report of a
// null voice or one not in use.
template <typename Operation>
int32_t WithVoice(uint32_t voice, const char* what, Operation operation) {
  // The lock is taken before the record is checked and held until the operation returns, so in_use
  // cannot be changed by another lock holder in between.
  media::SoundOutLockScope hold;
  MediaOutputVoice* record = Checked(voice, what);
  return record == nullptr ? kFailed : operation(record);
}

// Gets 131,376 bytes from the module's hook if one is set, otherwise from the C heap. Hook memory
// may hold anything, which is why Build clears the record itself. Returns 0 when there is no
// memory.
uint32_t AllocateRecord() {
  const MediaSoundOut& module = *gMediaSoundOut;
  if (const uint32_t hook = module.alloc_hook; hook != 0) {
    return rex::GuestCall<uint32_t>(hook, static_cast<uint32_t>(module.alloc_user),
                                    static_cast<uint32_t>(sizeof(MediaOutputVoice)));
  }
  return sdk::crt::calloc(1, sizeof(MediaOutputVoice));
}

// Must mirror AllocateRecord: memory from the allocation hook has to go back through the matching
// release hook, so the two hooks belong together and must not change while a voice is alive.
void ReleaseRecord(uint32_t voice) {
  const MediaSoundOut& module = *gMediaSoundOut;
  if (const uint32_t hook = module.release_hook; hook != 0) {
    rex::GuestCall(hook, static_cast<uint32_t>(module.release_user), voice);
    return;
  }
  sdk::crt::free(voice);
}

// The source voice at 48,000 Hz stereo, sending to the mastering voice; false after a report.
bool CreateSourceVoice(uint32_t voice) {
  MediaOutputVoice& record = VoiceAt(voice);
  // 16-bit stereo PCM: a frame is 4 bytes, so one second takes 48,000 x 4 = 192,000 bytes.
  rex::GuestLocal<audio::Xa2WaveFormat> format;
  *format = {audio::kWaveFormatPcm, 2, static_cast<uint32_t>(kMediaVoiceRate), kMediaVoiceRate * 4u, 4, 16, 0};
  rex::GuestLocal<audio::Xa2SendDescriptor> send;
  send->flags = 0;
  // Build has to fill output_voices[0] before this call, since the send list is made from it.
  send->output_voice = record.output_voices[0];
  rex::GuestLocal<audio::Xa2SendList> sends;
  sends->count = 1;
  sends->sends = send.address();
  // The engine writes the new voice straight into record.source_voice, the field that later marks
  // the voice as a device voice. The highest frequency ratio is fixed here and bounds what later
  // rate and pitch changes can reach.
  const uint32_t result = rex::GuestVirtualCall<uint32_t>(
      gMediaSoundOut->engine, audio::kEngineCreateSourceVoice, rex::GuestAddressOf(&record.source_voice),
      format.address(), static_cast<uint32_t>(gMediaSoundOut->creation_flags), media::constants::kMaxFrequencyRatio, 0u,
      sends.address(), 0u);
  if (static_cast<int32_t>(result) < 0) {
    media::ReportEngineFailure("creating the source voice", result);
    return false;
  }
  MediaOutputVoiceApplyMatrix(voice);
  return true;
}

// Chooses the routines by source_voice, so it must run after the source voice is created.
// Clock-driven voices get the stub for the halt, because the device halt would call into a source
// voice that does not exist. The finished entry is the stub for both kinds.
void FillRoutines(MediaOutputVoice& record) {
  const uint32_t zero = rex::GuestAddressOfFunction<&ZeroStub>();
  const bool device = record.source_voice != 0;
  record.routines[kMediaVoiceHalt] = device ? rex::GuestAddressOfFunction<&MediaOutputVoiceHalt>() : zero;
  record.routines[kMediaVoiceBegin] = device ? rex::GuestAddressOfFunction<&MediaOutputVoiceBegin>()
                                             : rex::GuestAddressOfFunction<&MediaOutputVoiceBeginNull>();
  record.routines[kMediaVoiceRun] = device ? rex::GuestAddressOfFunction<&MediaOutputVoiceRun>()
                                           : rex::GuestAddressOfFunction<&MediaOutputVoiceRunNull>();
  record.routines[kMediaVoiceFinishedRoutine] = zero;
}

// Goes through the table rather than calling the device halt directly, so that it also works for a
// clock-driven voice.
void RunHalt(uint32_t voice) { rex::GuestCall(VoiceAt(voice).routines[kMediaVoiceHalt], voice); }

}  // namespace

int32_t MediaOutputVoiceCreate(uint32_t out) {
  media::SoundOutLockScope hold;
  return MediaOutputVoiceBuild(out);
}

int32_t MediaOutputVoiceBuild(uint32_t out) {
  if (out == 0) {
    media::NotifyError("output voice: creation without a place for the voice");
    return kFailed;
  }
  // The caller's place is zeroed first and gets the voice only at the very end, so a failure after
  // this point leaves 0 there.
  rex::Store<uint32_t>(out, 0);
  const uint32_t voice = AllocateRecord();
  if (voice == 0) {
    media::NotifyError("output voice: no memory for a voice record");
    return kFailed;
  }
  std::memset(rex::GuestPtr(voice), 0, sizeof(MediaOutputVoice));
  MediaOutputVoice& record = VoiceAt(voice);
  // With no engine, or an engine without a mastering voice, source_voice stays 0 and the voice
  // becomes clock-driven. If both exist but the source voice cannot be created, the whole creation
  // fails; there is no fallback to the clock.
  if (gMediaSoundOut->engine != 0) {
    record.output_voices[0] = gMediaSoundOut->output_voice;
    record.output_count = gMediaSoundOut->output_voice != 0 ? 1 : 0;
    if (record.output_count > 0 && !CreateSourceVoice(voice)) {
      ReleaseRecord(voice);
      return kFailed;
    }
  }
  FillRoutines(record);
  record.in_use = 1;
  // Applied and requested values start equal and match the format of the source voice, so
  // ApplyRate leaves the engine alone until one of the requests changes.
  record.applied_rate = record.requested_rate = kMediaVoiceRate;
  record.applied_pitch = record.requested_pitch = 1.0f;
  record.bits = 16;
  record.input_count = 2;
  record.frames_per_buffer = static_cast<int32_t>(kMediaVoiceSlotFrames);
  record.submission_limit = std::numeric_limits<int64_t>::max();
  rex::Store<uint32_t>(out, voice);
  return 0;
}

int32_t MediaOutputVoiceDestroy(uint32_t voice) {
  media::SoundOutLockScope hold;
  return MediaOutputVoiceFree(voice);
}

int32_t MediaOutputVoiceFree(uint32_t voice) {
  MediaOutputVoice* record = Checked(voice, "destruction");
  if (record == nullptr) return kFailed;
  // The source voice plays directly from the record's sample area, so it must be halted and
  // destroyed before the record is cleared and released. When called through Destroy, the module
  // lock stays held during the 2 ms wait.
  if (const uint32_t source = record->source_voice; source != 0) {
    MediaOutputVoiceHalt(voice);
    sdk::sys::SysSleep(kDestroyWaitMs);
    rex::GuestVirtualCall(source, audio::kVoiceDestroy);
    record->source_voice = 0;
  }
  // Clears in_use along with everything else before the memory goes back to its allocator.
  std::memset(rex::GuestPtr(voice), 0, sizeof(MediaOutputVoice));
  ReleaseRecord(voice);
  return 0;
}

int32_t MediaOutputVoiceSetInputs(uint32_t voice, uint32_t inputs, int32_t count, int32_t fetch_cap) {
  return WithVoice(voice, "setting the inputs", [&](MediaOutputVoice* record) {
    if (inputs == 0 || count < 1 || count > 2) {
      media::NotifyErrorf("output voice: {} inputs at 0x{:08X} refused; 1 or 2 are needed", count, inputs);
      return kFailed;
    }
    // `inputs` is the guest address of one or two 32-bit stream buffer addresses, the second 4
    // bytes after the first. With a count of 1 the second entry is not read and is stored as 0.
    record->inputs[0] = rex::Load<uint32_t>(inputs);
    record->inputs[1] = count == 2 ? rex::Load<uint32_t>(inputs + 4) : 0u;
    record->input_count = count;
    record->fetch_cap = fetch_cap;
    return 0;
  });
}

int32_t MediaOutputVoiceSetChannels(uint32_t voice, int32_t count) {
  return WithVoice(voice, "setting the channels", [&](MediaOutputVoice* record) {
    if (count < 1 || count > 2) {
      media::NotifyErrorf("output voice: {} channels refused; 1 or 2 are needed", count);
      return kFailed;
    }
    // Changes the count alone and keeps the registered inputs, so a count of 2 needs a second
    // input given earlier through SetInputs.
    record->input_count = count;
    return 0;
  });
}

// Plays nothing yet: the next Serve runs the begin routine, which waits for the pre-roll.
// Resetting `submitted` makes the first buffer use slot 0 again. As end_of_input is cleared,
// SetEnd has to come after Start. The pause flag is kept, so a paused voice stays in the starting
// state until it is resumed.
int32_t MediaOutputVoiceStart(uint32_t voice) {
  return WithVoice(voice, "start", [&](MediaOutputVoice* record) {
    record->submitted = 0;
    record->frames_played = 0;
    record->end_of_input = 0;
    record->end_of_stream_submitted = 0;
    record->state = kMediaVoiceStarting;
    return 0;
  });
}

int32_t MediaOutputVoiceStop(uint32_t voice) {
  return WithVoice(voice, "stop", [&](MediaOutputVoice* record) {
    // In the idle state Serve does nothing, so the voice stays silent until another Start.
    record->state = kMediaVoiceIdle;
    record->submitted = 0;
    RunHalt(voice);
    return 0;
  });
}

int32_t MediaOutputVoicePause(uint32_t voice) {
  return WithVoice(voice, "pause", [&](MediaOutputVoice* record) {
    // Only sets the flag; the run step stops the source voice, or stops counting frames for a
    // clock-driven voice.
    record->paused = 1;
    return 0;
  });
}

int32_t MediaOutputVoiceResume(uint32_t voice) {
  return WithVoice(voice, "resume", [&](MediaOutputVoice* record) {
    record->paused = 0;
    return 0;
  });
}

int32_t MediaOutputVoiceSetEnd(uint32_t voice) {
  return WithVoice(voice, "marking the end of input", [&](MediaOutputVoice* record) {
    // Lifts the pre-roll wait, lets a last partial buffer through, and allows the run step to
    // finish the voice once its input is used up.
    record->end_of_input = 1;
    return 0;
  });
}

int32_t MediaOutputVoiceServe(uint32_t voice) {
  return WithVoice(voice, "the server step", [&](MediaOutputVoice* record) {
    const uint32_t state = record->state;
    // The state is used directly as the table index (1 begin, 2 run, 3 finished), so both
    // enumerations must keep matching numbers. Idle is excluded because entry 0 is the halt.
    if (state >= kMediaVoiceStarting && state <= kMediaVoiceFinished) {
      if (const uint32_t routine = record->routines[state]; routine != 0) rex::GuestCall(routine, voice);
    }
    return 0;
  });
}

int32_t MediaOutputVoiceGetState(uint32_t voice, uint32_t out) {
  return WithVoice(voice, "the state query", [&](MediaOutputVoice* record) {
    if (out != 0) rex::Store<uint32_t>(out, record->state);
    return 0;
  });
}

int32_t MediaOutputVoiceSetRate(uint32_t voice, int32_t rate) {
  return WithVoice(voice, "setting the rate", [&](MediaOutputVoice* record) {
    // The begin and run steps compare this with the applied rate and pass a change on.
    if (record->requested_rate != rate) record->requested_rate = rate;
    return 0;
  });
}

int32_t MediaOutputVoiceGetRate(uint32_t voice, uint32_t out) {
  return WithVoice(voice, "the rate query", [&](MediaOutputVoice* record) {
    // Reports the requested rate, which can be ahead of the applied one until the next step.
    if (out != 0) rex::Store<int32_t>(out, record->requested_rate);
    return 0;
  });
}

int32_t MediaOutputVoiceSetPitch(uint32_t voice, float factor) {
  return WithVoice(voice, "setting the pitch", [&](MediaOutputVoice* record) {
    if (record->requested_pitch.Get() != factor) record->requested_pitch = factor;
    return 0;
  });
}

int32_t MediaOutputVoiceGetPlayed(uint32_t voice, uint32_t out) {
  return WithVoice(voice, "the played query", [&](MediaOutputVoice* record) {
    if (out == 0) return 0;
    if (record->source_voice == 0) {
      rex::Store<uint64_t>(out, record->frames_played);
      return 0;
    }
    rex::GuestLocal<audio::Xa2VoiceState> state;
    rex::GuestVirtualCall(record->source_voice, audio::kSourceGetState, state.address(), 0u);
    const uint64_t played = state->samples_played;
    // The engine's count starts again after a buffer marked as the end of a stream, so it can fall
    // below the base taken at the last halt. With a base of 96,000, a count of 100,000 gives
    // 4,000; if the count then drops to 500, the base becomes 0 and 500 is reported.
    if (played < record->played_base) record->played_base = 0;
    rex::Store<uint64_t>(out, played - record->played_base);
    return 0;
  });
}

REX_FUNC(MediaOutputVoiceCreate);
REX_FUNC(MediaOutputVoiceBuild);
REX_FUNC(MediaOutputVoiceDestroy);
REX_FUNC(MediaOutputVoiceFree);
REX_FUNC(MediaOutputVoiceSetInputs);
REX_FUNC(MediaOutputVoiceSetChannels);
REX_FUNC(MediaOutputVoiceStart);
REX_FUNC(MediaOutputVoiceStop);
REX_FUNC(MediaOutputVoicePause);
REX_FUNC(MediaOutputVoiceResume);
REX_FUNC(MediaOutputVoiceSetEnd);
REX_FUNC(MediaOutputVoiceServe);
REX_FUNC(MediaOutputVoiceGetState);
REX_FUNC(MediaOutputVoiceSetRate);
REX_FUNC(MediaOutputVoiceGetRate);
REX_FUNC(MediaOutputVoiceSetPitch);
REX_FUNC(MediaOutputVoiceGetPlayed);
