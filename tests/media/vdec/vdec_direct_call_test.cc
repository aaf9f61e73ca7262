// The decoder's calls by guest address: an expected function registered at
// the address is called directly, any other function through a guest call,
// with the arguments and the result passed either way.
#include <gtest/gtest.h>

#include <cstdint>

#include "media/vdec/direct_call.h"
#include "rex/cpu/registration.h"
#include "tests/support/guest/guest_test.h"

namespace {

uint32_t g_direct_call_seen = 0;
int32_t DirectCallFirst(uint32_t value) { return static_cast<int32_t>(g_direct_call_seen = value + 100); }
int32_t DirectCallSecond(uint32_t value) { return static_cast<int32_t>(g_direct_call_seen = value + 200); }
int32_t DirectCallOther(uint32_t value) { return static_cast<int32_t>(g_direct_call_seen = value + 300); }
void DirectCallNoResult(uint32_t value) { g_direct_call_seen = value + 400; }

}  // namespace

REX_FUNC(DirectCallFirst);
REX_FUNC(DirectCallSecond);
REX_FUNC(DirectCallOther);
REX_FUNC(DirectCallNoResult);

namespace {

class VdecDirectCallTest : public qvr1::testing::GuestTest {};

TEST_F(VdecDirectCallTest, CallsTheFunctionRegisteredAtTheAddress) {
  struct Case {
    uint32_t address;
    int32_t result;
  };
  const Case cases[] = {
      {rex::GuestAddressOfFunction<&DirectCallFirst>(), 107},
      {rex::GuestAddressOfFunction<&DirectCallSecond>(), 207},
      {rex::GuestAddressOfFunction<&DirectCallOther>(), 307},  // not expected: through a guest call
  };
  for (const Case& test : cases) {
    g_direct_call_seen = 0;
    EXPECT_EQ((MediaVdecCall<&DirectCallFirst, &DirectCallSecond>(test.address, 7u)), test.result) << test.result;
    EXPECT_EQ(g_direct_call_seen, static_cast<uint32_t>(test.result));
  }
  MediaVdecCall<&DirectCallNoResult>(rex::GuestAddressOfFunction<&DirectCallNoResult>(), 7u);
  EXPECT_EQ(g_direct_call_seen, 407u);
  MediaVdecCall<&DirectCallNoResult>(rex::GuestAddressOfFunction<&DirectCallOther>(), 7u);
  EXPECT_EQ(g_direct_call_seen, 307u);
}

}  // namespace
