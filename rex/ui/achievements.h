// The title's achievements as the runtime knows them: what the game declared
// and which the player has unlocked. Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rex::ui {

struct Achievement {
  uint32_t id = 0;
  std::string name;
  std::string description;
  bool unlocked = false;
};

// Declares an achievement, or renames it when the id is known.
void DeclareAchievement(uint32_t id, std::string name, std::string description);
// False when no achievement has the id.
bool UnlockAchievement(uint32_t id);
std::vector<Achievement> ListAchievements();
void ClearAchievements();

}  // namespace rex::ui
