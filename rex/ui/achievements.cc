/*
 * Keeps one process-wide achievement list behind a mutex. Each public function holds the lock for
 * its whole body, and listing returns a copy, so no caller keeps a pointer into the vector.
 */
#include "rex/ui/achievements.h"

#include <algorithm>
#include <mutex>

namespace rex::ui {
namespace {

struct AchievementStore {
  std::mutex mutex;
  std::vector<Achievement> achievements;

  // The caller must hold the mutex; the pointer may dangle once the vector grows or is cleared.
  Achievement* Find(uint32_t id) {
    auto it = std::find_if(achievements.begin(), achievements.end(),
                           [id](const Achievement& achievement) { return achievement.id == id; });
    return it == achievements.end() ? nullptr : &*it;
  }
};

AchievementStore& Store() {
  static AchievementStore store;
  return store;
}

}  // namespace

void DeclareAchievement(uint32_t id, std::string name, std::string description) {
  AchievementStore& store = Store();
  std::lock_guard lock(store.mutex);
  // A known id keeps its place and its unlocked flag, so declaring it again after an unlock does
  // not lock it.
  if (Achievement* known = store.Find(id)) {
    known->name = std::move(name);
    known->description = std::move(description);
    return;
  }
  store.achievements.push_back({id, std::move(name), std::move(description), false});
}

bool UnlockAchievement(uint32_t id) {
  AchievementStore& store = Store();
  std::lock_guard lock(store.mutex);
  Achievement* achievement = store.Find(id);
  if (!achievement) return false;
  achievement->unlocked = true;
  return true;
}

std::vector<Achievement> ListAchievements() {
  AchievementStore& store = Store();
  std::lock_guard lock(store.mutex);
  return store.achievements;
}

void ClearAchievements() {
  AchievementStore& store = Store();
  std::lock_guard lock(store.mutex);
  store.achievements.clear();
}

}  // namespace rex::ui
