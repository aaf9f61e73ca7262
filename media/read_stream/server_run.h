// The fixed sequence of media passes that the level-4 server and the
// library's waiting loops run under the player lock: the device passes, the
// read streams' passes around the file-read handles' pass, and the poll pass.
// A run that starts while another is under way (the server's run step is not
// 0) does nothing.
#pragma once

void MediaServerRun();
