/*
 * Builds models, motion sets and camera curves in guest memory from plain C++ plans. A GuestFile
 * owns one zeroed pool block registered with the loader, and Take hands out pieces of it in order.
 * The writers take a record, fill it, and store in it the guest addresses of the pieces they take
 * for its contents. Because the block starts zeroed, a mesh, name table or link that a plan leaves
 * out stays an address of 0. The loader's pools have to be placed before a GuestFile is made.
 */
#include "tests/game/model/support/model_builder.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/core/camera/camera_record.h"
#include "game/core/data/prepared_blocks.h"
#include "game/core/motion/motion_clip.h"
#include "game/core/motion/track_keys.h"
#include "game/model/constants.h"
#include "game/model/data/model_file.h"
#include "game/model/data/motion_file.h"
#include "game/render/resources/pool.h"
#include "game/services/loader/loader.h"
#include "rex/memory/guest_access.h"
#include "tests/game/services/loader_pools.h"

namespace qvr1::testing {

namespace {

using qvr1::model::kNameBytes;

Vec4 Vec(const Floats3& v, float w) { return {v[0], v[1], v[2], w}; }

uint32_t WriteMesh(GuestFile& file, const MeshPlan& plan) {
  const uint32_t mesh_address = file.Take(sizeof(NodeMesh));
  NodeMesh& mesh = *rex::GuestPtr<NodeMesh>(mesh_address);
  const uint32_t parts = file.Take(static_cast<uint32_t>(plan.part_draw_flags.size() * sizeof(ModelPart)));
  for (size_t p = 0; p < plan.part_draw_flags.size(); ++p) {
    ModelPart& part = rex::GuestPtr<ModelPart>(parts)[p];
    part.draw_flags = plan.part_draw_flags[p];
    part.stage0_texture = kModelNoTexture;
    part.stage1_texture = kModelNoTexture;
    for (auto& c : part.colour) c = 255.0f;
  }
  const uint32_t extension = file.Take(sizeof(ModelMeshData));
  rex::GuestPtr<ModelMeshData>(extension)->parts = parts;
  ModelMeshData& data = *rex::GuestPtr<ModelMeshData>(extension);
  data.geometry = plan.geometry;
  // A mesh with members gets a geometry record of its own, which replaces plan.geometry and
  // carries the attached object as its second stream.
  if (!plan.members.empty()) {
    const auto count = static_cast<uint32_t>(plan.members.size());
    data.members = file.Take(count * 4);
    for (uint32_t i = 0; i < count; ++i) rex::Store<uint32_t>(data.members + 4 * i, plan.members[i]);
    data.member_count = count;
    data.geometry = file.Take(sizeof(ModelGeometry));
    data.geometry->second_stream = plan.attached_object;
  }
  mesh.id = plan.id;
  mesh.extension = extension;
  // Without batches the mesh's table address stays 0 instead of pointing to an empty table.
  if (!plan.batches.empty()) {
    const auto count = static_cast<uint32_t>(plan.batches.size());
    // The batches directly follow the table's header, so one Take has to cover both.
    mesh.batches = file.Take(sizeof(MeshBatchTable) + count * sizeof(ModelSubset));
    mesh.batches->count = static_cast<int32_t>(count);
    for (uint32_t i = 0; i < count; ++i) {
      const BatchPlan& b = plan.batches[i];
      ModelSubset& batch = *MeshBatchAt(mesh.batches, static_cast<int32_t>(i));
      for (int k = 0; k < 3; ++k) batch.centre[k] = b.centre[k];
      batch.radius = b.radius;
      batch.part_index = b.part;
      batch.region_receive = b.draw_hidden;
      batch.primitive_kind = kModelPrimitiveList;
      batch.stream0_word = b.stride;
      batch.range_first = b.id;
      batch.range_second = b.base_vertex;
      batch.range_third = b.triangles;
      rex::WriteGuestString(rex::GuestAddressOf(&batch.name), b.name, sizeof(batch.name));
    }
  }
  if (plan.sphere_centre) {
    mesh.sphere = file.Take(sizeof(MeshSphere));
    mesh.sphere->centre = Vec(*plan.sphere_centre, 1.0f);
    mesh.sphere->radius = plan.sphere_radius;
  }
  return mesh_address;
}

void WriteNode(GuestFile& file, HierNode& node, const NodePlan& plan) {
  node.rotation = {plan.rotation[0], plan.rotation[1], plan.rotation[2], plan.rotation[3]};
  node.translation = Vec(plan.translation, 1.0f);
  node.scale = Vec(plan.scale, 1.0f);
  node.flags = plan.flags;
  // The mesh is taken after its node, so it lies behind the node records and never between them.
  if (plan.mesh) node.mesh = WriteMesh(file, *plan.mesh);
}

// The records of a pre-order list linked by parent index: the child of i is
// i + 1 when its parent is i, the sibling of i the next record with i's parent.
template <typename Record, typename Plan>
void Link(uint32_t records, const std::vector<Plan>& plans) {
  // With parents -1, 0, 1, 0, record 0 gets child 1, record 1 gets child 2 and sibling 3, and
  // records 2 and 3 get neither. Comparing parent indices is enough to see the end of a subtree
  // only because the list is in pre-order; in another order, links would be wrong or absent.
  for (size_t i = 0; i < plans.size(); ++i) {
    Record& record = rex::GuestPtr<Record>(records)[i];
    if (i + 1 < plans.size() && plans[i + 1].parent == static_cast<int>(i)) {
      record.child = records + static_cast<uint32_t>((i + 1) * sizeof(Record));
    }
    for (size_t j = i + 1; j < plans.size(); ++j) {
      if (plans[j].parent == plans[i].parent) {
        record.sibling = records + static_cast<uint32_t>(j * sizeof(Record));
        break;
      }
      if (plans[j].parent < plans[i].parent) break;  // the parent's subtree ended
    }
  }
}

uint32_t WriteNodeArray(GuestFile& file, const std::vector<NodePlan>& nodes) {
  // The whole array is taken before any mesh, which keeps the nodes contiguous. Link and the
  // parent addresses depend on that: node 2 is at array + 2 * sizeof(HierNode).
  const uint32_t array = file.Take(static_cast<uint32_t>(nodes.size() * sizeof(HierNode)));
  for (size_t i = 0; i < nodes.size(); ++i) {
    HierNode& node = rex::GuestPtr<HierNode>(array)[i];
    WriteNode(file, node, nodes[i]);
    node.index = static_cast<int16_t>(i);
    // A root has a negative parent index and keeps a parent address of 0.
    if (nodes[i].parent >= 0) node.parent = array + static_cast<uint32_t>(nodes[i].parent) * sizeof(HierNode);
  }
  Link<HierNode>(array, nodes);
  return array;
}

// No keys means no track: the caller stores the returned 0 as the entry. Rotation tracks leave the
// header's interpolation word at 0.
uint32_t WriteTrack(GuestFile& file, const std::vector<RotationKeyPlan>& keys) {
  if (keys.empty()) return 0;
  const uint32_t track = file.Take(static_cast<uint32_t>(sizeof(TrackHeader) + keys.size() * sizeof(RotationKey)));
  rex::GuestPtr<TrackHeader>(track)->key_count = static_cast<int32_t>(keys.size());
  for (size_t k = 0; k < keys.size(); ++k) {
    RotationKey& key =
        *rex::GuestPtr<RotationKey>(TrackKeyAddress(track, static_cast<int32_t>(k), sizeof(RotationKey)));
    key = {keys[k].time, {keys[k].ax, keys[k].ay, keys[k].az}};
  }
  return track;
}

uint32_t WriteTrack(GuestFile& file, const std::vector<VectorKeyPlan>& keys, uint32_t interpolation) {
  if (keys.empty()) return 0;
  const uint32_t track = file.Take(static_cast<uint32_t>(sizeof(TrackHeader) + keys.size() * sizeof(VectorKey)));
  rex::GuestPtr<TrackHeader>(track)->key_count = static_cast<int32_t>(keys.size());
  rex::GuestPtr<TrackHeader>(track)->interpolation = interpolation;
  for (size_t k = 0; k < keys.size(); ++k) {
    VectorKey& key = *rex::GuestPtr<VectorKey>(TrackKeyAddress(track, static_cast<int32_t>(k), sizeof(VectorKey)));
    key = {keys[k].time, {keys[k].x, keys[k].y, keys[k].z}};
  }
  return track;
}

// Unlike the two WriteTrack overloads, an empty list here still gives a track, with a key count of
// 0. Each key holds its time in the first word and its value in the second.
uint32_t WriteValueTrack(GuestFile& file, const std::vector<ValueKeyPlan>& keys) {
  const uint32_t track = file.Take(static_cast<uint32_t>(sizeof(TrackHeader) + keys.size() * kCameraValueKeySize));
  rex::GuestPtr<TrackHeader>(track)->key_count = static_cast<int32_t>(keys.size());
  for (size_t k = 0; k < keys.size(); ++k) {
    const uint32_t key = TrackKeyAddress(track, static_cast<int32_t>(k), kCameraValueKeySize);
    rex::Store<int32_t>(key, keys[k].time);
    rex::Store<float>(key + 4, keys[k].value);
  }
  return track;
}

uint32_t WriteNames(GuestFile& file, const std::vector<std::string>& names) {
  // Every name has a slot of kNameBytes, so name i is found at i * kNameBytes without a table of
  // offsets.
  const uint32_t table = file.Take(static_cast<uint32_t>(names.size()) * kNameBytes);
  for (size_t i = 0; i < names.size(); ++i) {
    rex::WriteGuestString(table + static_cast<uint32_t>(i) * kNameBytes, names[i], kNameBytes);
  }
  return table;
}

}  // namespace

GuestFile::GuestFile(uint32_t capacity) : capacity_(capacity) {
  // The ASSERT macros of gtest return a value-less result and cannot be used in a constructor, so
  // a failure is recorded and the constructor returns before a handle is made.
  if (!LoaderPools::Placed()) {
    ADD_FAILURE() << "a test file needs the loader's pools: place a LoaderPools before making it";
    return;
  }
  block_ = PoolAlloc(capacity, 0, 0, 0);
  if (block_ == 0) {
    ADD_FAILURE() << "no pool block of " << capacity << " bytes for a test file";
    return;
  }
  std::memset(rex::GuestPtr(block_), 0, capacity);
  handle_ = LoaderPools::Handle(1, block_, capacity, true);
}

GuestFile::~GuestFile() {
  if (handle_ != 0) LoaderReleaseData(handle_);  // the last reference frees the block
}

// Hands the block over to the caller. Ownership is cleared before the release, because the release
// would otherwise free the block along with the handle. Zeroing the handle keeps the destructor
// from releasing it again, and a second call just returns the same address.
uint32_t GuestFile::TakeOver() {
  if (handle_ != 0) {
    LoadedDataAt(handle_).owns_buffer = 0;
    LoaderReleaseData(handle_);
    handle_ = 0;
  }
  return block_;
}

uint32_t GuestFile::Take(uint32_t bytes) {
  // Rounds up to a multiple of 16: with 20 bytes used, the next piece starts at 32. A request for
  // 0 bytes returns a valid address but uses nothing, so the next piece gets the same one. The
  // block never moves, which is why writers can hold references to records across further calls.
  const uint32_t at = (used_ + 15) & ~15u;
  EXPECT_LE(at + bytes, capacity_) << "the test file is too small";
  used_ = at + bytes;
  return block_ + at;
}

MotionPlan NodeSweepMotion(int nodes, int32_t frames) {
  MotionPlan motion;
  ClipPlan clip;
  clip.flags = 0x11;
  clip.frames = frames;
  // Frames count from 0, so a clip of 30 frames has its last key at 29. The time must fit in 16
  // bits, which limits frames to 32768, and it takes at least 2 frames for the two keys to have
  // different times.
  const auto last = static_cast<int16_t>(frames - 1);
  for (int i = 0; i < nodes; ++i) {
    motion.track_names.push_back("n" + std::to_string(i));
    clip.tracks.push_back(TrackPlan{.rotation = {{0, 0, 0, 0}, {last, 16384, 0, 0}},
                                    .translation = {{0, 0, 0, 0}, {last, 0, 0.2f, 0}},
                                    .scale = {{0, 1, 1, 1}, {last, 1.5f, 1.5f, 1.5f}}});
  }
  motion.clips.push_back(clip);
  return motion;
}

uint32_t WriteModelData(GuestFile& file, const std::vector<NodePlan>& nodes, bool names) {
  const uint32_t address = file.Take(sizeof(ModelData) + 4);
  ModelData& model = *rex::GuestPtr<ModelData>(address);
  std::memcpy(model.type_tag, "MDL", 3);
  // The marker and the call to PreparedBlockRecord go together in all four writers that set a
  // marker; a new writer of such a record needs both.
  model.marker = '!';
  PreparedBlockRecord(address);
  model.node_count = static_cast<int32_t>(nodes.size());
  model.nodes = WriteNodeArray(file, nodes);
  // Without names the table's address stays 0.
  if (names) {
    std::vector<std::string> texts;
    for (const NodePlan& node : nodes) texts.push_back(node.name);
    model.names = WriteNames(file, texts);
  }
  return address;
}

uint32_t WriteModelFile(GuestFile& file, const std::vector<NodePlan>& nodes, const std::vector<SwitchPlan>& switches,
                        int32_t alternatives, const char* tag) {
  const uint32_t address = file.Take(sizeof(ModelFile) + 4);
  EXPECT_EQ(address, file.address()) << "a model file starts its file";
  ModelFile& header = *rex::GuestPtr<ModelFile>(address);
  header.marker = '!';
  PreparedBlockRecord(address);
  // Exactly three bytes are copied, with no terminator, so the tag must have at least three
  // characters.
  std::memcpy(header.type_tag, tag, 3);
  header.switch_count = static_cast<int32_t>(switches.size());
  header.alternative_count = alternatives;
  if (!switches.empty()) {
    const uint32_t array = file.Take(static_cast<uint32_t>(switches.size() * sizeof(SwitchNode)));
    header.switch_root = array;
    for (size_t s = 0; s < switches.size(); ++s) {
      // Every switch gets a table of the same length, however many alternatives its plan lists.
      // With a count of 3 and two plans, the third slot keeps node 0, as does a slot whose plan is
      // empty. The count must not be less than the longest list.
      const uint32_t table = file.Take(static_cast<uint32_t>(alternatives) * sizeof(SwitchAlternative));
      rex::GuestPtr<SwitchNode>(array)[s].alternatives = table;
      for (size_t a = 0; a < switches[s].alternatives.size(); ++a) {
        if (!switches[s].alternatives[a]) continue;
        // An alternative is a single node outside the nested model's array, so it gets no index,
        // parent, child or sibling.
        const uint32_t node = file.Take(sizeof(HierNode));
        WriteNode(file, *rex::GuestPtr<HierNode>(node), *switches[s].alternatives[a]);
        rex::GuestPtr<SwitchAlternative>(table)[a].node = node;
      }
    }
    Link<SwitchNode>(array, switches);
  }
  // The nested model is reached through a table, here of one address.
  const uint32_t table = file.Take(4);
  header.nested_count = 1;
  header.model_table = table;
  rex::Store<uint32_t>(table, WriteModelData(file, nodes));
  return address;
}

uint32_t WriteMotionSet(GuestFile& file, const MotionPlan& motion) {
  const uint32_t address = file.Take(sizeof(MotionSet));
  MotionSet& set = *rex::GuestPtr<MotionSet>(address);
  set.marker = '!';
  PreparedBlockRecord(address);
  set.clip_count = static_cast<int32_t>(motion.clips.size());
  set.track_count = static_cast<int32_t>(motion.track_names.size());
  set.track_names = WriteNames(file, motion.track_names);
  set.clips = file.Take(static_cast<uint32_t>(motion.clips.size() * sizeof(MotionClip)));
  for (size_t c = 0; c < motion.clips.size(); ++c) {
    const ClipPlan& plan = motion.clips[c];
    MotionClip& clip = *MotionSetClip(set, static_cast<uint32_t>(c));
    clip.flags = plan.flags;
    clip.height_id = plan.height_id;
    clip.frame_count = plan.frames;
    // The flags decide how many words a track's entry has: one holds only the translation, two
    // hold rotation and translation, and a third adds scale. With three words, track 2 starts at
    // byte 2 * 3 * 4 = 24. Keys the plan gives for a part without a word are not written.
    const uint32_t words = ClipEntryWords(plan.flags);
    // The table is sized by the track names, so a clip must not plan more tracks than there are
    // names.
    clip.tracks = file.Take(static_cast<uint32_t>(motion.track_names.size()) * words * 4);
    for (size_t k = 0; k < plan.tracks.size(); ++k) {
      // An absent track leaves its entry's words at 0, the same as a track whose key lists are
      // empty.
      if (!plan.tracks[k]) continue;
      const TrackPlan& track = *plan.tracks[k];
      const uint32_t entry = clip.tracks + static_cast<uint32_t>(k) * words * 4;
      if (words == 1) {
        rex::Store<uint32_t>(entry, WriteTrack(file, track.translation, track.interpolation));
        continue;
      }
      rex::Store<uint32_t>(entry, WriteTrack(file, track.rotation));
      rex::Store<uint32_t>(entry + 4, WriteTrack(file, track.translation, track.interpolation));
      if (words == 3) rex::Store<uint32_t>(entry + 8, WriteTrack(file, track.scale, track.interpolation));
    }
  }
  return address;
}

uint32_t WriteCameraCurve(GuestFile& file, const std::vector<CameraClipPlan>& clips) {
  const uint32_t address = file.Take(sizeof(CameraCurveFile));
  CameraCurveFile& curve = *rex::GuestPtr<CameraCurveFile>(address);
  curve.marker = '!';
  PreparedBlockRecord(address);
  curve.clip_count = static_cast<int32_t>(clips.size());
  curve.clips = file.Take(static_cast<uint32_t>(clips.size() * sizeof(MotionClip)));
  for (size_t c = 0; c < clips.size(); ++c) {
    const CameraClipPlan& plan = clips[c];
    MotionClip& clip = rex::GuestPtr<MotionClip>(curve.clips)[c];
    clip.flags = plan.kind;
    clip.frame_count = plan.frames;
    // The kind decides the number of tracks, one address each. The view angle is the fourth, so
    // for a kind without it the plan's view angle keys are left out.
    clip.tracks = file.Take(4 * CameraClipTrackCount(plan.kind));
    rex::Store<uint32_t>(clip.tracks, WriteTrack(file, plan.eye, 0));
    rex::Store<uint32_t>(clip.tracks + 4, WriteTrack(file, plan.target, 0));
    rex::Store<uint32_t>(clip.tracks + 8, WriteValueTrack(file, plan.roll));
    if (CameraClipTrackCount(plan.kind) == 4)
      rex::Store<uint32_t>(clip.tracks + 12, WriteValueTrack(file, plan.view_angle));
  }
  return address;
}

// Node 0 comes first in the pre-order list, so the array's address is also that of the root.
uint32_t WriteNodeTree(GuestFile& file, const std::vector<NodePlan>& nodes) { return WriteNodeArray(file, nodes); }

}  // namespace qvr1::testing
