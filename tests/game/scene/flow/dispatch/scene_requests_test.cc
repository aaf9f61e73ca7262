// Posting scenes to the flow: the two request slots, the eight-entry scene
// queue with its refused ninth push and its pop past the last entry, the
// return scene and the interrupt.
#include <gtest/gtest.h>

#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "tests/game/scene/scene_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

// Posts scenes through SceneRequest and the queue, then compares a snapshot of the three shared
// flow words with the expected one. SetUp empties both scene slots before each test. Accept plays
// the flow's part by moving the pending scene up, so a test calls it before a pop that should
// post; without it the next post would land in the pending slot. Both slots share one argument
// word, which holds the argument of the latest post.
struct Slots {
  int32_t request, pending, argument;
  bool operator==(const Slots&) const = default;
};

Slots Posted() { return {*gSceneRequest, *gScenePending, *gSceneArg}; }

// The flow accepting the request in force: the pending one moves up.
void Accept() {
  *gSceneRequest = static_cast<int32_t>(*gScenePending);
  *gScenePending = kNoScene;
}

class SceneRequestTest : public qvr1::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    *gSceneRequest = kNoScene;
    *gScenePending = kNoScene;
  }
};

TEST_F(SceneRequestTest, PostsFillTheRequestSlotThenReplaceThePendingOne) {
  SceneRequest(5, 1);
  EXPECT_EQ(Posted(), (Slots{5, kNoScene, 1}));
  SceneRequest(6, 2);
  EXPECT_EQ(Posted(), (Slots{5, 6, 2}));
  SceneRequest(7, 3);
  EXPECT_EQ(Posted(), (Slots{5, 7, 3})) << "a third post replaces the pending scene";
}

TEST_F(SceneRequestTest, TheQueuePostsItsFirstEntryAtOnceAndEachPopTheNext) {
  EXPECT_EQ(SceneQueuePush(10, 1), 1);
  EXPECT_EQ(Posted(), (Slots{10, kNoScene, 1}));
  EXPECT_EQ(SceneQueuePush(11, 2), 2);
  EXPECT_EQ(SceneQueuePush(12, 3), 3);
  EXPECT_EQ(Posted(), (Slots{10, kNoScene, 1})) << "pushes into a queue in use post nothing";
  Accept();
  EXPECT_EQ(SceneQueuePop(), 2);
  EXPECT_EQ(Posted(), (Slots{11, kNoScene, 2}));
  Accept();
  EXPECT_EQ(SceneQueuePop(), 1);
  EXPECT_EQ(Posted(), (Slots{12, kNoScene, 3}));
  Accept();
  // The last pop takes the count from 1 to 0 and finds no further entry, so the request slot stays
  // at kNoScene while the argument keeps the 3 of scene 12.
  EXPECT_EQ(SceneQueuePop(), 0);
  EXPECT_EQ(Posted(), (Slots{kNoScene, kNoScene, 3})) << "no entry after the last: nothing stale is posted";
  EXPECT_EQ(SceneQueuePop(), 0);
  EXPECT_EQ(gGameState->queue_head, 3) << "a pop of an empty queue changes nothing";
  EXPECT_EQ(SceneQueuePush(13, 4), 1);
  EXPECT_EQ(Posted(), (Slots{13, kNoScene, 4}));
  Accept();
  EXPECT_EQ(SceneQueuePop(), 0);
  EXPECT_EQ(Posted(), (Slots{kNoScene, kNoScene, 4})) << "the entry pushed after emptying is not posted twice";
}

TEST_F(SceneRequestTest, APushIntoAFullQueueIsRefused) {
  qvr1::testing::LogCapture log;
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(SceneQueuePush(20 + i, i), i + 1);
  // A refused push returns the unchanged count, 8, just as the eighth accepted push did, so the
  // log message is what tells the two apart.
  EXPECT_EQ(SceneQueuePush(99, 9), 8);
  EXPECT_TRUE(log.Contains("the scene queue is full (8 entries); scene 99 is not queued"));
  EXPECT_EQ(gGameState->queue[0].scene, 20) << "the entry in force is kept";
  EXPECT_EQ(gGameState->queue_count, 8);
  for (int32_t left = 7; left >= 1; --left) {
    Accept();
    EXPECT_EQ(SceneQueuePop(), left);
    // With 7 entries left the request is 28 - 7 = 21, the second scene pushed, and with 1 left it
    // is 27, so order is kept and 99 does not appear.
    EXPECT_EQ(*gSceneRequest, 28 - left);
  }
}

TEST_F(SceneRequestTest, ReturnSceneAndInterruptAreKeptInTheGameState) {
  FlowSetReturnScene(17, 4);
  FlowPostInterrupt(25);
  EXPECT_EQ(gGameState->return_scene, 17);
  EXPECT_EQ(gGameState->return_argument, 4);
  EXPECT_EQ(gGameState->interrupt, 1);
  EXPECT_EQ(gGameState->interrupt_scene, 25);
}

}  // namespace
