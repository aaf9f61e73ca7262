/*
 * Fills the global registration record whose address MonoEffectCreate gives to the effect's base
 * constructor, so it has to run before the first effect is created. The texts are written over
 * cleared memory, which supplies their terminators and leaves nothing old behind them.
 */
#include "game/services/audio/mono_effect_registration.h"

#include <cstddef>

#include "game/services/audio/mono_effect_constants.h"
#include "rex/cpu/registration.h"
#include "sdk/crt/allocation.h"

REX_GLOBAL(sdk::audio::Xa2EffectRegistration, gMonoEffectRegistration);

namespace {

constexpr uint32_t kImageHeadBytes = 34;    // class id and the start of the name
constexpr uint32_t kInformationBytes = 52;  // the default information text
constexpr uint32_t kEffectFlags = 63;
// The strict comparison leaves room for a zero unit after each text: the name takes 14 of 18
// bytes, the information text 48 of 52.
static_assert(kMonoEffectName.size() * 2 < kImageHeadBytes - sizeof(sdk::audio::Xa2EffectRegistration::class_id));
static_assert(kMonoEffectInformation.size() * 2 < kInformationBytes);

// Writes no terminator; the caller must have cleared the units after the text.
void WriteUtf16(rex::be<uint16_t>* units, std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) units[i] = text[i];
}

}  // namespace

void MonoEffectRegistrationInit() {
  sdk::audio::Xa2EffectRegistration& record = *gMonoEffectRegistration;
  const uint32_t address = gMonoEffectRegistration.address();
  // The program image supplies the class id and the start of the name; a
  // laid-out record has none, so they are written here.
  for (size_t i = 0; i < kMonoEffectClassId.size(); ++i) record.class_id[i] = kMonoEffectClassId[i];
  // Clears bytes 16 to 33, the start of the name field.
  sdk::crt::memset(address + sizeof(record.class_id), 0, kImageHeadBytes - sizeof(record.class_id));
  WriteUtf16(record.friendly_name, kMonoEffectName);

  const uint32_t information = address + offsetof(sdk::audio::Xa2EffectRegistration, information);
  // Clears the rest of the name field, up to the information text.
  sdk::crt::memset(address + kImageHeadBytes, 0, information - (address + kImageHeadBytes));
  sdk::crt::memset(information, 0, kInformationBytes);
  WriteUtf16(record.information, kMonoEffectInformation);
  const uint32_t versions = address + offsetof(sdk::audio::Xa2EffectRegistration, major_version);
  sdk::crt::memset(information + kInformationBytes, 0, versions - (information + kInformationBytes));

  record.major_version = 1;
  record.minor_version = 0;
  record.flags = kEffectFlags;
  // Equal minimum and maximum fix one input and one output buffer, matching MonoEffectProcess,
  // which reads a single parameter record of each.
  record.min_input_buffers = 1;
  record.max_input_buffers = 1;
  record.min_output_buffers = 1;
  record.max_output_buffers = 1;
}

REX_FUNC(MonoEffectRegistrationInit);
