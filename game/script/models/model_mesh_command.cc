// The procedural mesh of a model slot: the block is sized by the slot's own
// rule for each kind, and a count whose block would be smaller than what the
// builder writes into it (or too large for a pool size) builds nothing.
#include <cstdint>
#include <limits>
#include <optional>

#include "game/render/resources/pool.h"
#include "game/render/shapes/proc_mesh.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "game/script/models/model_slot_commands.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr const char* kName = "EventCmdModelBuildMesh";
constexpr int64_t kHeaderBytes = sizeof(ProcMesh);
constexpr int64_t kFaceBytes = sizeof(ProcMeshFace);

// The faces the block of kind k and count q is sized for; none for a kind without mesh.
std::optional<int64_t> SizedFaces(int32_t kind, int64_t q) {
  switch (kind) {
    case 0:
      return 4 * q;
    case 1:
    case 3:
      return 2 * q;
    case 2: {
      // q(q - 2) fits for any 32-bit count; twice it may not, and is then past every size.
      const int64_t half = q * (q - 2);
      return half > std::numeric_limits<int64_t>::max() / 2 ? std::numeric_limits<int64_t>::max() : 2 * half;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

uint32_t EventCmdModelBuildMesh(uint32_t work, uint32_t thread) {
  EventModelSlot* slot = CommandModelSlot(work, CommandWord(thread, 4), kName);
  if (slot == nullptr) return kScriptContinue;
  if (slot->mesh != 0) PoolFree(slot->mesh);
  slot->mesh = 0;
  const int32_t kind = CommandWord(thread, 3);
  const int32_t count = CommandWord(thread, 0);
  const std::optional<int64_t> faces = SizedFaces(kind, count);
  if (!faces) return kScriptContinue;
  constexpr int64_t kMostFaces = (std::numeric_limits<uint32_t>::max() - kHeaderBytes) / kFaceBytes;
  if (*faces < 0 || *faces > kMostFaces || *faces < ProcMeshFaceCount(kind, count)) {
    rex::log::Get("script").error("{}: a mesh of kind {} cannot have the count {}; no mesh is built", kName, kind,
                                  count);
    return kScriptContinue;
  }
  const int64_t bytes = kHeaderBytes + kFaceBytes * *faces;
  const uint32_t mesh = PoolAlloc(static_cast<uint32_t>(bytes), 0, kModelMeshSourceAddress, kModelMeshSourceLine);
  if (mesh == 0) {
    rex::log::Get("script").error("{}: the memory pool has no block of {} bytes; no mesh is built", kName, bytes);
    return kScriptContinue;
  }
  slot->mesh = mesh;
  slot->mesh_level = rex::Load<float>(kModelMeshLevelStartAddress);
  const float a = CommandFloat(thread, 2), b = CommandFloat(thread, 1);
  MeshBuildProcedural(mesh, kind, a, b, count, b);
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdModelBuildMesh, 0x8214DAA0);
