/*
 * Holds the last error in a thread-local variable that starts as kErrorSuccess, so a call on one
 * thread never changes what another thread reads back.
 */
#include "sdk/sys/last_error.h"

#include "rex/cpu/registration.h"

namespace sdk::sys {
namespace {
thread_local uint32_t t_last_error = kErrorSuccess;
}  // namespace

uint32_t SysGetLastError() { return t_last_error; }
void SysSetLastError(uint32_t error) { t_last_error = error; }
uint32_t SysSetLastErrorFromStatus() {
  t_last_error = kErrorSuccess;
  return kErrorSuccess;
}

}  // namespace sdk::sys

using namespace sdk::sys;
REX_FUNC(SysGetLastError);
REX_FUNC(SysSetLastError);
REX_FUNC(SysSetLastErrorFromStatus);
