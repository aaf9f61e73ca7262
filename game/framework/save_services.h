// Save data as the start-up and the frame loop call it.
#pragma once

void SaveInit();
// Steps the save-data state machine; called once per frame.
void SaveStep();
