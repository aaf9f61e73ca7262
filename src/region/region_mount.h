// The region's asset folder: the guest path "\Device\Harddisk0\Partition1\us"
// serves the folder of the region chosen in qvr1_region, found in the game data root.
#pragma once

namespace qvr1 {

// Runs before each module launch. For the default region ("" or "us") it removes any
// earlier mount and leaves the path to the runtime's own mapping; for another region
// it mounts that region's folder. A region text that is not one folder name directly
// in the game data root is refused like a missing folder. Returns false when the
// runtime is not ready or the folder could not be mounted (logged as a warning).
bool ApplyRegionMount();

}  // namespace qvr1
