/*
 * Holds the priorities that each mapped area's tasks may use and answers the check that TaskCreate
 * makes before it takes a record. An update address is first matched to an area by its distance
 * from the area's base, then the priority is tested against that area's ranges. The tables are
 * constant data, so the returned span and pointers stay valid for the whole run.
 */
#include "game/core/tasks/task_priorities.h"

#include <algorithm>
#include <array>

namespace {

// The closest bases in kMap are exactly this far apart, so areas touch without overlapping.
constexpr uint32_t kAreaSpan = 0x100000;

constexpr std::array kSceneRanges = {
    TaskPriorityRange{0, 0, "scene flow"},
    TaskPriorityRange{0x1000, 0x1000, "text menu and text prompt"},
    TaskPriorityRange{0x2000, 0x6000, "battle-scene module"},
    TaskPriorityRange{0xC000, 0xC280, "flow screen"},
};
// Ranges may overlap, since one match is enough: 0xDFFF falls in the first two.
constexpr std::array kUiRanges = {
    TaskPriorityRange{0x1000, 0xEFFF, "draw-list task, at the priority of the screen that makes it"},
    TaskPriorityRange{0xDFFF, 0xDFFF, "dialog window"},
    TaskPriorityRange{0xE000, 0xE000, "dialog and sign-in watch"},
    TaskPriorityRange{0xFF00, 0xFF00, "screen transition"},
};
constexpr std::array kScriptRanges = {
    TaskPriorityRange{0x8200, 0x8200, "event object list"},
};
// Screens and battle tasks: what a hard scene switch ends.
constexpr std::array kSwitchedRanges = {
    TaskPriorityRange{kTaskPriorityDispatchLow, kTaskPriorityDispatchHigh, "screens and battle tasks"},
};

// The stage and effect system's eight tasks (game/stage/records/stage_tasks.h),
// which interleave with the battle's.
constexpr std::array kStageRanges = {
    TaskPriorityRange{0x2100, 0x2100, "effect frame begin"}, TaskPriorityRange{0x2110, 0x2110, "effect main pass"},
    TaskPriorityRange{0x2EFF, 0x2EFF, "effect pass 1"},      TaskPriorityRange{0x2FFF, 0x2FFF, "effect pass 2"},
    TaskPriorityRange{0x3F00, 0x3F00, "effect pass 4"},      TaskPriorityRange{0x3F10, 0x3F10, "effect updates"},
    TaskPriorityRange{0x4100, 0x4100, "stage-load poll"},    TaskPriorityRange{0x7000, 0x7000, "effect pass 8"},
};

constexpr std::array kMap = {
    AreaTaskPriorities{"game_scene", 0x90900000, kSceneRanges},
    AreaTaskPriorities{"game_ui", 0x90A00000, kUiRanges},
    AreaTaskPriorities{"game_script", 0x90B00000, kScriptRanges},
    AreaTaskPriorities{"game_battle", 0x90C00000, kSwitchedRanges},
    AreaTaskPriorities{"game_stage", 0x91000000, kStageRanges},
    AreaTaskPriorities{"game_frontend", 0x90D00000, kSwitchedRanges},
};

}  // namespace

std::span<const AreaTaskPriorities> TaskPriorityMap() { return kMap; }

const AreaTaskPriorities* TaskPriorityArea(uint32_t update) {
  // The unsigned subtraction tests both ends at once: 0x90912345 is 0x12345 from game_scene's base
  // and matches, while an address below a base wraps to a large value and fails.
  const auto entry =
      std::ranges::find_if(kMap, [update](const AreaTaskPriorities& area) { return update - area.base < kAreaSpan; });
  return entry == kMap.end() ? nullptr : &*entry;
}

bool TaskPriorityAllowed(uint32_t update, uint32_t priority) {
  const AreaTaskPriorities* area = TaskPriorityArea(update);
  // An update outside the mapped areas, such as kTaskIdle, may take any priority.
  if (area == nullptr) return true;
  // For game_scene, 0x3000 lies in 0x2000 to 0x6000 and passes, while 0x7000 lies in no range and
  // is refused.
  return std::ranges::any_of(area->ranges, [priority](const TaskPriorityRange& range) {
    return priority >= range.low && priority <= range.high;
  });
}
