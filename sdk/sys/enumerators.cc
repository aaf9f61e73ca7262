/*
 * Hands out a flat byte list in whole items through a handle. CreateEnumerator moves the list into
 * an object in the handle table; SysEnumerate looks it up there, lets it copy the next batch under
 * its lock, and passes status and count back directly or through an overlapped record.
 */
#include "sdk/sys/enumerators.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/last_error.h"
#include "sdk/sys/overlapped.h"
#include "sdk/sys/sdk_handles.h"

namespace sdk::sys {
namespace {

class Enumerator final : public SdkObject {
 public:
  Enumerator(uint32_t item_size, std::vector<uint8_t> items) : item_size_(item_size), items_(std::move(items)) {}

  // Copies what fits; returns the result code and the count.
  std::pair<uint32_t, uint32_t> Next(uint32_t buffer, uint32_t buffer_size) {
    std::lock_guard lock(mutex_);
    const uint32_t remaining = static_cast<uint32_t>((items_.size() - position_) / item_size_);
    // Tested before the buffer size, so a finished list answers kErrorNoMoreFiles even when the
    // buffer is too small.
    if (remaining == 0) return {kErrorNoMoreFiles, 0};
    // With five 8-byte items and a 20-byte buffer, successive calls give 2, 2 and 1 items. When
    // not one fits, position_ stays put and a larger buffer can retry.
    const uint32_t count = std::min(remaining, buffer_size / item_size_);
    if (count == 0) return {kErrorInsufficientBuffer, 0};
    std::memcpy(rex::GuestPtr(buffer), items_.data() + position_, size_t{count} * item_size_);
    position_ += size_t{count} * item_size_;
    return {kErrorSuccess, count};
  }

 private:
  const uint32_t item_size_;
  const std::vector<uint8_t> items_;
  std::mutex mutex_;
  size_t position_ = 0;
};

}  // namespace

uint32_t CreateEnumerator(uint32_t item_size, std::vector<uint8_t> items) {
  return SdkHandles::Instance().Add(std::make_shared<Enumerator>(item_size, std::move(items)));
}

uint32_t SysEnumerate(uint32_t handle, uint32_t buffer, uint32_t buffer_size, uint32_t items_address,
                      uint32_t overlapped) {
  const auto enumerator = SdkHandles::Instance().Lookup<Enumerator>(handle);
  const auto [status, count] =
      enumerator ? enumerator->Next(buffer, buffer_size) : std::pair<uint32_t, uint32_t>{kErrorInvalidHandle, 0};
  if (items_address != 0) rex::Store<uint32_t>(items_address, count);
  // With a record, even a bad handle yields kErrorIoPending here; the real status goes into the
  // record.
  if (overlapped == 0) return status;
  CompleteOverlapped(overlapped, status, count);
  return kErrorIoPending;
}

}  // namespace sdk::sys

using namespace sdk::sys;
REX_FUNC(SysEnumerate);
