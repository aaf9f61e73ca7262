// The walk's first steps, as a player makes them on the test game data with
// no save: the start screen's title menu starts a new record and leads into
// the top menu (scene 5, screen file K), whose intro runs into its menu.
#include <gtest/gtest.h>

#include "tests/app/key_walk.h"
#include "tests/app/walk_routes.h"

namespace {

TEST(WalkStartTest, TheStartScreensMenuLeadsIntoTheTopMenu) {
  qvr1::testing::KeyWalk walk;
  walk.Walk(qvr1::testing::WalkToTheTopMenu());
}

}  // namespace
