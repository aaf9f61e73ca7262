// The tournament's values that the game's data would supply: the bracket's
// layout, the views that centre on its nodes and the character pool of the
// entrant draw.
#pragma once

#include <cstdint>

namespace tournament {

// Bracket geometry: a node built around its entry point (x, y) with
// half-width d has its bar ends at (x -+ d, y) and its legs' feet LEG below.
inline constexpr float kLeg = 40.0f;
inline constexpr float kHalf = 0.5f;  // a child's half-width is its parent's times this
inline constexpr float kRootY = 40.0f;
inline constexpr float kSpread8 = 400.0f;
inline constexpr float kSpread16 = 560.0f;
inline constexpr float kSpreadSmall = 160.0f;
// The 20-entrant final joins a 16-entrant side (A) and a 4-entrant side (B).
inline constexpr float kFinalXa = -160.0f;
inline constexpr float kFinalYa = 80.0f;
inline constexpr float kFinalXb = 240.0f;
inline constexpr float kFinalYb = 160.0f;

struct NodeView {
  float x, y, scale;
};
// The view of each node: records 0 to 15 for 16 entrants, 16 to 35 for 20.
inline constexpr int32_t kNodeViews16 = 0;
inline constexpr int32_t kNodeViews20 = 16;
inline constexpr NodeView kBracketNodeLayout[36] = {
    // 16 entrants
    {0.0f, 0.0f, 1.0f},
    {0.0f, 0.0f, 1.0f},
    {-140.0f, -40.0f, 1.2f},
    {140.0f, -40.0f, 1.2f},
    {-210.0f, -80.0f, 1.4f},
    {-70.0f, -80.0f, 1.4f},
    {70.0f, -80.0f, 1.4f},
    {210.0f, -80.0f, 1.4f},
    {-245.0f, -120.0f, 1.6f},
    {-175.0f, -120.0f, 1.6f},
    {-105.0f, -120.0f, 1.6f},
    {-35.0f, -120.0f, 1.6f},
    {35.0f, -120.0f, 1.6f},
    {105.0f, -120.0f, 1.6f},
    {175.0f, -120.0f, 1.6f},
    {245.0f, -120.0f, 1.6f},
    // 20 entrants
    {0.0f, 0.0f, 0.9f},
    {0.0f, 0.0f, 0.9f},
    {-160.0f, -40.0f, 1.1f},
    {240.0f, -60.0f, 1.3f},
    {-300.0f, -80.0f, 1.3f},
    {-20.0f, -80.0f, 1.3f},
    {200.0f, -120.0f, 1.6f},
    {280.0f, -120.0f, 1.6f},
    {-370.0f, -120.0f, 1.5f},
    {-230.0f, -120.0f, 1.5f},
    {-90.0f, -120.0f, 1.5f},
    {50.0f, -120.0f, 1.5f},
    {-405.0f, -160.0f, 1.7f},
    {-335.0f, -160.0f, 1.7f},
    {-265.0f, -160.0f, 1.7f},
    {-195.0f, -160.0f, 1.7f},
    {-125.0f, -160.0f, 1.7f},
    {-55.0f, -160.0f, 1.7f},
    {15.0f, -160.0f, 1.7f},
    {85.0f, -160.0f, 1.7f},
};

// The entrant draw's pool: one character per pool slot. Slot 3 stands for
// characters 1, 2 and 24 (which of them is drawn when the slot is picked);
// slots 1, 10 and 11 are always in the pool.
inline constexpr int32_t kPoolSlots = 21;
inline constexpr int32_t kPoolSlotOfThree = 3;
inline constexpr int8_t kBracketCharacterPool[kPoolSlots] = {0,  3,  4,  1,  5,  6,  7,  8,  9,  10, 11,
                                                             12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
inline constexpr int32_t kPoolAlwaysIn[] = {1, 10, 11};
// The pool slot of each character id; -1 for a character the pool lacks.
inline constexpr int32_t kPoolCharacters = 25;
inline constexpr int8_t kBracketPoolIndex[kPoolCharacters] = {0,  3,  3,  1,  2,  4,  5,  6,  7,  8,  9,  10, 11,
                                                              12, 13, 14, 15, 16, 17, 18, 19, 20, -1, -1, 3};
inline constexpr int32_t kSecondOfThree = 2;  // characters 2 and 24 stand in pool slot 3 when their flag is set
inline constexpr int32_t kThirdOfThree = 24;

}  // namespace tournament

namespace tournament {

// The bracket screen's files: the bracket's images and sheet (handed over by
// the front-end menu before the first round, loaded again after every match)
// and the screen's own images and sheet, the last one requested.
inline constexpr int32_t kBracketDataFile = 899;
inline constexpr int32_t kBracketSheetFile = 898;
inline constexpr int32_t kScreenDataFile = 927;
inline constexpr int32_t kScreenSheetFile = 926;
// The points pop-up's images and sheet, loaded for the results after a match.
inline constexpr int32_t kPopupDataFile = 1104;
inline constexpr int32_t kPopupSheetFile = 1103;

// Tasks: group 8, class 2 for the states and the queue, class 4 for the drawing.
inline constexpr uint32_t kGroupBits = 8;
inline constexpr uint32_t kStateClass = 2;
inline constexpr uint32_t kDrawClass = 4;
inline constexpr uint32_t kStatePriority = 0x6200;
inline constexpr uint32_t kScreenDrawPriority = 0x6100;
inline constexpr uint32_t kVoiceQueuePriority = 0x6800;
inline constexpr int32_t kVoiceChannel = 1;

// Sprite groups: A, one portrait per entrant, and B, the screen's 56 elements.
inline constexpr uint32_t kGroupBasePriority = 0x6F00;
inline constexpr uint32_t kEntrantGroupParam = 0x7800;
inline constexpr uint32_t kEntrantGroupSlots = 20;
inline constexpr uint32_t kScreenGroupParam = 0x7000;
inline constexpr uint32_t kScreenGroupSlots = 56;

inline constexpr int32_t kSoundOpen = 23;  // the load step's sound
inline constexpr int32_t kLaterRoundCounter = 20;

// The view a visit starts from.
inline constexpr float kViewHomeX = 480.0f;
inline constexpr float kViewHomeY = 80.0f;

}  // namespace tournament

namespace tournament {

inline constexpr int32_t kEntrantCounts[3] = {8, 16, 20};

// The view: the centre its x is taken from, the margins of the lower
// bounds, the step of a view move per frame (a move lasts 1 / step frames).
inline constexpr float kViewCentreX = 480.0f;
inline constexpr float kViewMarginX = 960.0f;
inline constexpr float kViewMarginY = 400.0f;
inline constexpr float kViewMoveStep = 1.0f / 30.0f;
// x low, x high, y low, y high of the bracket per size.
inline constexpr float kBracketViewLimits[3][4] = {
    {-160.0f, 1120.0f, -400.0f, 400.0f}, {-320.0f, 1280.0f, -420.0f, 420.0f}, {-400.0f, 1360.0f, -440.0f, 440.0f}};

// Elements of the screen's group: the backdrop quad, the frame's headers and
// layers 1 to 9, then one portrait per entrant slot from 10.
inline constexpr int32_t kBackdropElement = 0;
inline constexpr int32_t kLastFrameElement = 9;
inline constexpr int32_t kNodePortraitElement = 10;
inline constexpr float kBackdropAlpha = 0.6f;
inline constexpr float kBackdropDepth = 900.0f;
inline constexpr uint32_t kBackdropWord = 0x10000;
inline constexpr uint32_t kFrameFlags = 0x30000;

// The bracket lines: half their width, the depths of black and coloured
// segments (coloured ones and the portraits lie over black ones), and the
// period of the pulse's triangle wave.
inline constexpr float kLineHalfWidth = 1.5f;
inline constexpr float kBlackLineDepth = 500.0f;
inline constexpr float kColourLineDepth = 400.0f;
inline constexpr float kLinePhasePeriod = 2.0f;

// Seven (x, y) pairs per size: the two headers of the frame, the three
// headers of the opening, the backdrop's corners. The opening's headers rest
// on the foot of the home view, below the entrants' row: the viewport's
// height follows them down as they fall and reaches the layout's whole height
// as they come to rest, so that no view the bracket later moves to is cut
// off above the screen's lower edge. The middle one, a band
// sized to the frame's headers' distance less a margin that stands on its
// left edge, starts half the margin inside the left header.
struct LayoutPoint {
  float x, y;
};
inline constexpr float kHeaderRestY = 368.0f;
inline constexpr float kHeaderBandInset = 20.0f;  // half of kHeaderSizeMargin
inline constexpr LayoutPoint kBracketFrameLayout[3][7] = {
    {{-300.0f, -200.0f},
     {300.0f, -200.0f},
     {-200.0f, kHeaderRestY},
     {-300.0f + kHeaderBandInset, kHeaderRestY},
     {200.0f, kHeaderRestY},
     {-320.0f, -220.0f},
     {320.0f, 240.0f}},
    {{-380.0f, -220.0f},
     {380.0f, -220.0f},
     {-240.0f, kHeaderRestY},
     {-380.0f + kHeaderBandInset, kHeaderRestY},
     {240.0f, kHeaderRestY},
     {-400.0f, -240.0f},
     {400.0f, 280.0f}},
    {{-420.0f, -240.0f},
     {420.0f, -240.0f},
     {-260.0f, kHeaderRestY},
     {-420.0f + kHeaderBandInset, kHeaderRestY},
     {260.0f, kHeaderRestY},
     {-440.0f, -260.0f},
     {440.0f, 320.0f}},
};
// The headers' vertical scale per size.
inline constexpr float kHeaderScale[3] = {1.0f, 1.2f, 1.4f};

}  // namespace tournament

namespace tournament {

// Entrant portraits: their depth (the coloured lines' depth), the approach's
// step per frame, the reveal's flip (step and lower turning bound: the back,
// which shows black, turns a quarter of the width at most and for one frame,
// so that a portrait turns over rather than standing as a black box) and the
// player's pop (from kPopStart times the size down to 1 by kPopStep, fading
// in by kPopFade per unit).
inline constexpr float kPortraitDepth = kColourLineDepth;
inline constexpr float kApproachStep = 1.0f / 30.0f;
inline constexpr float kFlipStep = 0.25f;
inline constexpr float kFlipLow = -0.25f;
inline constexpr int32_t kFlipTurns = 3;
inline constexpr float kPopStart = 3.0f;
inline constexpr float kPopFade = 0.5f;
inline constexpr float kPopStep = 0.1f;

// A decided match: the pulse's phase step per call (a turn every 40 calls),
// the loser's drop speeds with its face and its back shown, the lowest place
// it drops to, its fade per call and depth, and the winner's slide per call.
inline constexpr int32_t kPulsePeriod = 40;
inline constexpr float kPulseStep = 6.2831853f / 40.0f;
inline constexpr float kDropFront = 1.0f;
inline constexpr float kDropBack = 2.0f;
inline constexpr float kDropLimit = 520.0f;
inline constexpr float kLoserFade = 1.0f / 60.0f;
inline constexpr float kLoserDepth = 450.0f;
inline constexpr float kWinnerSlide = 2.0f;
// The scale of the close-up on the player's match.
inline constexpr float kCloseUpScale = 1.5f;

}  // namespace tournament

namespace tournament {

// The bracket's layout: the depth at which its lines are posted and drawn,
// the depths of the player's portrait after the final and of a settled
// match's loser, the opening headers' vertical scale, and the lines' phase
// step per frame.
inline constexpr float kLineDepth = 600.0f;
inline constexpr float kPlayerDepth = 350.0f;
inline constexpr float kNodeDepth = 420.0f;
inline constexpr float kOpeningHeaderScale = 1.0f;
inline constexpr float kLinePhaseStep = 1.0f / 30.0f;
inline constexpr uint32_t kLineBatchFlags = 0xC02;
inline constexpr uint64_t kLineBatchState = 68;

}  // namespace tournament

namespace tournament {

// The first-round opening: the viewport's width, first and largest heights,
// the falling header's resting vertical scale, the divisor of its stretch,
// its bounce, its depths, element 4's size (the width between the frame's
// headers less a margin, and a height), the title's place, the round
// banner's depth, the home view and the views of sizes 1 and 2.
inline constexpr float kViewportWidth = 960.0f;
inline constexpr float kViewportStart = 120.0f;
inline constexpr float kViewportFull = 448.0f;
static_assert(kViewHomeY + kHeaderRestY == kViewportFull, "the opening's headers rest on the home view's foot");
inline constexpr float kHeaderRestScale = 1.0f;
inline constexpr float kStretchDivisor = 4.0f;
inline constexpr float kBounce = 0.5f;
inline constexpr float kGravity = 1.0f;
inline constexpr int32_t kDropFrames = 120;
inline constexpr float kHeaderDepth = 300.0f;
inline constexpr float kBannerHeaderDepth = 310.0f;
inline constexpr float kHeaderSizeMargin = 40.0f;
static_assert(2.0f * kHeaderBandInset == kHeaderSizeMargin, "the band between the headers is centred on them");
inline constexpr float kHeaderHeight = 24.0f;
inline constexpr float kTitleX = 480.0f;
inline constexpr float kTitleY = 40.0f;
inline constexpr float kRoundBannerDepth = 290.0f;
inline constexpr float kHomeViewX = kViewHomeX;
inline constexpr float kHomeViewY = kViewHomeY;
inline constexpr NodeView kSizeViews[3] = {
    {kViewHomeX, kViewHomeY, 1.0f}, {kViewHomeX, 100.0f, 0.8f}, {460.0f, 110.0f, 0.7f}};
inline constexpr int32_t kSoundDrop = 9;
inline constexpr uint32_t kOpeningLines[2] = {1378, 1379};
inline constexpr uint32_t kDrawListPriority = 0x6F00;
inline constexpr uint32_t kBracketDrawPriority = 0x6300;

}  // namespace tournament

namespace tournament {

// The presentation: each character's portrait image in the entrant sheet
// (the front-end menu's sheet, whose images 0 to 179 are the character grid's,
// so the portraits follow them), the reveal's beat and the player's pause, the pause before the browse, the
// browse's scroll (a step per frame within the viewport's width and height,
// the fixed y of sizes 1 and 2), the arrows and the zoom-in's step.
inline constexpr int32_t kPortraitImages[25] = {180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192,
                                                193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204};
inline constexpr int32_t kRevealBeat = 8;
inline constexpr int32_t kPlayerRevealWait = 20;
inline constexpr uint32_t kFlipTaskPriority = 0x6300;
inline constexpr uint32_t kPopTaskPriority = 0x6400;
inline constexpr int32_t kPauseSoundFrame = 20;
inline constexpr int32_t kPauseFrames = 30;
inline constexpr int32_t kSoundReveal = 10;
inline constexpr int32_t kSoundPause = 11;
inline constexpr int32_t kSoundConfirm = 12;
inline constexpr float kViewportHeight = kViewportFull;
inline constexpr float kScrollStep = 4.0f;
inline constexpr float kBrowseY[3] = {kViewHomeY, 100.0f, 110.0f};
inline constexpr float kZoomStep = 0.1f;
inline constexpr int32_t kZoomFrames = 10;
inline constexpr int32_t kZoomWaitFrames = 180;
inline constexpr int32_t kCoverType = 3;
inline constexpr uint16_t kButtonA = 0x4000;
inline constexpr uint16_t kSkipButtons = 0x5000;  // A or Y
inline constexpr uint16_t kButtonRight = 0x0020;
inline constexpr uint16_t kButtonLeft = 0x0080;
inline constexpr uint16_t kButtonDown = 0x0040;
inline constexpr uint16_t kButtonUp = 0x0010;

// The browse's arrows: elements 50 and 51 (shown once), then 52 to 55 for
// the scroll flags 1, 2, 4, 8, each with its showing image, the image shown
// and its hiding image.
inline constexpr uint8_t kArrowsCreated = 0x10;
struct ArrowImages {
  int32_t show, shown, hide;
};
inline constexpr ArrowImages kBrowseArrows[2] = {{62, 63, 64}, {65, 66, 67}};
inline constexpr int32_t kFirstBrowseArrow = 50;
inline constexpr int32_t kFirstScrollArrow = 52;
inline constexpr ArrowImages kScrollArrows[4] = {{68, 69, 70}, {71, 72, 73}, {74, 75, 76}, {77, 78, 79}};
inline constexpr int32_t kArrowMode = 3;

}  // namespace tournament

namespace tournament {

// The exits: the scenes the flow goes on to, the covers' types, the frames
// before the award's leaving releases the pop-up, and the models' fade step.
inline constexpr int32_t kFlowScene = 5;
inline constexpr int32_t kAwardScene = 18;
inline constexpr int32_t kAwardArgument16 = 0x100;
inline constexpr int32_t kAwardArgument20 = 0x101;
inline constexpr int32_t kAwardCoverType = 10;
inline constexpr int32_t kLeavingFrames = 95;
inline constexpr int32_t kQueueFinished = 5;
inline constexpr float kModelFadeStep = 1.0f / 30.0f;

}  // namespace tournament

namespace tournament {

// The closing sequence's marker row: its start for 8 entrants and for more
// (the latter also the depth of its end element), the distance between
// markers and the markers' depths.
inline constexpr float kMarkerStart8 = 360.0f;
inline constexpr float kMarkerStart = 400.0f;
inline constexpr float kMarkerStep = 48.0f;
inline constexpr float kMarkerDepths[4] = {200.0f, 201.0f, 202.0f, 203.0f};

}  // namespace tournament

namespace tournament {

// Node 0 is the root, node 1 the final.
inline constexpr int32_t kRootNode = 0;
inline constexpr int32_t kFinalNode = 1;
// The frame's elements: headers 1 and 2 (the opening's 3 to 5 follow),
// background layers 6 to 8 on images 4 to 6, the backdrop's corners at
// pairs 5 and 6 of the layout.
inline constexpr int32_t kFirstHeaderElement = 1;
inline constexpr int32_t kFrameHeaders = 2;
inline constexpr int32_t kAllHeaders = 5;
inline constexpr int32_t kFirstLayerElement = 6;
inline constexpr int32_t kLayerCount = 3;
inline constexpr int32_t kFirstLayerImage = 4;
inline constexpr int32_t kLayerMode = 1;
inline constexpr int32_t kBackdropCorner = 5;

}  // namespace tournament

namespace tournament {

// The later-round opening: the raised view the bracket slides in from
// (kSlideRate x n - kSlideOffset over the first kSlideFrames frames, the
// home view on frame kSlideEnd), the pans' per-frame fractions, their
// lengths and the frame a skip jumps the second pan to, the screen music.
inline constexpr float kRaisedViewY = -400.0f;
inline constexpr float kSlideRate = 16.0f;
inline constexpr float kSlideOffset = 400.0f;
inline constexpr int32_t kSlideFrames = 30;
inline constexpr int32_t kSlideEnd = 50;
inline constexpr float kFraction50 = 1.0f / 50.0f;
inline constexpr float kFraction100 = 1.0f / 100.0f;
inline constexpr int32_t kPanMoveFrames = 50;
inline constexpr int32_t kPanEdgeEnd = 70;
inline constexpr int32_t kPanAcrossFrames = 100;
inline constexpr int32_t kPanAcrossEnd = 120;
inline constexpr int32_t kFinalBannerImage = 59;
inline constexpr uint32_t kScreenMusic = 1259;
inline constexpr uint32_t kEntrantFlags = 0x30000;
inline constexpr int32_t kNodePortraitImage = 16;

// The announcer's lines on the last result: a win, a loss (one of two
// openings by a random bit), both out; the sounds of a win and of the
// others; the frames the lines are given before the screen goes on.
inline constexpr uint32_t kWinLine = 1370;
inline constexpr uint32_t kLossLines[2] = {1450, 1375};
inline constexpr uint32_t kLossSecondLine = 1451;
inline constexpr uint32_t kBothOutLine = 1374;
inline constexpr uint32_t kBothOutSecondLine = 1452;
inline constexpr uint32_t kOutLastLine = 1376;
inline constexpr int32_t kSoundWin = 12;
inline constexpr int32_t kSoundOut = 13;
inline constexpr int32_t kResultFrames = 150;
inline constexpr int32_t kCeremonyStage = 8;

// The announcer's names: per character id the voice that names it as side A
// of a match and the one as side B.
struct NameVoices {
  uint16_t side_a, side_b;
};
inline constexpr NameVoices kNameVoices[25] = {{1395, 1396}, {1397, 1398}, {1399, 1400}, {1401, 1402}, {1403, 1404},
                                               {1405, 1406}, {1407, 1408}, {1409, 1410}, {1411, 1412}, {1413, 1414},
                                               {1415, 1416}, {1417, 1418}, {1419, 1420}, {1421, 1422}, {1423, 1424},
                                               {1425, 1426}, {1427, 1428}, {1429, 1430}, {1431, 1432}, {1433, 1434},
                                               {1435, 1436}, {1437, 1438}, {1439, 1440}, {1441, 1442}, {1443, 1444}};

}  // namespace tournament

namespace tournament {

// The match announcement: its files, tasks, group, the frames of its
// opening and of the hold before the models slide in, the slide's start
// level and its steps (A with the round announcement, B without), the
// round voices (first: the first round, the final, any other; second by
// round), the closing line and the sounds of the slide's end and a spark.
inline constexpr int32_t kAnnounceDataFile = 931;
inline constexpr int32_t kAnnounceSheetFile = 930;
inline constexpr uint32_t kAnnouncePriority = 0x6300;
inline constexpr uint32_t kAnnounceQueuePriority = 0x6400;
inline constexpr uint32_t kAnnounceGroupParam = 0x4000;
inline constexpr uint32_t kAnnounceGroupSlots = 1;
inline constexpr int32_t kAnnounceOpenFrames = 30;
inline constexpr int32_t kAnnounceHoldFrames = 59;
inline constexpr float kAnnounceSlideStart = 1.0f;
inline constexpr float kAnnounceStepA = 1.0f / 64.0f;
inline constexpr float kAnnounceStepB = 1.0f / 32.0f;
inline constexpr uint32_t kRoundFirstVoices[3] = {1383, 1385, 1384};
inline constexpr uint32_t kRoundVoices[5] = {1386, 1387, 1388, 1389, 1392};
inline constexpr uint32_t kAnnounceClosingLine = 1394;
inline constexpr int32_t kMatchScene = 17;
inline constexpr int32_t kSoundModelsIn = 25;
inline constexpr int32_t kSoundSpark = 24;

// The sparks: at most kSparkCap alive, emitted at priority 0x6100, flying at
// 0x6200; their size (r & 0x7F + S1) x S2, start height, opacity step,
// speeds ((r & 0x3F) - S5) x S2 or S6 and ((r & 0x1F) + S7) x S8, the
// trail's step (also the base opacity), size and opacity factors.
inline constexpr int32_t kSparkCap = 64;
inline constexpr uint32_t kSparkEmitterPriority = 0x6100;
inline constexpr uint32_t kSparkPriority = 0x6200;
inline constexpr float kSparkS1 = 16.0f;
inline constexpr float kSparkS2 = 0.125f;
inline constexpr float kSparkS3 = 100.0f;
inline constexpr float kSparkS4 = 0.03125f;
inline constexpr float kSparkS5 = 32.0f;
inline constexpr float kSparkS6 = 0.125f;
inline constexpr float kSparkS7 = 8.0f;
inline constexpr float kSparkS8 = -0.125f;
inline constexpr float kSparkS9 = 0.5f;
inline constexpr float kSparkS10 = 0.9f;
inline constexpr float kSparkS11 = 0.8f;

}  // namespace tournament

namespace tournament {

// The closing sequence: the curtain quad's far corner and depth, the
// header's depths under it, the closing music, the dialog files, the
// no-award ending's fade step and full opacity, its banner elements
// (element, image, mode; the frame after the image for mode 3) and its line.
inline constexpr int32_t kCurtainElement = 31;
inline constexpr float kCurtainX = 960.0f;
inline constexpr float kCurtainY = 720.0f;
inline constexpr float kCurtainDepth = 50.0f;
inline constexpr float kCurtainHeaderDepth = 60.0f;
inline constexpr float kCurtainBannerHeaderDepth = 61.0f;
inline constexpr uint32_t kClosingMusic = 1191;
inline constexpr int32_t kDialogFile = 1328;
inline constexpr int32_t kDialogTextFile = 2572;
inline constexpr float kOutFadeStep = 1.0f / 32.0f;
inline constexpr float kOutFadeFull = 0.75f;
struct BannerElement {
  int32_t element, image, mode;
};
inline constexpr BannerElement kOutBanner[8] = {{32, 17, 3},  {33, 19, 3},  {34, 21, 3},  {39, 23, 3},
                                                {40, 25, -1}, {41, 26, -1}, {42, 27, -1}, {43, 28, -1}};
inline constexpr uint32_t kOutLine = 1455;

}  // namespace tournament

namespace tournament {

// The awards: points added by size on the ceremony's way (A) and after a
// lost final (B), the unlock each size's ceremony checks (-1 none), the cap
// of the point total, the count's skip and tick sounds (a tick every tenth
// frame of B's count), the pop-up's group argument and priority, the save
// dialog's kind and question, and the music's fade while it is up.
inline constexpr int32_t kAwardPointsA[3] = {10000, 30000, 50000};
inline constexpr int32_t kAwardPointsB[3] = {5000, 15000, 25000};
inline constexpr int32_t kAwardUnlock[3] = {-1, 21, 24};
inline constexpr uint32_t kPointsCap = 999999;
inline constexpr int32_t kSoundCountSkip = 15;
inline constexpr int32_t kSoundCountTick = 14;
inline constexpr int32_t kCountTickFrames = 10;
inline constexpr uint32_t kPopupGroupArgument = 0xA000;
inline constexpr uint32_t kPopupPriority = 0x7000;
inline constexpr int32_t kSaveDialogKind = 4;
inline constexpr int32_t kSaveDialogQuestion = 34;
inline constexpr float kDialogMusicFadeStep = 1.0f / 64.0f;

}  // namespace tournament

namespace tournament {

// The closing after a lost final: the panel (element, image, frame), one
// marker per round (layer 1 on image 46, layer 2 on image 44 + kind) at its
// place in the row of its size, their depths, the random size of a layer-1
// marker ((bits & 0xFF) x step + base), the countdown with its two cues.
inline constexpr int32_t kClosingPanel = 32;
inline constexpr int32_t kClosingPanelImage = 29;
inline constexpr int32_t kMarkerRowEnd = 39;
inline constexpr int32_t kMarkerLayer1 = 45;
inline constexpr int32_t kMarkerLayer2 = 40;
inline constexpr int32_t kMarkerLayer1Image = 46;
inline constexpr int32_t kMarkerLayer2Image = 44;
inline constexpr float kMarkerLayer1Depth = 210.0f;
inline constexpr float kMarkerLayer2Depth = 220.0f;
inline constexpr float kRandomSizeStep = 1.0f / 512.0f;
inline constexpr float kRandomSizeBase = 0.75f;
inline constexpr int32_t kMarkerFrames = 60;
struct CueFrame {
  int32_t countdown, sound;
};
inline constexpr CueFrame kMarkerCues[2] = {{38, 23}, {13, 1}};
struct PlacedMark {
  float x, y;
  int32_t kind;
};
inline constexpr PlacedMark kMarkerLayout[3][5] = {
    {{400.0f, 300.0f, 0}, {480.0f, 300.0f, 0}, {560.0f, 300.0f, 1}, {0.0f, 0.0f, 0}, {0.0f, 0.0f, 0}},
    {{360.0f, 300.0f, 0}, {440.0f, 300.0f, 0}, {520.0f, 300.0f, 0}, {600.0f, 300.0f, 1}, {0.0f, 0.0f, 0}},
    {{320.0f, 300.0f, 0}, {400.0f, 300.0f, 0}, {480.0f, 300.0f, 0}, {560.0f, 300.0f, 0}, {640.0f, 300.0f, 1}}};

}  // namespace tournament

namespace tournament {

// The stage ceremony: the stage's files, the music, the pass task's
// priority, the first camera's z, the dolly's y and start z (one unit a
// frame), the overlay's fade over 50 frames, the dolly's length; the
// ceremony group's texture argument, slots and priority.
inline constexpr int32_t kStageDataFile = 929;
inline constexpr int32_t kStageSheetFile = 928;
inline constexpr uint32_t kCeremonyMusic = 1270;
inline constexpr uint32_t kStagePassPriority = 0x6000;
inline constexpr uint32_t kStagePassClass = 4;
inline constexpr float kCeremonyFirstZ = -300.0f;
inline constexpr float kDollyY = -40.0f;
inline constexpr float kDollyStartZ = -200.0f;
inline constexpr float kDollyFraction = 1.0f / 50.0f;
inline constexpr int32_t kDollyFadeFrames = 50;
inline constexpr int32_t kDollyFrames = 100;
inline constexpr uint32_t kStageGroupParam = 0x8000;
inline constexpr uint32_t kStageGroupSlots = 28;
inline constexpr uint32_t kStageGroupPriority = 0x6f00;

// The ceremony's reveal: the lines, the tiles (backs on image 2 at element
// t + 1, faces on image 16 + kind at t + 18) at their places by size, their
// depths, the panel (elements 11 to 16; element 16 wears image 7, 9 or 11 by
// size) with its x offsets and depths, the frames from the reveal's start
// to the faces, the countdown's sound.
inline constexpr uint32_t kCeremonyLine = 1447;
inline constexpr uint32_t kCeremonyLastLine = 1449;
inline constexpr int32_t kMaxTiles = 10;
inline constexpr float kTileDepth = 300.0f;
inline constexpr float kFaceDepth = 320.0f;
inline constexpr float kPanelX = 0.0f;
inline constexpr float kPanelPartX[4] = {-96.0f, 0.0f, 96.0f, 192.0f};
inline constexpr float kPanelPartDepth[4] = {340.0f, 341.0f, 342.0f, 343.0f};
inline constexpr int32_t kPanelLastImages[3] = {7, 9, 11};
inline constexpr int32_t kRevealFrames = 100;
inline constexpr int32_t kRevealSoundAt = 16;
inline constexpr int32_t kRevealSound = 1;
inline constexpr PlacedMark kTileLayout[3][kMaxTiles] = {{{320.0f, 200.0f, 0},
                                                          {400.0f, 200.0f, 1},
                                                          {480.0f, 200.0f, 0},
                                                          {560.0f, 200.0f, 1},
                                                          {640.0f, 200.0f, 0},
                                                          {480.0f, 280.0f, 1},
                                                          {0.0f, 0.0f, 0},
                                                          {0.0f, 0.0f, 0},
                                                          {0.0f, 0.0f, 0},
                                                          {0.0f, 0.0f, 0}},
                                                         {{320.0f, 200.0f, 0},
                                                          {400.0f, 200.0f, 1},
                                                          {480.0f, 200.0f, 0},
                                                          {560.0f, 200.0f, 1},
                                                          {640.0f, 200.0f, 0},
                                                          {360.0f, 280.0f, 1},
                                                          {480.0f, 280.0f, 0},
                                                          {600.0f, 280.0f, 1},
                                                          {0.0f, 0.0f, 0},
                                                          {0.0f, 0.0f, 0}},
                                                         {{320.0f, 200.0f, 0},
                                                          {400.0f, 200.0f, 1},
                                                          {480.0f, 200.0f, 0},
                                                          {560.0f, 200.0f, 1},
                                                          {640.0f, 200.0f, 0},
                                                          {320.0f, 280.0f, 1},
                                                          {400.0f, 280.0f, 0},
                                                          {480.0f, 280.0f, 1},
                                                          {560.0f, 280.0f, 0},
                                                          {640.0f, 280.0f, 1}}};

}  // namespace tournament
