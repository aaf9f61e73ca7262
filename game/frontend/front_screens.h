// The front-end screens, menu hub screens and scene screens as far as the
// scene flow starts and resets them. No screen file is there yet: the loads,
// starts, releases and resets find nothing to do.
#pragma once

// Front-end screens A.
void FrontMenuStart();
void FrontMenuStateReset();
void ScreenAStart();
// Front-end screens B: J (the first screen after boot), K (the top menu), H, G.
void ScreenJLoad();
void ScreenJStart();
void ScreenJReset();
void ScreenKLoad();
void ScreenKStart();
void ScreenKReset();
void ScreenHStart();
void ScreenHRelease();
void ScreenHReset();
void ScreenGLoad();
void ScreenGStart();
void ScreenGReset();
// Menu hub screens.
void HubScreenReset();
void HubSubScreensReset();
void ScreenBReset();
void ScreenCReset();
void ScreenDReset();
void ScreenEReset();
// Scene screens A and B.
void ScreenPReset();
void ListWidgetReset();
void PanelWidgetReset();
void SceneFilesLoadA();
void SceneScreenAStart();
void SceneScreenAReset();
void SceneScreenCReset();
