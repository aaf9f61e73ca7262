// Selecting a player's motion: a new motion id forgets the player's key search
// positions and forces its next evaluation.
#include "game/model/constants.h"
#include "game/model/instance/model_instance.h"
#include "game/model/model_log.h"
#include "game/model/motion/motion_playback.h"
#include "rex/cpu/registration.h"

void ModelSetMotion(uint32_t instance_address, int32_t player_index, uint32_t motion_id) {
  if (player_index != kPlayerA && player_index != kPlayerB) {
    qvr1::model::Log().error("ModelSetMotion: the instance at 0x{:08X} has no player {}", instance_address,
                             player_index);
    return;
  }
  ModelInstance& instance = InstanceAt(instance_address);
  MotionPlayer& player = instance.players[player_index];
  // Selecting the same id again keeps the cursors, so the key search goes on from where it was.
  if (player.motion_id != motion_id) {
    NodeMotionState* states = player.nodes.get();
    // Without node states there are no cursors to forget, but the id is still recorded below.
    for (int32_t n = 0; states != nullptr && n < instance.node_count; ++n) {
      // The old index counts keys of the previous clip's tracks and means nothing in the new one.
      states[n].rotation_cursor = kNoCursor;
      states[n].translation_cursor = kNoCursor;
    }
    // MotionPlayerUpdate skips a player whose time equals its evaluated time, so a new clip at an
    // unchanged time would otherwise not be evaluated.
    player.evaluated_time = qvr1::model::kNoTime;
  }
  player.motion_id = motion_id;
}
REX_FUNC(ModelSetMotion);
