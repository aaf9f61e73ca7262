// Event scripting's entries in the scene flow's module table.
#pragma once

// Writes the event-scene, event-resource and script-context entries.
void ScriptJoinSceneFlow();
