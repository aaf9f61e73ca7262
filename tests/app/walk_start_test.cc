// The walk's first steps, as a player makes them on the test game data: the
// start screen waits for START, its title menu opens, the cursor goes up to
// the first item, whose dialog is accepted, and the start is confirmed: the
// flow leads into the top menu (scene 5, screen file K).
#include <gtest/gtest.h>

#include "tests/app/key_walk.h"

namespace {

TEST(WalkStartTest, TheStartScreensMenuLeadsIntoTheTopMenu) {
  qvr1::testing::KeyWalk walk;
  walk.Walk(qvr1::testing::StepsToTheTopMenu());
}

}  // namespace
