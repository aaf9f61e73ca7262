// The camera effects' life in a battle: the camera data files installed by
// the start, the camera tasks and the node pool started with the battle and
// again for every round sequence, stopped and released at the teardown, and
// the camera words reset at a hard scene switch.
#pragma once

// Unlocks the camera switch, readies both per-player records, creates the
// camera tasks and opens the node pool.
void CameraStartTasks();
// CameraStop, CameraStartTasks, then NodePoolReset: a new round sequence.
void CameraStart();
// Ends every camera task, locks the switch, stops both per-player records and
// frees every camera node.
void CameraStop();
// Releases the camera data files at the teardown.
void CameraTerm();
// Forgets the camera data at a hard scene switch; the node pool stays closed
// until the next camera start [CameraSceneReset].
void CameraReset();
