// The set-up of the file-read tables, counted by the media library's inits: the
// first init clears the handle table, its trace ring and the archive table; the
// last finish closes every handle and clears them again.
#pragma once

void MediaFsTablesInit();
void MediaFsTablesFinish();
