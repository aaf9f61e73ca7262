// The reverb effect: the I3DL2-to-native conversion, the parameters it takes
// or refuses (at once or at the commit of their operation set), and how the
// channels of one layout reach another.
#include <gtest/gtest.h>

#include <cmath>

#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/mix/channel_fold.h"
#include "sdk/audio/reverb/i3dl2_conversion.h"
#include "sdk/audio/reverb/reverb_effect.h"
#include "sdk/audio/xa2_engine.h"
#include "sdk/audio/xa2_voice_records.h"
#include "tests/sdk/audio/audio_fixture.h"

namespace {

using namespace sdk::audio;

// Holds the guest-memory round trip that the conversion test needs; the other two tests use only
// what the audio fixture gives them.
class ReverbEffect : public qvr1::testing::AudioTest {
 public:
  // The conversion takes guest addresses, so the preset is copied into one guest block and the
  // result is read back from a second. It returns by value, so the caller compares a copy and not
  // guest memory.
  Xa2ReverbParameters Convert(const Xa2ReverbI3dl2Parameters& preset) {
    const uint32_t in = GuestBlock(sizeof(preset)), out = GuestBlock(sizeof(Xa2ReverbParameters));
    *rex::GuestPtr<Xa2ReverbI3dl2Parameters>(in) = preset;
    Xa2ReverbConvertI3dl2ToNative(in, out);
    return *rex::GuestPtr<Xa2ReverbParameters>(out);
  }
};

TEST_F(ReverbEffect, I3dl2DescriptionsBecomeNativeParameters) {
  struct Case {
    const char* name;
    Xa2ReverbI3dl2Parameters in;
    float decay;
    uint8_t low_eq, high_eq, high_cutoff, diffusion;
    uint32_t reflections_delay;
    uint8_t reverb_delay;
  };
  // The HF ratio decides which end is damped. Below 1 the decay time stays and the high gain
  // drops, so 0.1 gives 4 where 0.83 still gives 8. Above 1 the decay time is multiplied by the
  // ratio (1.0 * 2.0 = 2.0) and the low gain drops to 7. Delays turn from seconds into
  // milliseconds and stop at a ceiling: 0.02 becomes 20, but 0.5 becomes 300 and 0.2 becomes 85.
  // Diffusion goes from 0-100 to 0-15, so 50 gives 7.5, rounded to 8.
  const Case cases[] = {
      // wet, room, room HF, rolloff, decay, HF ratio, reflections, delay, reverb, delay, diffusion, density, HF
      // reference
      {"HF decays faster",
       {100, -1000, -100, 0, 1.49f, 0.83f, -2602, 0.007f, 200, 0.011f, 100, 100, 5000},
       1.49f,
       8,
       8,
       8,
       15,
       7,
       11},
      {"HF decays much faster",
       {50, -1000, -2000, 0, 2.0f, 0.1f, -1000, 0.02f, -500, 0.04f, 50, 80, 3000},
       2.0f,
       8,
       4,
       4,
       8,
       20,
       40},
      {"HF decays slower", {100, -1000, 0, 0, 1.0f, 2.0f, 0, 0.5f, 0, 0.2f, 0, 100, 21000}, 2.0f, 7, 8, 14, 0, 300, 85},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Xa2ReverbParameters p = Convert(c.in);
    EXPECT_FLOAT_EQ(p.wet_dry_mix, c.in.wet_dry_mix);
    EXPECT_FLOAT_EQ(p.decay_time, c.decay);
    EXPECT_EQ(p.low_eq_gain, c.low_eq);
    EXPECT_EQ(p.high_eq_gain, c.high_eq);
    EXPECT_EQ(p.high_eq_cutoff, c.high_cutoff);
    EXPECT_EQ(p.early_diffusion, c.diffusion);
    EXPECT_EQ(p.late_diffusion, c.diffusion);
    EXPECT_EQ(p.reflections_delay, c.reflections_delay);
    EXPECT_EQ(p.reverb_delay, c.reverb_delay);
    // Levels arrive in hundredths of a decibel and leave in decibels: a room of -1000 becomes -10.
    EXPECT_FLOAT_EQ(p.room_filter_main, c.in.room / 100.0f);
    EXPECT_FLOAT_EQ(p.room_filter_hf, c.in.room_hf / 100.0f);
    EXPECT_FLOAT_EQ(p.reflections_gain, c.in.reflections / 100.0f);
    EXPECT_FLOAT_EQ(p.reverb_gain, c.in.reverb / 100.0f);
    EXPECT_FLOAT_EQ(p.room_filter_freq, c.in.hf_reference);
    EXPECT_FLOAT_EQ(p.density, c.in.density);
    reverb::ReverbSettings settings;
    // The conversion passes the reference frequency on unclamped, so the 21000 Hz row yields a
    // record that the effect's own range check then refuses. The cutoff of that same row does
    // stop, at 14.
    EXPECT_EQ(ReadReverbSettings(p, settings), c.in.hf_reference <= 20000) << "a native record in range";
  }
}

TEST_F(ReverbEffect, ParametersAreTakenWholeAndInRangeAtTheirCommit) {
  const uint32_t engine = NewEngine();
  const uint32_t effect_word = GuestBlock(4);
  ASSERT_EQ(Xa2CreateReverb(effect_word, 0), kXa2Ok);
  const uint32_t effect = rex::Load<uint32_t>(effect_word);
  const uint32_t descriptor = GuestBlock(sizeof(Xa2EffectDescriptor)), chain = GuestBlock(sizeof(Xa2EffectChain));
  *rex::GuestPtr<Xa2EffectDescriptor>(descriptor) = {effect, 1, 1};
  *rex::GuestPtr<Xa2EffectChain>(chain) = {1, descriptor};
  const uint32_t submix_word = GuestBlock(4);
  ASSERT_EQ(
      rex::GuestVirtualCall<uint32_t>(engine, kEngineCreateSubmixVoice, submix_word, 1u, 48000u, 0u, 0u, 0u, chain),
      kXa2Ok);
  const uint32_t submix = rex::Load<uint32_t>(submix_word);
  // One reference belongs to the creator and one to the voice whose chain holds the effect.
  EXPECT_EQ(rex::GuestPtr<Xa2ReverbEffect>(effect)->base.references, 2u);
  EXPECT_EQ(rex::GuestPtr<Xa2ReverbEffect>(effect)->channels, 1u);

  const uint32_t native = GuestBlock(sizeof(Xa2ReverbParameters));
  *rex::GuestPtr<Xa2ReverbParameters>(native) = rex::GuestPtr<Xa2ReverbEffect>(effect)->parameters;
  // The record starts as a copy of the effect's current parameters, so the decay time is its only
  // changed field and the other fields can't cause a refusal.
  rex::GuestPtr<Xa2ReverbParameters>(native)->decay_time = 3.0f;
  const auto decay = [&] { return rex::GuestPtr<Xa2ReverbEffect>(effect)->parameters.decay_time.Get(); };
  EXPECT_EQ(Call(submix, kVoiceSetEffectParameters, 0u, native, 52u, 0u), kXa2InvalidArgument);  // not the whole record
  EXPECT_EQ(Call(submix, kVoiceSetEffectParameters, 1u, native, 56u, 0u), kXa2InvalidArgument);  // no effect 1
  // Set 9 defers the change: the call succeeds, yet the effect keeps its decay of 1.0 until the
  // commit below.
  EXPECT_EQ(Call(submix, kVoiceSetEffectParameters, 0u, native, 56u, 9u), kXa2Ok);
  EXPECT_FLOAT_EQ(decay(), 1.0f);
  rex::GuestPtr<Xa2ReverbParameters>(native)->decay_time = 5.0f;  // the call's bytes were kept
  EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(engine, kEngineCommitChanges, 9u), kXa2Ok);
  EXPECT_FLOAT_EQ(decay(), 3.0f);
  // Out-of-range values are refused by the call itself, here with operation set 0, which needs no
  // commit.
  rex::GuestPtr<Xa2ReverbParameters>(native)->decay_time = 0.05f;
  EXPECT_EQ(Call(submix, kVoiceSetEffectParameters, 0u, native, 56u, 0u), kXa2InvalidArgument);
  // The decay goes back into range first, so that the cutoff of 15 is the one field left to
  // refuse.
  rex::GuestPtr<Xa2ReverbParameters>(native)->decay_time = 2.0f;
  rex::GuestPtr<Xa2ReverbParameters>(native)->high_eq_cutoff = 15;
  EXPECT_EQ(Call(submix, kVoiceSetEffectParameters, 0u, native, 56u, 0u), kXa2InvalidArgument);
  // The refused record carried a decay of 2.0. Still reading 3.0 shows that a bad field keeps the
  // good ones from being applied too.
  EXPECT_FLOAT_EQ(decay(), 3.0f);

  // Destroying the voice has to give back its reference and unlock the effect. The creator's
  // reference is then the last, so the release returns 0.
  Call(submix, kVoiceDestroy);
  EXPECT_EQ(rex::GuestPtr<Xa2ReverbEffect>(effect)->base.references, 1u);
  EXPECT_EQ(rex::GuestPtr<Xa2ReverbEffect>(effect)->base.locked, 0u);
  EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(effect, kEffectRelease), 0u);
}

TEST_F(ReverbEffect, ChannelsOfOneLayoutReachAnother) {
  constexpr float k = mix::kFoldSideWeight;
  struct Case {
    uint32_t from, to;
    std::vector<float> rows;  // to rows of from columns
  };
  // Each row gives one output channel as weights of the inputs. In 6 to 2, the left output is
  // input 0 plus k times inputs 2 and 4, the right is input 1 plus k times inputs 2 and 5, and
  // input 3 is dropped. 6 to 1 is the mean of those two rows, so input 2 keeps k, being (k + k) /
  // 2. Going up, mono feeds the first two outputs and the rest stay silent.
  const Case cases[] = {
      {1, 2, {1, 1}},
      {2, 2, {1, 0, 0, 1}},
      {2, 1, {0.5f, 0.5f}},
      {6, 2, {1, 0, k, 0, k, 0, 0, 1, k, 0, 0, k}},
      {6, 1, {0.5f, 0.5f, k, 0, k / 2, k / 2}},
      {2, 6, {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {1, 6, {1, 1, 0, 0, 0, 0}},
      {6, 4, {1, 0, 0, 0, k, 0, 0, 1, 0, 0, 0, k, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    const auto fold = mix::FoldMatrix(c.from, c.to);
    // Entry i is row i / from, column i % from. Only the from * to entries listed are compared.
    for (size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_FLOAT_EQ(fold[i], c.rows[i]) << c.from << " to " << c.to << " at " << i;
  }
}

}  // namespace
