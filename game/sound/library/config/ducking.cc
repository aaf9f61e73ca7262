// The ducking update: rules activate on their trigger group's level, ramp
// their level towards their amount while active and back to 0.0 after, and
// write it as their category's extra volume; a later rule of a category
// follows the level its category already has.
#include <algorithm>

#include "game/core/math/guest_float.h"
#include "game/sound/library/config/categories.h"
#include "game/sound/library/config/duck_state.h"
#include "game/sound/library/core/sound_lib_params.h"
#include "game/sound/library/math/sound_math.h"
#include "game/sound/library/sound_lib_constants.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace gf = qvr1::gf;

namespace {

constexpr uint32_t kGroupMask = 0x3FFFFFFF;
constexpr uint32_t kGroupLevels = 64;

struct Rules {
  SoundLibDuck* state;
  const SoundLibDuckRule* rules;
  uint32_t count;
};

// State record k belongs to rule k, and clamping the count keeps k within the state's records.
Rules Bind(uint32_t state, uint32_t rules, uint32_t count) {
  return {rex::GuestPtr<SoundLibDuckState>(state)->rules, rex::GuestPtr<SoundLibDuckRule>(rules),
          std::min(count, kSoundDuckRules)};
}

bool SameCategory(const Rules& r, uint32_t j, uint32_t k) { return r.rules[j].category == r.rules[k].category; }

float TriggerLevel(const SoundLibDuckRule& rule, uint32_t levels) {
  const uint32_t group = rule.trigger_group & kGroupMask;
  if (group >= kGroupLevels) return SoundLibGetLevelFloor();
  return rex::Load<float>(levels + 4 * group);
}

// Decides whether rule k drives its category in this update. A level equal to the threshold
// triggers. Of two triggered rules with amounts -12 and -6 on one category, the second yields if
// -12 comes first; in the other order both stay active and the later one's write is the one that
// lasts.
void Activate(const Rules& r, uint32_t k, uint32_t levels) {
  SoundLibDuck& duck = r.state[k];
  const SoundLibDuckRule& rule = r.rules[k];
  const float level = TriggerLevel(rule, levels);
  duck.was_active = duck.active;
  duck.trigger_level = level;
  bool active = rule.amount != 0.0f && !(level < rule.threshold);
  // Only earlier rules are tested, because their active flags already belong to this update.
  for (uint32_t j = 0; active && j < k; ++j) {
    const bool stronger = SoundLibAbs(r.rules[j].amount) > SoundLibAbs(rule.amount);
    if (SameCategory(r, j, k) && r.state[j].active == 1 && stronger) active = false;
  }
  duck.active = active ? 1 : 0;
  duck.written = 0;
  duck.taken_over_by = -1;
}

float Attack(SoundLibDuck& duck, const SoundLibDuckRule& rule, float e) {
  duck.written = 1;
  duck.releasing = 0;
  const float level = duck.level, target = rule.amount;
  if (target == level) return level;
  // Without an attack time the rate is the whole target per unit of elapsed time, so one unit from
  // 0.0 gets there. If the scaled time is 200 and the target -12, the rate is -0.06 and 50 units
  // move the level by -3.
  float rate = rule.attack_time > 0.0f ? target / (rule.attack_time * kSoundDuckTimeScale) : target;
  if ((target >= 0.0f && level > target) || (target < 0.0f && level < target)) rate = -rate;
  float next = gf::Fma(e, rate, level);
  const bool same_side = (next > 0.0f && target > 0.0f) || (next < 0.0f && target < 0.0f);
  // A step past the target stops on it: from -11, a step of -3 towards -12 gives -14, which
  // becomes -12.
  if (same_side && SoundLibAbs(next) >= SoundLibAbs(target)) next = target;
  return next;
}

float Release(const Rules& r, uint32_t k, float e) {
  SoundLibDuck& duck = r.state[k];
  const SoundLibDuckRule& rule = r.rules[k];
  for (uint32_t j = 0; j < r.count; ++j) {
    // A takeover cancels a running release, though a rule that was active in the last update still
    // makes one release step below.
    if (j != k && SameCategory(r, j, k) && r.state[j].active == 1) {
      duck.taken_over_by = static_cast<int32_t>(j);
      duck.releasing = 0;
      break;
    }
  }
  // Leaves written at 0, so the caller does not send this level to the category.
  if (duck.was_active != 1 && duck.releasing != 1) return duck.level;
  duck.written = 1;
  const float level = duck.level;
  if (!(rule.release_time > 0.0f)) {
    duck.releasing = 0;
    return 0.0f;
  }
  float rate = -(rule.amount / (rule.release_time * kSoundDuckTimeScale));
  // Turns the rate towards 0.0 whichever side the level is on. From -3 at 0.03 per unit, 50 units
  // give -1.5 and another 50 reach 0.0, where the release ends.
  if (rate * level > 0.0f) rate = -rate;
  const float next = level + e * rate;
  if (level * next > 0.0f) {
    duck.releasing = 1;
    return next;
  }
  duck.releasing = 0;
  return 0.0f;
}

}  // namespace

void SoundLibDuckClear(uint32_t state, uint32_t rules, uint32_t count) {
  SoundLibDuckReset(state);
  const Rules r = Bind(state, rules, count);
  for (uint32_t k = 0; k < r.count; ++k) {
    if (r.rules[k].amount != 0.0f) SoundLibCategorySetExtra(static_cast<int32_t>(r.rules[k].category), 0.0f);
  }
}

void SoundLibDuckUpdate(uint32_t state, int32_t elapsed, uint32_t levels, uint32_t rules, uint32_t count) {
  const Rules r = Bind(state, rules, count);
  const float e = static_cast<float>(elapsed);
  // All rules are decided before any level moves, because Release looks at the active flags of
  // later rules too.
  for (uint32_t k = 0; k < r.count; ++k) Activate(r, k, levels);
  for (uint32_t k = 0; k < r.count; ++k) {
    SoundLibDuck& duck = r.state[k];
    const float next = duck.active == 1 ? Attack(duck, r.rules[k], e) : Release(r, k, e);
    if (duck.written == 1) {
      duck.level = next;
      SoundLibCategorySetExtra(static_cast<int32_t>(r.rules[k].category), next);
    }
  }
  // Rules that wrote nothing copy the level written for their category, so that one activated
  // later ramps on from there. The last writer wins, as it did for the extra volume above.
  for (uint32_t k = 0; k < r.count; ++k) {
    if (r.state[k].written == 1) continue;
    for (uint32_t j = 0; j < r.count; ++j) {
      if (j != k && SameCategory(r, j, k) && r.state[j].written == 1) r.state[k].level = r.state[j].level;
    }
  }
}

uint32_t SoundLibDuckHasRule(uint32_t rules, uint32_t count, uint32_t group) {
  const SoundLibDuckRule* rule = rex::GuestPtr<SoundLibDuckRule>(rules);
  for (uint32_t k = 0; k < std::min(count, kSoundDuckRules); ++k) {
    // Compares the unmasked word, unlike TriggerLevel.
    if (rule[k].trigger_group == group && rule[k].amount != 0.0f) return 1;
  }
  return 0;
}

REX_FUNC(SoundLibDuckClear);
REX_FUNC(SoundLibDuckUpdate);
REX_FUNC(SoundLibDuckHasRule);
