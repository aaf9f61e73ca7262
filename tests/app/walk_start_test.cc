// The walk's first steps, as a player makes them on the test game data: the
// start screen waits for START and its title menu opens with the cursor on
// the second item, whose dialog looks for saved data, finds none and says so;
// its notice closed, the start screen leads into the top menu (scene 5, screen
// file K), whose intro runs into its menu.
#include <gtest/gtest.h>

#include "tests/app/key_walk.h"

namespace {

TEST(WalkStartTest, TheStartScreensMenuLeadsIntoTheTopMenu) {
  qvr1::testing::KeyWalk walk;
  walk.Walk(qvr1::testing::StepsToTheTopMenu());
}

}  // namespace
