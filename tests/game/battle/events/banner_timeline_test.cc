// The banners' timelines as one table, frame by frame: the event raised, the
// frames run, the banner's live tasks and one field of its record, slots or
// HUD (the combo banner holding at frame 12 until its release and ending at
// frame 48, the slide banner ending at 48, the skill banner ending at 96 with
// its icons faded back in, the round banner living as long as its first
// shape, the status flash ending on its sixth phase); and a stopped battle freezing every banner's frame count.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/battle/battle_tasks.h"
#include "tests/game/battle/battle_task_list.h"
#include "tests/game/battle/events/banner_files_fixture.h"

namespace {

// A fade of this step starts at 0 and reaches 1 on its twelfth frame, so its seventh frame stands
// at 6/11, the value the skill row expects.
constexpr float kTimelineStep = 1.0f / 11.0f;
constexpr int32_t kNoEvent = -1;

// Follows one banner at a time through its task record, which has to be found by priority because
// not every banner has a slot that names it.
class BannerTimelineTest : public qvr1::testing::BannerFilesTest {
 protected:
  // The newest live task of `priority`: the last of its priority in the list.
  static uint32_t NewestTask(uint32_t priority) {
    // Stays 0 when no live task has the priority; a caller has to check that before reading a
    // count from the record.
    uint32_t newest = 0;
    for (uint32_t task = gTaskList->head.next; task != gTaskList.address() + offsetof(TaskList, tail);
         task = rex::GuestPtr<TaskRecord>(task)->next) {
      const TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
      // A dead task can still be linked in the list, so the update word decides whether it counts.
      if (record.update != kTaskDead && record.priority == priority) newest = task;
    }
    return newest;
  }
  // Tasks and slots are cleared together: a slot still naming a killed task could make the next
  // event redirect that task instead of starting a new one. The stop is lifted too, or the next
  // banner's frames would not count.
  void Restart() {
    TaskKillGroup(0x20, 0x20000, 0);
    BannerSlots() = BannerTaskSlots{};
    Stop(false);
  }
};

// The frame counts of the banners, by where each keeps it.
float Count32(uint32_t task) { return static_cast<float>(rex::Load<int32_t>(task + 48)); }
// The skill banner counts in 16 bits at the same offset, where a 32-bit load would take in the two
// bytes that follow.
float Count16(uint32_t task) { return rex::Load<int16_t>(task + 48); }
// The combo's count lies just past the hold flag at byte 97, which the combo's end event sets.
float ComboCount(uint32_t task) { return rex::Load<int16_t>(task + 98); }
float SlideCount(uint32_t task) { return static_cast<float>(rex::Load<int32_t>(task + 96)); }

// Rows with the same banner name form one continuous run, so their frames add up: slide A runs 12
// + 36 frames to count 48, and the single frame after that ends it. Inserting or reordering rows
// inside a run shifts every later expectation of that run.
TEST_F(BannerTimelineTest, TimelinesFrameByFrame) {
  using Field = std::function<float(uint32_t task)>;
  // The slot fields ignore the task and read the shared slots, so they stay usable after the task
  // has ended.
  const Field combo_slot = [](uint32_t) { return static_cast<float>(uint32_t{BannerSlots().combo_tasks[0]}); };
  const Field slide_slot = [](uint32_t) { return static_cast<float>(uint32_t{BannerSlots().slide_a_tasks[1]}); };
  const Field skill_slot = [](uint32_t) { return static_cast<float>(uint32_t{BannerSlots().skill_tasks[0]}); };
  const Field own_icon = [](uint32_t) { return float{HudSlot(0, 31).colour.w}; };
  const Field later_icon = [](uint32_t) { return float{HudSlot(0, 39).colour.w}; };
  const Field overlay_shown = [](uint32_t) { return (HudSlot(0, 1).flags & kHudVisible) != 0u ? 1.0f : 0.0f; };
  // For rows where the task is gone and only the live count matters; its record is not read any
  // more.
  const Field nothing = [](uint32_t) { return 0.0f; };
  struct Step {
    const char* banner;
    int32_t id;  // raised before the frames; kNoEvent: none
    uint32_t words[3];
    int32_t frames;
    uint32_t priority;
    int32_t live;
    const char* field;
    Field value;
    float expected;
  };
  // Combo, slide A and round share the slide priority, so a live count of 1 means the right banner
  // only because each run starts from an empty list.
  const uint32_t slide = kBannerSlideTask.priority;
  const uint32_t skill = kBannerSkillTask.priority;
  const uint32_t value = kBannerValueTask.priority;
  const Step steps[] = {
      {"combo", kEventComboCount, {0, 5, 0}, 12, slide, 1, "count", ComboCount, 12.0f},
      {"combo", kNoEvent, {}, 100, slide, 1, "count held", ComboCount, 12.0f},
      {"combo", kEventComboEnd, {0, 0, 0}, 0, slide, 1, "slot", combo_slot, 0.0f},
      {"combo", kNoEvent, {}, 36, slide, 1, "count", ComboCount, 48.0f},
      {"combo", kNoEvent, {}, 1, slide, 0, "-", nothing, 0.0f},
      {"slide A", 20, {1, 0, 0}, 12, slide, 1, "count", SlideCount, 12.0f},
      {"slide A", kNoEvent, {}, 36, slide, 1, "count", SlideCount, 48.0f},
      {"slide A", kNoEvent, {}, 1, slide, 0, "slot", slide_slot, 0.0f},
      {"skill", kEventSkillBanner, {0, kSkill, 1}, 84, skill, 1, "own icon", own_icon, 0.0f},
      {"skill", kNoEvent, {}, 7, skill, 1, "own icon", own_icon, 6 * kTimelineStep},
      {"skill", kNoEvent, {}, 5, skill, 1, "count", Count16, 96.0f},
      {"skill", kNoEvent, {}, 1, skill, 0, "a later entry's label", later_icon, 1.0f},
      {"skill", kNoEvent, {}, 0, skill, 0, "slot", skill_slot, 0.0f},
      {"round", kEventRoundCall, {}, 29, slide, 1, "count", Count32, 29.0f},
      {"round", kNoEvent, {}, 1, slide, 0, "-", nothing, 0.0f},
      {"status flash", kEventFormChanged, {0, 0, 0}, 60, value, 1, "overlay shown", overlay_shown, 1.0f},
      {"status flash", kNoEvent, {}, 1, value, 0, "overlay shown", overlay_shown, 0.0f},
  };
  // The icons start dark, so 6/11 and 1.0 have to come from the skill banner's own fade and not
  // from what the slots held before.
  for (int32_t entry = 0; entry < 3; ++entry) HudSlot(0, 30 + entry).colour.w = HudSlot(0, 37 + entry).colour.w = 0.0f;
  std::string banner;
  uint32_t task = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.banner) + ", " + step.field);
    const bool first = banner != step.banner;
    if (first) Restart();
    banner = step.banner;
    if (step.id != kNoEvent) Raise(step.id, step.words[0], step.words[1], step.words[2]);
    // Looked up after the event that creates the task and kept for the whole run: the combo's end
    // empties its slot while the task still has 36 frames to count.
    if (first) task = NewestTask(step.priority);
    RunFrames(step.frames);
    EXPECT_EQ(LiveTasksOfPriority(step.priority), step.live);
    // The comparison is exact, so a fade value has to equal 6 * kTimelineStep to the bit.
    EXPECT_EQ(step.value(task), step.expected);
  }
}

TEST_F(BannerTimelineTest, AStoppedBattleFreezesEveryBannersCount) {
  struct Row {
    const char* banner;
    int32_t id;
    uint32_t words[3];
    uint32_t priority;
    float (*count)(uint32_t task);
  };
  const uint32_t value = kBannerValueTask.priority;
  // Three frames keep the combo well short of its own hold at count 12, so the stop alone can
  // explain a count that stands still.
  const Row rows[] = {
      {"combo", kEventComboCount, {0, 5, 0}, kBannerSlideTask.priority, ComboCount},
      {"slide A", 20, {0, 0, 0}, kBannerSlideTask.priority, SlideCount},
      {"slide B", 21, {1, 0, 0}, kBannerSlideTask.priority, SlideCount},
      {"skill", kEventSkillBanner, {0, kSkill, 1}, kBannerSkillTask.priority, Count16},
      {"round", kEventDecisionFirst, {0, 0, 0}, kBannerSlideTask.priority, Count32},
      {"status flash", kEventFormChanged, {0, 0, 0}, value, Count32},
      {"side swap", kEventSidesSwapped, {0, 0, 0}, kBannerSwapTask.priority, Count32},
      {"life pulse", kEventLifeLevel, {0, 1, 0}, value, Count32},
      {"shake", kEventGaugeDrop, {0, 30, 0}, value, Count32},
      {"meter level", kEventMeterLevel, {0, 2, 3}, value, Count32},
      {"HUD fade", 6, {1, 0, 0}, value, Count32},
      {"wheel scroll", kEventEntryScroll, {0, kSkill, 0}, value, Count32},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.banner);
    Restart();
    Raise(row.id, row.words[0], row.words[1], row.words[2]);
    const uint32_t task = NewestTask(row.priority);
    // A zero task would turn the count's load into a read near guest address 0.
    ASSERT_NE(task, 0u);
    RunFrames(3);
    const float count = row.count(task);
    EXPECT_EQ(count, 3.0f);
    Stop(true);
    RunFrames(10);
    EXPECT_EQ(row.count(task), count);
    Stop(false);
    RunFrames(1);
    // Going from 3 to 4 shows that the count resumes where it stood, neither catching up on the
    // ten stopped frames nor starting over.
    EXPECT_EQ(row.count(task), count + 1.0f);
  }
}

}  // namespace
