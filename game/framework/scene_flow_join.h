// The areas above the scene flow fill the flow's module table with their
// entry points before the flow starts.
#pragma once

// The UI services, event scripting, battle control and the screens write their entries.
void SceneFlowJoin();
