// Addresses of the game image that the stage and effect system reads: its
// tables, strings and float constants. The values lie in the image; the code
// reads them where they are at every use and never writes them.
#pragma once

#include <cstdint>

#include "game/battle/script_commands/constants.h"
#include "rex/memory/guest_access.h"

namespace qvr1::stage {

// Tables.
inline constexpr uint32_t kStageSpawnHooks = 0x822F2F68;       // 19 function addresses, 0 = default spawn
inline constexpr uint32_t kStageReleaseHandlers = 0x822F2FB8;  // 19 function addresses, 0 = none
inline constexpr uint32_t kFogPresets = 0x822F1AA0;            // 20 presets of 20 bytes
inline constexpr uint32_t kFogPresetCount = 20;
inline constexpr uint32_t kStageAreaTriggers = 0x822F10E0;  // 13 entries of 12 bytes
inline constexpr uint32_t kStageAreaTriggerCount = 13;
inline constexpr uint32_t kStageVectorTable = 0x822F22F0;       // 19 entries of 16 bytes
inline constexpr uint32_t kStageLayerPositions = 0x822F1C70;    // 16-byte positions
inline constexpr uint32_t kStageParamSeven = 0x822F1C50;        // 32 bytes
inline constexpr uint32_t kStageParamEight = 0x822F1C30;        // 32 bytes
inline constexpr uint32_t kStagePrimParams = 0x822F3130;        // 19 pairs of floats
inline constexpr uint32_t kStageVectorPairBlock = 0x8201CC60;   // 32 bytes: the default stage colour factors
inline constexpr uint32_t kStageHitBufferPointer = 0x822F31C8;  // holds the hit buffer's address

// The three-character kind tags of the effect data files.
inline constexpr uint32_t kEffectDataTagKind1 = 0x82000C50;
inline constexpr uint32_t kEffectDataTagKind2 = 0x82000C4C;
inline constexpr uint32_t kEffectDataTagKind3 = 0x82000C48;

// Strings: task and record names, the pool's source name of the stage builders.
inline constexpr uint32_t kEffectFrameTaskName = 0x8201CEB4;
inline constexpr uint32_t kEffectDrawMainTaskName = 0x8201CEAC;
inline constexpr uint32_t kEffectDrawPass1TaskName = 0x8201CEA0;
inline constexpr uint32_t kEffectDrawPass2TaskName = 0x8201CE94;
inline constexpr uint32_t kEffectDrawPass4TaskName = 0x8201CE88;
inline constexpr uint32_t kEffectDrawPass8TaskName = 0x8201CE7C;
inline constexpr uint32_t kEffectUpdateTaskName = 0x8201CE74;
inline constexpr uint32_t kStageLoadPollTaskName = 0x8201CEE4;
inline constexpr uint32_t kStagePoolSourceName = 0x8201CEC0;
inline constexpr uint32_t kStageBaseRecordName = 0x8201CCC0;
inline constexpr uint32_t kStageListARecordName = 0x8201CD00;
inline constexpr uint32_t kStageListBRecordName = 0x8201CD08;
inline constexpr uint32_t kStageListCRecordName = 0x8201CD10;
inline constexpr uint32_t kStageAnimatedRecordName = 0x8201CD14;
inline constexpr uint32_t kStageLayerRecordName = 0x8201CD1C;

// Float constants, by role.
inline constexpr uint32_t kOne = 0x820007A4;
inline constexpr uint32_t kMinusOne = 0x820007C8;  // also the paused effect time step and "no hit kept yet"
inline constexpr uint32_t kZero = 0x820007CC;
inline constexpr uint32_t kHalf = 0x820007D4;  // screen centre and midpoint factor
inline constexpr uint32_t kRandomAngleScale = 0x820007B8;
inline constexpr uint32_t kPrimKind2ParamB = 0x82000D78;
inline constexpr uint32_t kPrimKind2ParamC = 0x8201B260;
inline constexpr uint32_t kVectorFarDistance = 0x8201CE70;
inline constexpr uint32_t kGroundSentinel = 0x8201CDD0;
inline constexpr uint32_t kAreaOffsetFactor = 0x82000D8C;
inline constexpr uint32_t kHitTolerance = 0x8201C994;  // also the upper bound of the parallel band
inline constexpr uint32_t kParallelLow = 0x8201CC54;
inline constexpr uint32_t kRootLinearFactor = 0x820007D0;
inline constexpr uint32_t kRootDiscFactor = 0x820009E0;
inline constexpr uint32_t kRootFactor = 0x820009E8;
inline constexpr uint32_t kConeMarkerLength = 0x8201B20C;

// Float constants of the stage layer (the light's glow and its four flare elements).
inline constexpr uint32_t kLayerForwardDistance = 0x8201B208;  // of the forward reference point from the camera
inline constexpr uint32_t kLayerIntensityStep = 0x8201CCE4;    // per drawn frame
inline constexpr uint32_t kLayerFlareSpacing = 0x82000D88;
inline constexpr uint32_t kLayerGlowLow = 0x8201CCD4;
inline constexpr uint32_t kLayerGlowHigh = 0x8201B234;
inline constexpr uint32_t kLayerGlowTurn = 0x8201CCCC;  // per unit of view alignment
inline constexpr uint32_t kLayerGlowAlpha = 0x8201CCD8;
inline constexpr uint32_t kLayerVerticalScale = 0x8201CCD0;
inline constexpr uint32_t kLayerElementSize = 0x8201CCC8;
inline constexpr uint32_t kLayerElementTurn = 0x82000998;
inline constexpr uint32_t kLayerElementAlpha = 0x820009F8;  // also element 3's factor and a colour component
inline constexpr uint32_t kLayerElementFactor1 = 0x82000978;
inline constexpr uint32_t kLayerElementFactor2 = 0x8201B1EC;
inline constexpr uint32_t kLayerElementFactor4 = 0x8201CB88;  // also the weak colour component
inline constexpr uint32_t kLayerColourStrong = 0x8201B774;

// Strings and constants of the effect-id spawn groups.
inline constexpr uint32_t kEffectIdGroupAName = 0x8201CD28;
inline constexpr uint32_t kEffectIdGroupBName = 0x8201CD30;
inline constexpr uint32_t kEffectIdSpread = 0x8201B20C;    // the particles' bound of random angles
inline constexpr uint32_t kEffectIdGrey = 0x82000978;      // particle grey, start alpha, warm green
inline constexpr uint32_t kEffectIdDarkGrey = 0x82000A00;  // particle grey and speed
inline constexpr uint32_t kEffectIdWarmRed = 0x820009F8;
inline constexpr uint32_t kEffectIdWarmBlue = 0x8201B1EC;
inline constexpr uint32_t kEffectIdCurveD1 = 0x8201CC98;  // a double
inline constexpr uint32_t kEffectIdCurveD2 = 0x8201CC90;  // a double
inline constexpr uint32_t kEffectIdCurveStep = 0x8201B774;
inline constexpr uint32_t kEffectIdCurveStartA = 0x8201CCA0;
inline constexpr uint32_t kEffectIdCurveStartB = 0x8201CCA8;
inline constexpr uint32_t kEffectIdGrowSlow = 0x8201CB90;    // scale rate
inline constexpr uint32_t kEffectIdGrowFast = 0x82000A04;    // scale rate and particle speed
inline constexpr uint32_t kEffectIdGrowLinear = 0x8201CCA4;  // scale rate
inline constexpr uint32_t kEffectIdFadeCurve = 0x8201CBA4;   // also the particles' fade
inline constexpr uint32_t kEffectIdFadeLinearA = 0x8201CCAC;
inline constexpr uint32_t kEffectIdFadeLinearB = 0x8201B770;
inline constexpr uint32_t kEffectIdRise = 0x8201CB88;     // the linear kind's vertical factor
inline constexpr uint32_t kEffectIdDrift = 0x8201CCE8;    // drift per unit of age, also a particle speed
inline constexpr uint32_t kEffectIdOffsetB = 0x820009AC;  // copies' x offsets beside kRootLinearFactor
inline constexpr uint32_t kEffectIdOffsetC1 = 0x8201CA40;
inline constexpr uint32_t kEffectIdOffsetC2 = 0x8201CCF0;
inline constexpr uint32_t kEffectIdParticleSize = 0x8201CCEC;
inline constexpr uint32_t kEffectIdParticleSizeC = 0x8201CCF4;
inline constexpr uint32_t kEffectIdParticleSizeE = 0x82000D74;

// Strings and constants of the effect-id spawn group C.
inline constexpr uint32_t kEffectIdGroupCName = 0x8201CD3C;
inline constexpr uint32_t kEffectIdGrowSpread = 0x8201C998;   // grow rate of C1, the drift particles' fade
inline constexpr uint32_t kEffectIdDriftSpread = 0x8201B240;  // the drift particles' bound of random angles
inline constexpr uint32_t kEffectIdDriftRise = 0x8201CD4C;    // the drift particles' upward speed
inline constexpr uint32_t kEffectIdDriftSize = 0x8201CD48;    // their middle width and height
inline constexpr uint32_t kEffectIdDriftH = 0x8201CCF8;       // camera drift per unit of age
inline constexpr uint32_t kEffectIdDriftJK = 0x8201CCFC;
inline constexpr uint32_t kFrameFlagWord = 0x82320614;  // the main loop's flag word, rewritten every frame

// Strings and constants of the parameter-block effects.
inline constexpr uint32_t kEffectParamTemplateA = 0x822F1170;  // 64 bytes of an A block (writable image data)
inline constexpr uint32_t kEffectParamNameA = 0x8201CD54;
inline constexpr uint32_t kEffectParamNameB = 0x8201CD6C;
inline constexpr uint32_t kEffectParamNameC = 0x8201CD74;
inline constexpr uint32_t kEffectParamNameD = 0x8201CD80;
inline constexpr uint32_t kEffectParamPhaseScale = 0x8201CD50;  // spin phase per rand() unit
inline constexpr uint32_t kEffectParamFloor = 0x820009E4;       // the bounce plane's y
inline constexpr uint32_t kEffectParamPointRed = 0x8201CD68;
inline constexpr uint32_t kEffectParamPointGreen = 0x8201CD64;
inline constexpr uint32_t kEffectParamPointBlue = 0x8201CD60;

// Strings and constants of the two-part burst.
inline constexpr uint32_t kBurstName = 0x8201CCB4;
inline constexpr uint32_t kBurstMinimumSpeed = 0x820009FC;  // also the disc rim's alpha factor
inline constexpr uint32_t kBurstStreakLife = 0x8201B240;    // also the drift particles' bound of angles
inline constexpr uint32_t kBurstTailFactor = 0x8201B788;
inline constexpr uint32_t kBurstDiscLife = 0x8201B790;
inline constexpr uint32_t kBurstDiscRadius = 0x8201B19C;
inline constexpr uint32_t kBurstDiscGrowth = 0x8201CC88;
inline constexpr uint32_t kBurstLiftAge = 0x820009F0;
inline constexpr uint32_t kBurstRimAngle = 0x8201CC84;
inline constexpr uint32_t kBurstSpinRate = 0x8201CC80;

// Strings and constants of the rotator and the variant item.
inline constexpr uint32_t kRotatorName = 0x8201CC48;
inline constexpr uint32_t kVariantItemName = 0x8201CC2C;  // also the name of the node the item shows
inline constexpr uint32_t kRotatorWrapFactor = 0x8201CC24;
inline constexpr uint32_t kRotatorWrapLimit = 0x8200099C;
inline constexpr uint32_t kRotatorX = 0x8201CC3C;
inline constexpr uint32_t kRotatorY = 0x8201CC40;
inline constexpr uint32_t kRotatorZ = 0x8201CC44;
inline constexpr uint32_t kRotatorTurn = 0x8201CC38;
inline constexpr uint32_t kRotatorTilt = 0x8201CC34;
inline constexpr uint32_t kVariantItemSpread = 0x82000AE0;
inline constexpr uint32_t kVariantItemFrames = 0x8201CC28;

// Tables and constants of the script commands.
inline constexpr uint32_t kStageNextTable = 0x822F13B0;  // 19 rows of two int32: the stage after a stage and variant
inline constexpr uint32_t kCmdRandomFloatScale = 0x8201CA48;
inline constexpr uint32_t kCmdUnitDrawScale = 0x8201D014;  // rand() x this - 1: the signed unit draw
inline constexpr uint32_t kCmdScatterScale = 0x8201B19C;   // scatter of A and D, spin of B, spin base of C
inline constexpr uint32_t kCmdFallB = 0x8201D018;          // B's vertical acceleration
inline constexpr uint32_t kCmdSprayBound = 0x8201B214;     // the spray's bound of random angles
inline constexpr uint32_t kCmdSprayLife = 0x8201B224;
inline constexpr uint32_t kCmdSpraySpinSpread = 0x8201B240;
inline constexpr uint32_t kCmdSprayColourBase = 0x8201B1EC;
inline constexpr uint32_t kCmdSprayColourSpread = 0x82000A00;
inline constexpr uint32_t kCmdSprayFall = 0x8201D01C;
inline constexpr uint32_t kCmdSprayAlpha = 0x820009FC;
inline constexpr uint32_t kCmdSpraySpeed = 0x820009E4;  // also the size factor
inline constexpr uint32_t kCmdSprayFade = 0x8201CBA4;
inline constexpr uint32_t kCmdSprayAlphaFade = 0x8201C994;

// Strings, blocks and constants of the flash, ambient, tint and cycle hooks.
inline constexpr uint32_t kTintedPairBlock = 0x8201CD90;     // 32 bytes: the tinted spawn's stage vector pair
inline constexpr uint32_t kFlashPairBlock = 0x8201CDB0;      // 32 bytes
inline constexpr uint32_t kTintPairBlockFirst = 0x8201CE30;  // 32 bytes: variant 0
inline constexpr uint32_t kTintPairBlockOther = 0x8201CE50;  // 32 bytes: the other variants
inline constexpr uint32_t kCyclePairBlock = 0x8201CDF0;      // 32 bytes
inline constexpr uint32_t kFlashName = 0x8201CDDC;
inline constexpr uint32_t kAmbientModelName = 0x8201CDE4;
inline constexpr uint32_t kCycleName = 0x8201CD00;  // also the billboard cycle's
inline constexpr uint32_t kFlashFirstRandom = 0x8201CDD8;
inline constexpr uint32_t kFlashFirstFixed = 0x8201B20C;
inline constexpr uint32_t kFlashAfter = 0x8201B208;
inline constexpr uint32_t kFlashFade = 0x8201C994;
inline constexpr uint32_t kFlashStart = 0x82000978;  // also the flash colour's red, green and blue
inline constexpr uint32_t kViewAxisDistance = 0x8201B19C;
inline constexpr uint32_t kFlashCornerA = 0x8201B244;
inline constexpr uint32_t kFlashCornerB = 0x8201CDD0;
inline constexpr uint32_t kAmbientWaitBase = 0x8201CDD4;
inline constexpr uint32_t kCycleRateU = 0x8201CBE4;
inline constexpr uint32_t kCycleRateV = 0x8201CE20;
inline constexpr uint32_t kCycleFloor = 0x82000A00;
inline constexpr uint32_t kCycleRate = 0x8201CE1C;  // of the intensity, also the billboard's
inline constexpr uint32_t kCycleSoundFraction = 0x8201CA48;
inline constexpr uint32_t kCycleSoundScale = 0x8201B224;
inline constexpr uint32_t kCycleSoundOffset = 0x8201CE18;
inline constexpr uint32_t kCycleSoundStep1 = 0x8201CB88;  // also the billboard's floor
inline constexpr uint32_t kCycleSoundStep2 = 0x8201CE14;
inline constexpr uint32_t kCycleSoundStep3 = 0x8201CE10;
inline constexpr uint32_t kBillboardRateU = 0x8201CF9C;
inline constexpr uint32_t kBillboardRateV = 0x820009EC;

// Strings and constants of the overlay pass families: each family's batch
// names, the pass's three override constants (system work +1072, +1076 and
// +1080), the kind-0 effect's layer factor, the noise texture's gain and scale,
// and the ambient sound's name and random wait (spread x rand() + base).
inline constexpr uint32_t kOverlayNamesA[4] = {0x8201CEF0, 0x8201CEFC, 0x8201CF08, 0x8201CF14};
inline constexpr uint32_t kOverlayNamesB[7] = {0x8201CF24, 0x8201CF38, 0x8201CF48, 0x8201CF58,
                                               0x8201CF68, 0x8201CF78, 0x8201CF88};
inline constexpr uint32_t kOverlayNamesC[7] = {0x8201CFA0, 0x8201CFB4, 0x8201CFC4, 0x8201CFD4,
                                               0x8201CFE4, 0x8201CFF4, 0x8201D004};
inline constexpr uint32_t kOverlayColour3 = 0x8201B19C;  // every family
inline constexpr uint32_t kOverlayColourA = 0x820009E0;  // family A's +1076 and +1080
inline constexpr uint32_t kOverlayColour1 = 0x8201CF98;  // families B and C
inline constexpr uint32_t kOverlayColour2 = 0x82000984;  // families B and C
inline constexpr uint32_t kOverlayLayerA = 0x8201B770;   // family A
inline constexpr uint32_t kOverlayLayer = 0x8201CB88;    // families B and C
inline constexpr uint32_t kOverlayNoiseGain = 0x82000D8C;
inline constexpr uint32_t kOverlayNoiseScale = 0x820007D0;
inline constexpr uint32_t kAmbientSoundName = 0x8201CD00;
inline constexpr uint32_t kAmbientSoundSpread = 0x8201CF20;
inline constexpr uint32_t kAmbientSoundBase = 0x8201CE18;

// Strings, tables and constants of the near-fade and vector-pair hooks.
inline constexpr uint32_t kNearFadePositions = 0x8201D080;  // 16-byte reference positions, one per near-fade object
inline constexpr uint32_t kNearFadeAlpha = 0x8201CCE4;
inline constexpr uint32_t kVectorsPairBlock = 0x8201D0C0;  // 32 bytes

// Strings and constants of the focus stage kind.
inline constexpr uint32_t kFocusPointName = 0x8201D078;
inline constexpr uint32_t kFocusScrollName = 0x8201D06C;
inline constexpr uint32_t kFocusAnimName = 0x8201D060;
inline constexpr uint32_t kFocusPairBlock = 0x8201D020;  // 32 bytes
inline constexpr uint32_t kFocusFollow = 0x8201C994;     // of the focus point per update
inline constexpr uint32_t kFocusGridInverseStep = 0x8201D040;
inline constexpr uint32_t kFocusGridStep = 0x8201D048;
inline constexpr uint32_t kFocusGrid[9] = {0x8201D05C, 0x8201D044, 0x8201CA0C, 0x8201D048, 0x820007CC,
                                           0x8201D04C, 0x8201D050, 0x8201D054, 0x8201D058};

inline float ImageFloat(uint32_t address) { return rex::Load<float>(address); }

// The numbers of the stage's script commands in extension set 1 (group
// number << 4 | entry): three groups after the battle's own. The scripts'
// data must agree with them.
inline constexpr uint32_t kStageScriptCommandGroupFirst = 0x3C;
inline constexpr uint32_t kStageScriptCommandGroups = 3;
inline constexpr uint32_t kStageCmdSeedRandom = 0x3C0;
inline constexpr uint32_t kStageCmdRandomInt = 0x3C1;
inline constexpr uint32_t kStageCmdRandomFloat = 0x3C2;
inline constexpr uint32_t kStageCmdDistance = 0x3C3;
inline constexpr uint32_t kStageCmdToggleVariant = 0x3C4;
inline constexpr uint32_t kStageCmdFillNodeSlots = 0x3C5;
inline constexpr uint32_t kStageCmdSetNodeSlot = 0x3C6;
inline constexpr uint32_t kStageCmdGetNodeSlot = 0x3C7;
inline constexpr uint32_t kStageCmdLoadNextStage = 0x3C8;
inline constexpr uint32_t kStageCmdNextStageLoaded = 0x3C9;
inline constexpr uint32_t kStageCmdSwitchToNextStage = 0x3CA;
inline constexpr uint32_t kStageCmdShowEffects = 0x3CB;
inline constexpr uint32_t kStageCmdHideEffects = 0x3CC;
inline constexpr uint32_t kStageCmdPlaySound = 0x3CD;
inline constexpr uint32_t kStageCmdHitPointX = 0x3CE;
inline constexpr uint32_t kStageCmdHitPointY = 0x3CF;
inline constexpr uint32_t kStageCmdHitPointZ = 0x3D0;
inline constexpr uint32_t kStageCmdDamageFighter = 0x3D1;
inline constexpr uint32_t kStageCmdSetFog = 0x3D2;
inline constexpr uint32_t kStageCmdRestoreStageFog = 0x3D3;
inline constexpr uint32_t kStageCmdSpawnTwoPartAtHit = 0x3D4;
inline constexpr uint32_t kStageCmdKillTwoPart = 0x3D5;
inline constexpr uint32_t kStageCmdBurstTemplatesA = 0x3D6;
inline constexpr uint32_t kStageCmdBurstTemplatesB = 0x3D7;
inline constexpr uint32_t kStageCmdSpawnA = 0x3D8;
inline constexpr uint32_t kStageCmdSpawnAAltMesh = 0x3D9;
inline constexpr uint32_t kStageCmdSpawnAFromPoint = 0x3DA;
inline constexpr uint32_t kStageCmdKillA = 0x3DB;
inline constexpr uint32_t kStageCmdSpawnB = 0x3DC;
inline constexpr uint32_t kStageCmdSpawnBSpread = 0x3DD;
inline constexpr uint32_t kStageCmdKillB = 0x3DE;
inline constexpr uint32_t kStageCmdSprayCAtHit = 0x3DF;
inline constexpr uint32_t kStageCmdKillC = 0x3E0;
inline constexpr uint32_t kStageCmdSpawnD = 0x3E1;
inline constexpr uint32_t kStageCmdKillD = 0x3E2;
inline constexpr uint32_t kStageCmdSpawnLayer = 0x3E3;
inline constexpr uint32_t kStageCmdKillLayer = 0x3E4;
inline constexpr uint32_t kStageCmdScreenOverlayStart = 0x3E5;
inline constexpr uint32_t kStageCmdScreenOverlayStop = 0x3E6;
inline constexpr uint32_t kStageCmdKillBattleKinds = 0x3E7;
inline constexpr uint32_t kStageCmdSpawnVariantItem = 0x3E8;
inline constexpr uint32_t kStageCmdKillVariantItem = 0x3E9;
inline constexpr uint32_t kStageCmdSqrt = 0x3EA;
inline constexpr uint32_t kStageScriptCommandCount = 43;
static_assert(kStageScriptCommandGroupFirst > ::kBattleScriptCommandGroup ||
                  kStageScriptCommandGroupFirst + kStageScriptCommandGroups <= ::kBattleScriptCommandGroup,
              "the stage's groups of extension set 1 must not take the battle's");
static_assert((kStageCmdSqrt >> 4) < kStageScriptCommandGroupFirst + kStageScriptCommandGroups);

}  // namespace qvr1::stage
