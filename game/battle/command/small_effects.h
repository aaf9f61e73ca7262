// The small battle effects' tasks as the fighter actions end them.
#pragma once

// Ends every small battle effect task.
void BattleFxKillAll();
