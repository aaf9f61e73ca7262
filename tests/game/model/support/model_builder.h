// Synthetic model and motion files for the model tests: written into a block
// of the game memory pool in their prepared form (every offset already an
// address) and recorded as prepared, as the run-once preparation leaves a
// loaded file. Nodes are given in depth-first pre-order with the index of
// their parent; the builder links them, names them and hangs their meshes on
// them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvr1::testing {

using Floats3 = std::array<float, 3>;

struct BatchPlan {
  Floats3 centre{0, 0, 0};
  float radius = 0.0f;  // 0: never culled
  uint16_t part = 0;    // index into the mesh's parts
  uint16_t draw_hidden = 0;
  uint32_t id = 0;     // written to the batch's first draw range word, to tell draws apart
  std::string name{};  // the batch's material name
  // The rest of the draw: the vertex added to every index, the triangles and the vertex stride.
  uint32_t base_vertex = 3;
  uint32_t triangles = 1;
  uint32_t stride = 32;
};

struct MeshPlan {
  std::vector<BatchPlan> batches{};
  std::vector<uint32_t> part_draw_flags{0};  // one part per entry
  std::optional<Floats3> sphere_centre{};    // with sphere_radius: the mesh's bounding sphere
  float sphere_radius = 0.0f;
  uint32_t geometry = 0;  // the extension's geometry record (a drawing test's)
  uint32_t id = 0;        // the mesh's member id
  // A member list, written with an attachment record in the file whose object is `attached_object`.
  std::vector<uint32_t> members{};
  uint32_t attached_object = 0;
};

struct NodePlan {
  std::string name{};
  int parent = -1;  // index of an earlier node, -1 at the root level
  std::array<float, 4> rotation{0, 0, 0, 1};
  Floats3 translation{0, 0, 0};
  Floats3 scale{1, 1, 1};
  uint32_t flags = 0;
  std::optional<MeshPlan> mesh{};
};

// A switch node: its parent among the switch nodes and one optional node per alternative.
struct SwitchPlan {
  int parent = -1;
  std::vector<std::optional<NodePlan>> alternatives{};
};

struct RotationKeyPlan {
  int16_t time;
  int16_t ax, ay, az;
};
struct VectorKeyPlan {
  int32_t time;
  float x, y, z;
};
struct TrackPlan {
  std::vector<RotationKeyPlan> rotation{};  // empty: no rotation track
  std::vector<VectorKeyPlan> translation{};
  std::vector<VectorKeyPlan> scale{};
  uint32_t interpolation = 0;  // of the translation and scale tracks
};
struct ClipPlan {
  uint32_t flags = 0x1;  // 0x1 rotation tracks, 0x10 scale tracks too
  int32_t height_id = -1;
  int32_t frames = 1;
  std::vector<std::optional<TrackPlan>> tracks{};  // one per track name; none: no keys for it
};
struct MotionPlan {
  std::vector<std::string> track_names{};
  std::vector<ClipPlan> clips{};
};

// A camera clip: eye and target keys, roll keys and, with kind 0x10, view-angle keys.
struct ValueKeyPlan {
  int32_t time;
  float value;
};
struct CameraClipPlan {
  uint32_t kind = 0;
  int32_t frames = 1;
  std::vector<VectorKeyPlan> eye{};  // empty: no track
  std::vector<VectorKeyPlan> target{};
  std::vector<ValueKeyPlan> roll{};  // empty: a track without keys
  std::vector<ValueKeyPlan> view_angle{};
};

// A file in a block of the game memory pool, filled front to back, that a
// handle of the loader holds as a loaded file of `capacity` bytes. The pool
// and a LoaderPools must be in place first and outlive the file; the file's
// handle frees the block with its last reference.
class GuestFile {
 public:
  explicit GuestFile(uint32_t capacity);
  ~GuestFile();
  GuestFile(const GuestFile&) = delete;
  GuestFile& operator=(const GuestFile&) = delete;

  uint32_t address() const { return block_; }
  // The loader's handle that holds the file (0 once taken over).
  uint32_t handle() const { return handle_; }
  uint32_t capacity() const { return capacity_; }
  // The bytes taken so far, from the start of the block.
  uint32_t used() const { return used_; }
  // `bytes` zeroed bytes at the next 16-byte boundary.
  uint32_t Take(uint32_t bytes);
  // Lets the loader's handle go and hands the block to the caller, who frees
  // it: the file as its owner holds it after taking it over from a request
  // made without a handle. Returns the block.
  uint32_t TakeOver();

 private:
  uint32_t block_ = 0;
  uint32_t handle_ = 0;
  uint32_t capacity_ = 0;
  uint32_t used_ = 0;
};

// One track a node named "n0", "n1", ...: a quarter turn about x, a rise and a growth over one clip of `frames`.
MotionPlan NodeSweepMotion(int nodes, int32_t frames);

// A ModelData with its nodes, names (unless `names` is false) and meshes; returns its address.
uint32_t WriteModelData(GuestFile& file, const std::vector<NodePlan>& nodes, bool names = true);
// A model file at the start of the file: the switch tree (each switch node
// with `alternatives` alternatives) and the ModelData of `nodes` as its first
// nested file; returns the file's address.
uint32_t WriteModelFile(GuestFile& file, const std::vector<NodePlan>& nodes, const std::vector<SwitchPlan>& switches,
                        int32_t alternatives, const char* tag = "MDF");
// A motion set; returns its address.
uint32_t WriteMotionSet(GuestFile& file, const MotionPlan& motion);
// A camera curve file of the clips; returns its address.
uint32_t WriteCameraCurve(GuestFile& file, const std::vector<CameraClipPlan>& clips);
// A tree of bare nodes (for HierDrawA); returns the root's address.
uint32_t WriteNodeTree(GuestFile& file, const std::vector<NodePlan>& nodes);

}  // namespace qvr1::testing
