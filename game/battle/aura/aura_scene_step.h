// The battle scene's step once its files are in: all sound silenced, the
// files of its four sound-bank sets taken over from their requests, and the
// scene's sound-bank task started, which loads the four banks.
#pragma once

void BattleSceneStep();
