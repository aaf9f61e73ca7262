// The one-shot effects the sequence entries launch around a fighter, each
// owned by the fighter's player (kind 2) while it spawns: the launch flash and sparks and the charge glow turned
// along the player's aim, and the two level bonuses in a colour set.
#pragma once

#include <cstdint>

// Sub-effects that timeline and one-shot effects spawn on a player's behalf.
inline constexpr uint16_t kFxKindPlayerSubEffect = 0x0002;

// Sets the spawn window to a player and kind 2 while it lives, and closes it after.
class FxSpawnOwnerScope {
 public:
  struct Player {
    int32_t id;
  };
  // The fighter's player.
  explicit FxSpawnOwnerScope(uint32_t fighter);
  explicit FxSpawnOwnerScope(Player player);
  ~FxSpawnOwnerScope();
  FxSpawnOwnerScope(const FxSpawnOwnerScope&) = delete;
  FxSpawnOwnerScope& operator=(const FxSpawnOwnerScope&) = delete;
};

// Keeps the caller's spawn window (owner, id and kind) and puts it back when it ends.
class FxSpawnWindowKeep {
 public:
  FxSpawnWindowKeep();
  ~FxSpawnWindowKeep();
  FxSpawnWindowKeep(const FxSpawnWindowKeep&) = delete;
  FxSpawnWindowKeep& operator=(const FxSpawnWindowKeep&) = delete;

 private:
  uint32_t owner_, id_, kind_;
};

// Launch flash (a model facing away from the aim), launch sparks (eight, along
// the reversed aim; the fourth word is not read) and charge glow (a scrolling
// model along the aim) at reference point `point` in the colour at `colour`.
void FxTimelineHelperC(uint32_t fighter, int32_t point, uint32_t colour, float scale);
void FxTimelineHelperD(uint32_t fighter, int32_t point, uint32_t colour, float unused);
void FxTimelineHelperE(uint32_t fighter, int32_t point, uint32_t colour, float scale);
// Level bonuses in colour set `colour_set` (F: 0 to 2, G: 0 to 3; others are refused, logged).
void FxTimelineHelperF(uint32_t fighter, int32_t point, int32_t colour_set);
void FxTimelineHelperG(uint32_t fighter, int32_t point, int32_t colour_set);
