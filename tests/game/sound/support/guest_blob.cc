/*
 * Copies bytes to a 2048-byte boundary in guest memory by allocating one boundary's worth more
 * than needed and rounding the address up.
 */
#include "tests/game/sound/support/guest_blob.h"

#include <cstring>

#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace qvr1::testing {
namespace {

constexpr uint32_t kBlobAlignment = 2048;

}  // namespace

// A block at 0x1010 puts the bytes at 0x1800. The unrounded address stays in block_, because that
// is what free needs.
GuestBlob::GuestBlob(const std::vector<uint8_t>& bytes)
    : block_(sdk::crt::malloc(static_cast<uint32_t>(bytes.size()) + kBlobAlignment)),
      address_((block_ + kBlobAlignment - 1) / kBlobAlignment * kBlobAlignment),
      size_(static_cast<uint32_t>(bytes.size())) {
  std::memcpy(rex::GuestPtr<uint8_t>(address_), bytes.data(), bytes.size());
}

GuestBlob::~GuestBlob() { sdk::crt::free(block_); }

}  // namespace qvr1::testing
