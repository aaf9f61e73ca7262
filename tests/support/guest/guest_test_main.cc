// The main of every test program: the guest side of the process is set up
// once, after static initialisation, as the program's main does.
#include <gtest/gtest.h>

#include "rex/guest_runtime.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  rex::InitializeGuestRuntime();
  return RUN_ALL_TESTS();
}
