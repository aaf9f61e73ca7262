/*
 * Builds a model instance in one block: the fixed ModelInstance, then arrays with one element for
 * each node, their addresses kept in the fixed part. ModelInstanceFromFile checks a switch
 * selection and hands it over through gModelFile, which ModelInstanceCreate reads and clears on
 * entry. The steps of creation depend on their order: the block is zeroed before the layout, and
 * the inverse bind matrices are built before the first pose is blended.
 */
#include "game/model/create/instance_create.h"

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/model/data/model_check.h"
#include "game/model/instance/hier_work_size.h"
#include "game/model/instance/model_instance.h"
#include "game/model/model_log.h"
#include "game/model/pose/pose_blend.h"
#include "game/model/pose/world_walk.h"
#include "game/render/resources/pool.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

REX_GLOBAL(rex::be<uint32_t>, gModelFile);

namespace {

constexpr uint32_t kMatrixBytes = sizeof(Matrix44);
constexpr uint32_t kPoseBytes = sizeof(PoseEntry);
constexpr uint32_t kStateBytes = sizeof(NodeMotionState);

// Hands out the per-node buffers in their order behind the fixed part.
class NodeBuffers {
 public:
  NodeBuffers(uint32_t instance, uint32_t nodes) : next_(instance + sizeof(ModelInstance)), nodes_(nodes) {}
  // With 20 nodes, Take(64) returns the current address and moves on by 1280 bytes. No end is
  // checked, so the takes for a set of flags must fit in the size HierWorkSize gives for the same
  // flags.
  uint32_t Take(uint32_t bytes_per_node) {
    const uint32_t at = next_;
    next_ += bytes_per_node * nodes_;
    return at;
  }

 private:
  uint32_t next_;
  uint32_t nodes_;
};

// A buffer the flags do not ask for takes no room and its address word stays 0, which marks it as
// absent.
void LayOutBuffers(ModelInstance& instance, uint32_t address, uint32_t flags, uint32_t nodes) {
  NodeBuffers buffers(address, nodes);
  instance.world = buffers.Take(kMatrixBytes);
  instance.pose = buffers.Take(kPoseBytes);
  if ((flags & kInstanceSavedPose) != 0) instance.pose_prev = buffers.Take(kPoseBytes);
  instance.players[kPlayerA].nodes = buffers.Take(kStateBytes);
  if ((flags & kInstancePlayerB) != 0) instance.players[kPlayerB].nodes = buffers.Take(kStateBytes);
  if ((flags & kInstanceBindInverse) != 0) {
    instance.bind_inverse = buffers.Take(kMatrixBytes);
    instance.spare = buffers.Take(kMatrixBytes);
  }
}

void ResetPose(PoseEntry& entry) {
  entry.matrix = *gMatrixIdentity;
  entry.rotation = {0.0f, 0.0f, 0.0f, 1.0f};
  entry.translation = {0.0f, 0.0f, 0.0f, 1.0f};
  entry.scale = {1.0f, 1.0f, 1.0f, 1.0f};
}

// The bind-pose world matrices into `world`, and their inverses.
void BuildBindInverse(const ModelInstance& instance) {
  *gWorldMatrixCursor = instance.world;
  // The walk starts from an identity matrix, not from whatever the caller had current. The loop
  // then uses this pushed entry as its workspace, and the pop gives the caller its stack back.
  MatrixPush(gMatrixIdentity.address());
  HierBindWalk(instance.model->nodes);
  for (int32_t i = 0; i < instance.node_count; ++i) {
    MatrixSetCurrent(instance.world + static_cast<uint32_t>(i) * kMatrixBytes);
    MatrixInvertOrtho(0);
    MatrixGetCurrent(instance.bind_inverse + static_cast<uint32_t>(i) * kMatrixBytes);
  }
  MatrixPop(1);
}

}  // namespace

uint32_t ModelInstanceCreate(uint32_t model, uint32_t flags, uint32_t buffer) {
  // Taken and cleared before any check, so that a refused model cannot leave its selection to the
  // next instance created.
  const uint32_t selection = *gModelFile;
  *gModelFile = 0;
  if (!ModelDataAccepted(model, "ModelInstanceCreate")) return 0;
  const auto nodes = static_cast<uint32_t>(static_cast<int32_t>(rex::GuestPtr<ModelData>(model)->node_count));
  const auto size = static_cast<uint32_t>(HierWorkSize(model, flags));
  const uint32_t address = buffer != 0 ? buffer : PoolAllocTagged(size, 0, "model_instance.cc", __LINE__);
  if (address == 0) {
    qvr1::model::Log().error("ModelInstanceCreate: no room in the game pool for an instance of {} bytes", size);
    return 0;
  }
  // Must come before the layout: the address words LayOutBuffers skips have to read 0, and the
  // test for player B below relies on it. A caller's buffer needs it as much as a pool block.
  sdk::crt::memset(address, 0, size);
  ModelInstance& instance = InstanceAt(address);
  instance.model = model;
  instance.selection = selection;
  LayOutBuffers(instance, address, flags, nodes);
  instance.base_node = ModelFindNodeNamed(model, qvr1::model::kBaseNodeName);
  instance.height_node = -1;
  for (uint32_t i = 0; i < nodes; ++i) instance.pose_ptr[i] = instance.pose + i * kPoseBytes;
  instance.node_count = static_cast<int32_t>(nodes);
  instance.height_mode = 0;
  // This covers player B even when it has no node buffer and its init is skipped.
  for (MotionPlayer& player : instance.players) player.evaluated_time = qvr1::model::kNoTime;
  MotionPlayerInit(address, rex::GuestAddressOf(&instance.players[kPlayerA]));
  if (instance.players[kPlayerB].nodes != 0)
    MotionPlayerInit(address, rex::GuestAddressOf(&instance.players[kPlayerB]));
  instance.height_row = -1;
  for (uint32_t i = 0; i < nodes; ++i) ResetPose(instance.pose.get()[i]);
  // This uses the world matrices as workspace, so it has to run before MotionBlendPose fills them
  // with the first pose.
  if ((flags & kInstanceBindInverse) != 0) BuildBindInverse(instance);
  MotionBlendPose(address, 0.0f, 1.0f);
  return address;
}

uint32_t ModelInstanceFromFile(uint32_t selection, uint32_t flags, uint32_t buffer) {
  if (selection == 0) {
    qvr1::model::Log().error("ModelInstanceFromFile: no switch selection");
    return 0;
  }
  const SwitchSelection& header = *rex::GuestPtr<SwitchSelection>(selection);
  const uint32_t file = header.file;
  if (!ModelFileAccepted(file, "ModelInstanceFromFile")) return 0;
  // Compared only after the file is accepted, since the count is read from it, and before
  // gModelFile is set, so a refused selection is not left there.
  if (header.count != header.file->switch_count) {
    qvr1::model::Log().error("ModelInstanceFromFile: the selection at 0x{:08X} has {} entries for {} switch nodes",
                             selection, static_cast<int32_t>(header.count),
                             static_cast<int32_t>(header.file->switch_count));
    return 0;
  }
  *gModelFile = selection;
  return ModelInstanceCreate(ModelFileData(*rex::GuestPtr<ModelFile>(file)), flags, buffer);
}

REX_FUNC(ModelInstanceCreate);
REX_FUNC(ModelInstanceFromFile);
