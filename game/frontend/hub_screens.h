// The menu hub screens as far as the scene flow loads, starts, releases and
// resets them: the hub and the sub-screens it spawns. No screen file is there
// yet: each finds nothing to do.
#pragma once

void HubScreenLoad();
void HubScreenStart();
void HubScreenRelease();
void HubScreenReset();
void HubSubScreensReset();
void ScreenBReset();
void ScreenCReset();
void ScreenDReset();
void ScreenEReset();
