// The walk's first steps: from the start screen into the top menu.
#include <gtest/gtest.h>

#include "tests/app/key_walk.h"
#include "tests/app/walk_to_top_menu.h"

namespace {

TEST(WalkStartTest, TheStartScreensMenuLeadsIntoTheTopMenu) {
  qvr1::testing::KeyWalk walk;
  walk.Walk(qvr1::testing::StepsToTheTopMenu());
}

}  // namespace
