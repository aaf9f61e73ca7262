#include "sdk/sys/system_info.h"

#include "rex/cpu/registration.h"
#include "rex/cvar/runtime_flags.h"

namespace sdk::sys {
namespace {
constexpr uint32_t kEnglish = 1;
constexpr uint32_t kLastLanguage = 12;
}  // namespace

uint32_t SysGetLanguage() {
  const uint32_t language = FLAGS_user_language_storage_();
  return language >= kEnglish && language <= kLastLanguage ? language : kEnglish;
}

}  // namespace sdk::sys

using namespace sdk::sys;
REX_FUNC(SysGetLanguage);
