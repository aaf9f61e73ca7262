// The rules page: four rules with a stepped value (rules A and B, the time
// rule and the rules switch) and an exit row; Back asks whether to reset them.
#pragma once

#include <cstdint>

void BigMenuRulesPageStart(uint32_t task);
void BigMenuRulesPageFadeIn(uint32_t task);
void BigMenuRulesPageUpdate(uint32_t task);
void BigMenuRulesPageFadeOut(uint32_t task);
// The reset question's answer: 1 resets the four rules.
void BigMenuRulesPageReset(uint32_t answer);
// The row handlers, each told whether its row holds the cursor.
void BigMenuRulesRowA(int32_t selected);
void BigMenuRulesRowB(int32_t selected);
void BigMenuRulesRowTime(int32_t selected);
void BigMenuRulesRowSwitch(int32_t selected);
// The position of a time rule among 30, 45, 60, 99 and unlimited (-1); any
// other stored value is repaired to 60 (position 2).
int32_t BigMenuRulesTimeIndex(int32_t value);
