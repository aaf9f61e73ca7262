// The demo battle's fighters as the test game data stores them: every
// character gets the same synthetic fighter, in the colour of its scheme. Its
// model files (one for every model slot of the two variants the demo draws)
// hold a switch tree and, nested, the model data of the fighter shape
// (tests/support/fighter_model_plan.h), each bone of a reference point
// carrying a lit cube in the scheme's colour; the switch tree shows the
// data's nodes;
// the second file of each model slot is a one-texture resource package, the
// textures the fighter is drawn with; its four motion banks hold a standing
// clip and a moving clip of the root and the chest, the moving one stepping
// forward; its motion table (battle data chunk form B) gives every ground and
// airborne action a motion: action 0 stands, the others move; the turn towards
// the opponent plays tones 0 and 3 of the fighter's sound bank, and the three
// attacks the computer chooses (tests/support/demo_battle_command_files.h) play
// tones 1, 2 and 3 as they swing and open a hit point whose knock-back takes a
// fighter's whole health.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// The motion table's actions: the ground actions and as many airborne ones after them.
inline constexpr int32_t kDemoFighterActions = 512;

// A model file (its solids in the colour, A, R, G, B), a motion bank and a
// motion table in the form the archive stores them.
std::vector<uint8_t> DemoFighterModelFile(uint32_t colour);
std::vector<uint8_t> DemoFighterMotionBank();
std::vector<uint8_t> DemoFighterMotionTable();

// Puts every character's fighter files at their entries (the vector grows as needed).
void PutDemoBattleFighterFiles(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
