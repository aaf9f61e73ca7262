// Where the fighter core finds the values the game image supplies: the
// constants are read at these addresses at every use, the names are strings
// of the image's read-only data.
#pragma once

#include <cstdint>

#include "rex/memory/guest_access.h"

namespace qvr1::fighter {

// Angle units to radians, and radians to angle units.
inline constexpr uint32_t kAngleToRadians = 0x82000A08;
inline constexpr uint32_t kRadiansToAngle = 0x82023F58;
// Root motion under flag 0x4: the offset added to the vertical motion and the root's height.
inline constexpr uint32_t kRootLiftOffset = 0x820007D0;
inline constexpr uint32_t kRootLiftHeight = 0x820009AC;
// The distance an airborne fighter keeps from its opponent, and the share it moves toward it each time.
inline constexpr uint32_t kAirKeepDistance = 0x82023F00;
inline constexpr uint32_t kAirBlendShare = 0x82000A04;
// The two bone adjustments of the reference points 12 and 13 (x raised, y lowered).
inline constexpr uint32_t kBoneAdjustX = 0x82000A04;
inline constexpr uint32_t kBoneAdjustY = 0x8201B774;
// The procedural mesh: the per-character scale table and the three sizes it scales.
inline constexpr uint32_t kMeshScaleTable = 0x8201E8B0;
inline constexpr uint32_t kMeshSizeA = 0x82000D70;
inline constexpr uint32_t kMeshSizeB = 0x8201C990;
inline constexpr uint32_t kMeshSizeC = 0x8201B19C;
// The start maxima of the meter and the energy.
inline constexpr uint32_t kStartMeterMax = 0x8201CDD4;
inline constexpr uint32_t kStartEnergyMax = 0x8201CAE0;
// The factor from the meter's share of its maximum to the meter as shown.
inline constexpr uint32_t kMeterDisplayScale = 0x8201CAA4;
// The names of the reference points' bones: 8-byte entries, entry j for point j (from 1).
inline constexpr uint32_t kRefPointNames = 0x82023CC8;
inline constexpr uint32_t kRefPointNameStride = 8;
// The names of the nodes some characters need: the pattern node, the held item and the option node.
inline constexpr uint32_t kPatternNodeName = 0x82023F64;
inline constexpr uint32_t kHeldItemNodeName = 0x82023F6C;
inline constexpr uint32_t kOptionNodeName = 0x82023F74;

// The fighters' drawing: the light query's radius and its second float, the
// height of the battle light over the eye, the up component of the view pass's
// direction and the two draw-state floats set around the view pass.
inline constexpr uint32_t kLightQueryRadius = 0x820007D0;
inline constexpr uint32_t kLightQuerySecond = 0x820009E0;
inline constexpr uint32_t kBattleLightLift = 0x820009F0;
inline constexpr uint32_t kViewDirectionUp = 0x820009E8;
inline constexpr uint32_t kViewPassParamA = 0x822F584C;
inline constexpr uint32_t kViewPassParamB = 0x822F5848;
// The fog of a fighter: the flash's share in the focus weight, the focus tint's
// first two colour bytes, and the factors of the focus and flash fog floors.
inline constexpr uint32_t kFocusFlashShare = 0x82023FAC;
inline constexpr uint32_t kFocusTintA = 0x8201CF98;
inline constexpr uint32_t kFocusTintB = 0x820009F0;
inline constexpr uint32_t kFocusFogFloor = 0x82023C4C;
inline constexpr uint32_t kFlashFogFloor = 0x82000990;

// The player's decision: the window widths of the side press, the facing answer
// and the button answer, and the squared distance from which the near pattern counts.
inline constexpr uint32_t kSideWindow = 0x8201E8AC;
inline constexpr uint32_t kFacingWindow = 0x8201E8A8;
inline constexpr uint32_t kButtonWindow = 0x8201B238;
inline constexpr uint32_t kNearPatternDistanceSq = 0x8201E8A4;

// The control state handlers: the facing window of the follow jump, the squared
// height difference it needs and its two slope limits; the blend rates of
// landing and take-off; the frames left from which early input is dropped; the
// cancel window and hold limit; the drift's decay and the frames left from which
// it may be cancelled; the after-timer's start and the neutral idle time.
inline constexpr uint32_t kFollowFacingWindow = 0x8201C9BC;
inline constexpr uint32_t kFollowHeightSq = 0x820009E0;
inline constexpr uint32_t kFollowSlopeHold = 0x82000D70;
inline constexpr uint32_t kFollowSlopeFree = 0x82000D74;
inline constexpr uint32_t kLandBlendRate = 0x82000A04;
inline constexpr uint32_t kTakeOffBlendRate = 0x8201C994;
inline constexpr uint32_t kFreeLandBlendRate = 0x8201C998;
inline constexpr uint32_t kChargeLandBlendRate = 0x82023FB0;
inline constexpr uint32_t kEarlyInputFrames = 0x8201B19C;
inline constexpr uint32_t kCancelWindowFrames = 0x8201B790;
inline constexpr uint32_t kDriftCancelFrames = 0x8201B6D4;
inline constexpr uint32_t kDriftDecay = 0x8201CB88;
inline constexpr uint32_t kAfterTimerStart = 0x8201B240;
inline constexpr uint32_t kNeutralIdleTime = 0x8201E74C;

inline float ImageFloat(uint32_t address) { return rex::Load<float>(address); }

}  // namespace qvr1::fighter

// The character parameter record's root height (f32).
inline constexpr uint32_t kCharParamsRootHeight = 32;
// The character parameter record's skill ids of forms 1 to 4 (s16 at +528 + 4k).
inline constexpr uint32_t kCharParamsFormSkills = 528;
inline constexpr uint32_t kCharParamsFormSkillStride = 4;

// The skill kind whose owners have no button rule in the player's decision.
inline constexpr int32_t kSkillKindButtonRuleOff = 14;

// The characters that need a node of their own, and the mesh's shape.
inline constexpr int16_t kFighterPatternCharacter = 16;
inline constexpr int16_t kFighterHeldItemCharacter = 21;
inline constexpr int16_t kFighterOptionCharacter = 4;
inline constexpr int16_t kFighterOptionVariant = 1;
inline constexpr int32_t kFighterMeshType = 3;
inline constexpr int32_t kFighterMeshSegments = 32;

namespace qvr1::fighter {

// The attach points: the size of one radius or offset unit, the radius of a key
// whose radius is 0, and where between the two touching points the contact lies.
inline constexpr uint32_t kAttachUnitScale = 0x82000A04;
inline constexpr uint32_t kAttachDefaultRadius = 0x820007D0;
inline constexpr uint32_t kAttachContactShare = 0x820007D4;
// The character parameters' radii of the 20 reference points (f32 each).
inline constexpr uint32_t kCharParamsRefRadii = 344;
// The size of one reaction block of a motion table (eight 16-byte reaction records).
inline constexpr uint32_t kReactionBlockSize = 128;

}  // namespace qvr1::fighter

namespace qvr1::fighter {

// The fixed-state entries: the blend of state 11, the forward length of a
// knock-back flight along the facing, and the after-timer of the second push-back.
inline constexpr uint32_t kState11BlendWeight = 0x82000A04;
inline constexpr uint32_t kState11BlendRate = 0x8201C998;
inline constexpr uint32_t kKnockFlightForward = 0x820007C8;
inline constexpr uint32_t kPushbackAfterTimer = 0x8201B214;

}  // namespace qvr1::fighter

namespace qvr1::fighter {

// The flight, jump and slide steps: the flight frame's speed offset and scale;
// the landing margin, which is also the turn window of a flight; the facing
// window and the two turn rates of a flight; the height above the floor from
// which a fighter is high; the smallest drift share; the share of a jump from
// which a landing is late and the drift kept then; the time left of a jump from
// which a high fighter goes to the air; the bounce's threshold and speed; the
// height from which a bounced fighter is in the air.
inline constexpr uint32_t kFlightFrameOffset = 0x8201B260;
inline constexpr uint32_t kFlightFrameScale = 0x8201CB88;
inline constexpr uint32_t kLandingMargin = 0x820007D0;
inline constexpr uint32_t kFlightFacingWindow = 0x8201C9BC;
inline constexpr uint32_t kFlightTurnInWindow = 0x82023F34;
inline constexpr uint32_t kFlightTurnOutside = 0x82000A00;
inline constexpr uint32_t kHighAboveFloor = 0x8201B6D4;
inline constexpr uint32_t kSmallestDrift = 0x820009D4;
inline constexpr uint32_t kLateLanding = 0x8201B1EC;
inline constexpr uint32_t kLandingSlowDown = 0x8200098C;
inline constexpr uint32_t kJumpAirTimeLeft = 0x820007D4;
inline constexpr uint32_t kBounceThreshold = 0x82023F80;
inline constexpr uint32_t kBounceSpeed = 0x820009F4;
inline constexpr uint32_t kBounceAirHeight = 0x8201CA24;

}  // namespace qvr1::fighter

namespace qvr1::fighter {

// The placement rules: the fighters' greatest distance and the share of the
// excess each moves when both move; the height above the floor from which an
// airborne fighter is pulled down in proportion and the pull's strength; the
// hover band's lower edge, hover height and upper edge, and its climb speed;
// the height difference allowed per unit of distance and at distance 0; the
// speed of following the opponent's height; the least height's factor.
inline constexpr uint32_t kMaxDistance = 0x8201B234;
inline constexpr uint32_t kDistanceShare = 0x820007D4;
inline constexpr uint32_t kPullHeight = 0x8201CCC8;
inline constexpr uint32_t kPullStrength = 0x82000A04;
inline constexpr uint32_t kHoverLow = 0x82024028;
inline constexpr uint32_t kHoverHeight = 0x82024020;
inline constexpr uint32_t kHoverHigh = 0x82024024;
inline constexpr uint32_t kHoverSpeed = 0x8201CBA4;
inline constexpr uint32_t kHeightAllowance = 0x8200098C;
inline constexpr uint32_t kHeightAllowanceAtZero = 0x820009F0;
inline constexpr uint32_t kHeightFollowSpeed = 0x8201CB88;
inline constexpr uint32_t kLeastHeightFactor = 0x8201B774;

// The collisions: the share of an overlap each push moves, the sub-step of the
// swept tests, the lowering of the lower body sphere, the growth of the mixed
// spheres, the distance kept between the points 3, the stage probe's radius
// and second size, and the extra distance at which the fighters touch.
inline constexpr uint32_t kOverlapShare = 0x820007D4;
inline constexpr uint32_t kSweepStep = 0x82000D88;
inline constexpr uint32_t kLowerSphereDrop = 0x820009F4;
inline constexpr uint32_t kSphereGrowth = 0x820007D0;
inline constexpr uint32_t kPoint3Distance = 0x82000D74;
inline constexpr uint32_t kStageProbeRadius = 0x82000D70;
inline constexpr uint32_t kStageProbeSecond = 0x8201D538;
inline constexpr uint32_t kTouchDistance = 0x820009E4;
// The word that holds the address of the stage query's contact list.
inline constexpr uint32_t kStageContactsWord = 0x822F31C8;
// The option bit of the effect work's flags word that asks the stage's next
// query for its one-shot contacts.
inline constexpr uint32_t kStageQueryOnceFlag = 0x2;

// The limbs: the smallest w of a solver step's turn (its largest rotation);
// the ground contact's weight ramp per unit of time and the heights above the
// surface at which the end of limb 1, limbs 2 and 3, and limbs 4 and 5 rest.
inline constexpr uint32_t kLimbStepThreshold = 0x8201B1EC;
inline constexpr uint32_t kContactWeightRamp = 0x820009D4;
inline constexpr uint32_t kContactLiftFirst = 0x820007D0;
inline constexpr uint32_t kContactLiftSecond = 0x8201CAE4;
inline constexpr uint32_t kContactLiftThird = 0x82000978;

}  // namespace qvr1::fighter

// The character parameters' upper and lower body radii (f32).
inline constexpr uint32_t kCharParamsUpperRadius = 36;
inline constexpr uint32_t kCharParamsLowerRadius = 40;

namespace qvr1::fighter {

// The fighters' points: their speed, the steering's base share (also the rate
// toward a fighter), the rate toward a point, the share's cap, the life of a
// straight point, the age and slope from which a point gives up steering, the
// radius of a point's slot, the turn and lift of a batted point; the variant
// answer's energy threshold of state 9 and its two level thresholds.
inline constexpr uint32_t kPointSpeed = 0x82024080;
inline constexpr uint32_t kPointSteerBase = 0x8201C994;
inline constexpr uint32_t kPointSteerToPoint = 0x8201E770;
inline constexpr uint32_t kPointSteerCap = 0x82000978;
inline constexpr uint32_t kPointStraightLife = 0x8201E8AC;
inline constexpr uint32_t kPointGiveUpAge = 0x8201CB40;
inline constexpr uint32_t kPointGiveUpSlope = 0x8202407C;
inline constexpr uint32_t kPointRadius = 0x820009E0;
inline constexpr uint32_t kPointBatTurn = 0x820007C4;
inline constexpr uint32_t kPointBatLift = 0x8202403C;
inline constexpr uint32_t kVariantEnergy = 0x8201CAA4;
inline constexpr uint32_t kVariantLevelSendBack = 0x82000D74;
inline constexpr uint32_t kVariantLevelBat = 0x8201CB40;
// The eleven floats of the matrix effect of a point below the floor (0 where 0.0 is meant).
inline constexpr uint32_t kPointFloorEffect[11] = {0x820009F8, 0x8201B1EC, 0x820009FC, 0x8201B1EC, 0, 0x82024040, 0,
                                                   0x8201D018, 0x82023F04, 0x8201D018, 0x8201CE18};

}  // namespace qvr1::fighter

namespace qvr1::fighter {

// The battle slots against the fighters: the reach added to a slot's radius,
// where between the fighter's point 1 and the slot the contact lies, the
// distance up to which a slot's launch flies and its launch speed, and the
// knock-back of a launch too far away (its horizontal and vertical speed).
inline constexpr uint32_t kSlotReach = 0x82000D70;
inline constexpr uint32_t kSlotContactShare = 0x820007D4;
inline constexpr uint32_t kSlotLaunchDistance = 0x8201E734;
inline constexpr uint32_t kSlotLaunchSpeed = 0x8201E74C;
inline constexpr uint32_t kSlotKnockHorizontal = 0x82000A00;
inline constexpr uint32_t kSlotKnockVertical = 0x82023F88;
// The slot hit reaction: the knock-back's horizontal speed, its rise after a
// knock-out, the facing window, and the durations of push-backs 22 and 23.
inline constexpr uint32_t kSlotReactKnockOutRise = 0x8201CA40;
inline constexpr uint32_t kSlotReactFacingWindow = 0x8201C9BC;
inline constexpr uint32_t kSlotReactPushDuration = 0x8201B244;
inline constexpr uint32_t kSlotReactWeakDuration = 0x8201B790;

}  // namespace qvr1::fighter

namespace qvr1::fighter {

// The clash: the screen effect's level and fade, where between the fighters the
// clash centre lies, the lift above the stage there, and the floats of the
// clash's matrix effect (0 where 0.0 is meant).
inline constexpr uint32_t kClashEffectLevel = 0x82000978;
inline constexpr uint32_t kClashEffectFade = 0x8201D394;
inline constexpr uint32_t kClashCentreShare = 0x820007D4;
inline constexpr uint32_t kClashLift = 0x8201CE18;
// The clash's sparks: lifetime, spin, scale (x, y, z), growth (x and z, y),
// the two colours' first two components, life and its rate.
inline constexpr uint32_t kClashSparkLifetime = 0x8201CF98;
inline constexpr uint32_t kClashSparkSpin = 0x82023F00;
inline constexpr uint32_t kClashSparkScale[3] = {0x8201B770, 0x82023C50, 0x8201CBA4};
inline constexpr uint32_t kClashSparkGrowth[2] = {0x8201CB90, 0x8201CBA4};
inline constexpr uint32_t kClashSparkColourA[2] = {0x820007D4, 0x8201B1EC};
inline constexpr uint32_t kClashSparkColourB[2] = {0x82000978, 0x8201B774};
inline constexpr uint32_t kClashSparkLife = 0x8201B774;
inline constexpr uint32_t kClashSparkLifeRate = 0x82023EFC;
inline constexpr uint32_t kClashDrawFloats[11] = {0x820009F8, 0x820009F8, 0x820009F8, 0x8201B774, 0,         0x820009E4,
                                                  0,          0x8201D018, 0x82023F04, 0x8201D018, 0x8201CE18};

}  // namespace qvr1::fighter

namespace qvr1::fighter {

// The look-at of two bones: the weight's rate, the lowest tilt ratio, the
// tilts' smoothing and their scales for the two bones, the largest turn
// difference followed, the sideways turn's limits and its smoothing.
inline constexpr uint32_t kLookWeightRate = 0x82023FB0;
inline constexpr uint32_t kLookLowestTilt = 0x82023F34;
inline constexpr uint32_t kLookTiltSmoothing = 0x82000A04;
inline constexpr uint32_t kLookTiltScaleA = 0x8202401C;
inline constexpr uint32_t kLookTiltScaleB = 0x8202400C;
inline constexpr uint32_t kLookLargestTurn = 0x82024018;
inline constexpr uint32_t kLookLowestYaw = 0x82024014;
inline constexpr uint32_t kLookHighestYaw = 0x82024010;
inline constexpr uint32_t kLookYawSmoothing = 0x8201CCE4;

}  // namespace qvr1::fighter

namespace qvr1::fighter {

// The command ring: the pose blend rate and the blend a queued action starts with.
inline constexpr uint32_t kQueueBlendRate = 0x82000A04;
inline constexpr uint32_t kQueueBlend = 0x8201C994;

}  // namespace qvr1::fighter

namespace qvr1::fighter {

// The repeating action sound's period.
inline constexpr uint32_t kActionSoundPeriod = 0x8201B240;

}  // namespace qvr1::fighter

namespace qvr1::fighter {

// The half frame the round-clock commands add to the clock.
inline constexpr uint32_t kRoundClockHalf = 0x820007D4;

}  // namespace qvr1::fighter
