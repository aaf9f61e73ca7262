/*
 * Zeroes the generated guest globals, then holds a guest thread scope until teardown.
 */
#include "tests/support/guest/guest_test.h"

#include "rex/memory/guest_globals.h"

namespace qvr1::testing {

void GuestTest::SetUp() {
  rex::GuestGlobals::Instance().ZeroGenerated();
  thread_.emplace();
}

void GuestTest::TearDown() { thread_.reset(); }

}  // namespace qvr1::testing
