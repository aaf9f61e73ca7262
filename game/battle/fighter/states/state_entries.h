// The entry routines of the fighter states 0 to 10, 12, 13, 15 to 21, 24, 26,
// 27 and 29 to 32, each in the entry table's slot of its state: it stores the
// state and its command context, starts the state's motion (the airborne
// version, motion + 256, in the air where the state has one), sets the blend,
// the state time and the state's flags, and prepares what the state's update
// and movement routines use.
#pragma once

#include <cstdint>

void FighterStateEnter00(uint32_t fighter);
void FighterStateEnter01(uint32_t fighter);
void FighterStateEnter02(uint32_t fighter);
void FighterStateEnter03(uint32_t fighter);
// Starts the repeating action sound of the state.
void FighterStateEnter04(uint32_t fighter);
void FighterStateEnter05(uint32_t fighter);
// A second entry in a row without states 5 or 9 between costs 300 score, a third 600, and so on.
void FighterStateEnter06(uint32_t fighter);
// The entry option says whether the stick lies inside the sidestep window.
void FighterStateEnter07(uint32_t fighter);
void FighterStateEnter08(uint32_t fighter);
void FighterStateEnter09(uint32_t fighter);
void FighterStateEnter10(uint32_t fighter);
void FighterStateEnter12(uint32_t fighter);
// Starts the move the move matcher took (entry option 0) or the action the caller set.
void FighterStateEnter13(uint32_t fighter);
void FighterStateEnter15(uint32_t fighter);
void FighterStateEnter16(uint32_t fighter);
void FighterStateEnter17(uint32_t fighter);
// The dashes from the fighter's body position, timed by their distance.
void FighterStateEnter18(uint32_t fighter);
void FighterStateEnter19(uint32_t fighter);
void FighterStateEnter20(uint32_t fighter);
void FighterStateEnter21(uint32_t fighter);
// The clash: the current motion restarts and the clash fields are cleared.
void FighterStateEnter24(uint32_t fighter);
void FighterStateEnter26(uint32_t fighter);
void FighterStateEnter27(uint32_t fighter);
void FighterStateEnter29(uint32_t fighter);
void FighterStateEnter30(uint32_t fighter);
void FighterStateEnter31(uint32_t fighter);
void FighterStateEnter32(uint32_t fighter);
// State 11: action 0x15 with the state's blend; the take-off height is dropped.
void FighterEnterState11(uint32_t fighter);
// State 14, the knock-back flight: away from the opponent (or along the facing
// when the entry option is set) at the horizontal speed reactB, rising at reactA.
void FighterEnterKnockFlight(uint32_t fighter);
// States 22 and 23, the push-backs: action reactParam + 0x40 or + 0x60, pushed
// at reactScale along the direction the opponent faces.
void FighterEnterPushback(uint32_t fighter);
void FighterEnterPushbackB(uint32_t fighter);
// State 28, the wall hit: the fighter faces along the contact normal (half a
// turn more with the entry option) and its reference point 0 moves onto the contact point.
void FighterEnterWallHit(uint32_t fighter);
