// A synthetic model and motion set, played and posed by the model code, give
// the world matrices that an independent double-precision model (numpy, made
// at build time by make_pose_reference.py) computes from the same data.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/model/create/instance_create.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/model/pose/pose_blend.h"
#include "game/model/pose/world_walk.h"
#include "game/render/resources/pool.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/model/support/model_fixture.h"

namespace qvr1::testing {
namespace {

// Reads a text file of records, one per line, into plans, writes the plans to guest memory as a
// model and a motion set, plays each case and compares the resulting world matrices node by node.
// The first word of a line picks the kind of record, and later lines refer back to earlier ones by
// index or by being the latest. Track lines therefore come before clips, clips before their keys,
// and a case before its world lines.
struct ReferenceCase {
  std::string name;
  int clip = 0;
  int loop = 0;
  uint32_t height_mode = 0;
  float factor = 1.0f;
  std::vector<float> times;
  std::vector<Floats16> world;
};

struct Reference {
  std::vector<NodePlan> nodes;
  MotionPlan motion;
  std::vector<ReferenceCase> cases;
};

// A line that ends early leaves the remaining values at 0, because the array starts zeroed.
template <size_t N>
std::array<float, N> ReadFloats(std::istream& in) {
  std::array<float, N> values{};
  for (float& v : values) in >> v;
  return values;
}

// A track comes into being with its first key. One that never gets a key stays empty, and
// WriteMotionSet then leaves its entry at 0. The indices are not checked, so the clip must have
// been read already.
TrackPlan& TrackOf(Reference& r, int clip, int track) {
  auto& slot = r.motion.clips[clip].tracks[track];
  if (!slot) slot.emplace();
  return *slot;
}

// Position and scale keys share the track's single interpolation word, so the last key line read
// decides it for both.
void ReadVectorKey(std::istream& in, Reference& r, bool scale) {
  int clip = 0, track = 0, time = 0;
  uint32_t interpolation = 0;
  in >> clip >> track >> interpolation >> time;
  const auto v = ReadFloats<3>(in);
  TrackPlan& plan = TrackOf(r, clip, track);
  plan.interpolation = interpolation;
  (scale ? plan.scale : plan.translation).push_back({time, v[0], v[1], v[2]});
}

// A missing file is recorded as a failure and gives a reference without cases, at which the test's
// ASSERT_FALSE stops.
Reference ReadReference() {
  std::ifstream file(QVR1_POSE_REFERENCE);
  EXPECT_TRUE(file.good()) << "no reference at " << QVR1_POSE_REFERENCE;
  Reference r;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    if (kind == "node") {
      NodePlan node;
      in >> node.name >> node.parent;
      node.rotation = ReadFloats<4>(in);
      node.translation = ReadFloats<3>(in);
      node.scale = ReadFloats<3>(in);
      r.nodes.push_back(node);
    } else if (kind == "track") {
      r.motion.track_names.emplace_back();
      in >> r.motion.track_names.back();
    } else if (kind == "clip") {
      ClipPlan clip;
      in >> clip.flags >> clip.height_id >> clip.frames;
      clip.tracks.resize(r.motion.track_names.size());
      r.motion.clips.push_back(clip);
    } else if (kind == "rot") {
      int clip = 0, track = 0, time = 0, ax = 0, ay = 0, az = 0;
      in >> clip >> track >> time >> ax >> ay >> az;
      TrackOf(r, clip, track)
          .rotation.push_back({static_cast<int16_t>(time), static_cast<int16_t>(ax), static_cast<int16_t>(ay),
                               static_cast<int16_t>(az)});
    } else if (kind == "pos" || kind == "scl") {
      ReadVectorKey(in, r, kind == "scl");
    } else if (kind == "case") {
      ReferenceCase c;
      size_t count = 0;
      in >> c.name >> c.clip >> c.loop >> c.height_mode >> c.factor >> count;
      c.times.resize(count);
      for (float& t : c.times) in >> t;
      r.cases.push_back(c);
    } else if (kind == "world") {
      int node = 0;
      in >> node;
      r.cases.back().world.push_back(ReadFloats<16>(in));
    }
  }
  return r;
}

class PoseReferenceTest : public ModelTest {};

TEST_F(PoseReferenceTest, WorldMatricesMatchTheIndependentModel) {
  const Reference reference = ReadReference();
  ASSERT_FALSE(reference.cases.empty());
  GuestFile model_file(0x10000);
  GuestFile motion_file(0x10000);
  const uint32_t model = WriteModelData(model_file, reference.nodes);
  const uint32_t motion = WriteMotionSet(motion_file, reference.motion);
  // The height table: row 0 holds one record whose second word is the case's factor.
  rex::GuestLocal<rex::be<uint32_t>[4]> table;
  (*table)[0] = table.address() + 8;
  *gMotionHeightTable = table.address();

  for (const ReferenceCase& c : reference.cases) {
    SCOPED_TRACE(c.name);
    // A new instance for each case keeps the pose and player state of one case out of the next.
    const uint32_t instance = ModelInstanceCreate(model, 0, 0);
    ASSERT_NE(instance, 0u);
    MotionBind(instance, 0, motion);
    ModelInstance& in = InstanceAt(instance);
    in.height_node = in.base_node;
    in.height_mode = c.height_mode;
    in.height_row = 0;
    // Row 0 starts at table + 8, so the second word of its record is at 8 + 4 = 12.
    rex::Store<float>(table.address() + 12, c.factor);
    MotionPlayer& player = in.players[kPlayerA];
    // The clip index goes into the low 16 bits below a 1, so clip 2 gives 0x10002. Writing the id
    // directly skips the reset in ModelSetMotion, which a new instance does not need.
    player.motion_id = (1u << 16) | static_cast<uint32_t>(c.clip);
    player.loop = c.loop;
    // The times run in order on one player, so each update starts from what the one before it
    // left; only the state after the last time is compared.
    for (float t : c.times) {
      player.time = t;
      MotionUpdateAndPose(instance, 0.0f, 1.0f);
    }
    ModelComputeWorld(instance);
    for (size_t node = 0; node < c.world.size(); ++node) {
      // The tolerance leaves room for float arithmetic against a double-precision reference.
      EXPECT_THAT(World(instance, static_cast<int>(node)), FloatsNear(c.world[node], 2e-5f)) << "node " << node;
    }
    PoolFree(instance);
  }
  EXPECT_EQ(*gMatrixStackDepth, 0) << "the walks leave the stack as they found it";
}

}  // namespace
}  // namespace qvr1::testing
