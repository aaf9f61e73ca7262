// The tests of one command node that both recognition paths apply: does the
// sampled input press it (its direction and its chord of buttons), can the
// fighter pay for it, and which paid follow-ups of the current command the
// fighter could perform now.
#pragma once

#include <cstdint>

// 1 when the input in `command` satisfies the node's direction and buttons.
// Buttons pressed together form a chord when the last goes down while the
// others went down at most three frames before; `lenient_allowed` lets an
// upgrade accept buttons that went down before the direction completing it.
int32_t CommandNodeMatch(uint32_t command, uint32_t node, int32_t lenient_allowed);
// 0 when the fighter cannot pay for the node (energy, a skill or a form change); otherwise non-zero.
int32_t CommandNodeAffordable(uint32_t node, uint32_t fighter);
// Ends the upgrade window and raises battle event 4 ({player, skill}) for
// each child of the current node that needs a skill the fighter can afford.
void CommandAnnounceFollowUps(uint32_t command);
