// The demo battle's fighters as the test game data stores them: every
// character gets the same synthetic fighter, in the colours of its scheme. Its
// model files (one for every model slot of the two variants the demo draws)
// are boxes (tests/support/files/solid_model_file.h) over the fighter shape
// (tests/support/fighter/fighter_model_plan.h) posed at rest as a standing body:
// hips, waist, chest, neck, head and jaw, upper arms, forearms and hands,
// thighs, shins and feet, each box carried by its bone, in the scheme's
// colour, darker shades of it and skin; the second file of each model slot is
// a resource package whose texture 0 (the scheme's cloth) the boxes are drawn
// with; its four motion banks hold a standing clip and a moving clip of the
// root and the chest, the moving one stepping forward; its motion table
// (battle data chunk form B) gives every ground and airborne action a motion:
// action 0 stands, the others move; the turn towards the opponent plays tones
// 0 and 3 of the fighter's sound bank, and the three attacks the computer
// chooses (tests/support/battle/demo_battle_command_files.h) play tones 1, 2 and 3 as
// they swing and open a hit point whose knock-back takes a fighter's whole
// health.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace qvr1::testing {

// The motion table's actions: the ground actions and as many airborne ones after them.
inline constexpr int32_t kDemoFighterActions = 512;

// A model file (its body in shades of the colour, A, R, G, B), the textures
// of a scheme (0 or 1), a motion bank and a motion table in the form the
// archive stores them.
std::vector<uint8_t> DemoFighterModelFile(uint32_t colour);
std::vector<uint8_t> DemoFighterTextures(uint32_t scheme);
std::vector<uint8_t> DemoFighterMotionBank();
// The same bank with the root's keys moved by `root_shift` (x, y, z): the
// fighter stands that far from its model's origin in every clip.
std::vector<uint8_t> DemoFighterMotionBank(const std::array<float, 3>& root_shift);
std::vector<uint8_t> DemoFighterMotionTable();

// Puts every character's fighter files at their entries (the vector grows as needed).
void PutDemoBattleFighterFiles(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
