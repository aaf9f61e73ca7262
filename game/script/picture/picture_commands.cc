/*
 * Applies a script's picture commands to the picture records of the calling context. Every command
 * goes through OnPicture, which finds the record from the stack words and runs the command's
 * lambda on it; OnPictureImage adds the current image's size for the commands that need it.
 * Commands that change the size, position or flags also lay the corners out again, because the
 * corners are stored values and do not follow the other fields by themselves. Nothing is drawn
 * here: the record is the shared state that the draw method reads.
 */
#include "game/script/picture/picture_commands.h"

#include <bit>

#include "game/core/constants.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_stack.h"
#include "game/script/picture/picture_images.h"
#include "game/script/picture/picture_records.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// Bits of the record's draw_flags. The picture flags that ask for them are different bits, 0x04
// and 0x08, so they are translated one by one and not masked across.
constexpr uint32_t kDrawFlag800 = 0x800;
constexpr uint32_t kDrawFlag1000 = 0x1000;
constexpr uint64_t kStateBPlain = 0x44;
constexpr uint64_t kStateBWide = 0x48;
constexpr uint64_t kStateCSet = 5;

// The command's stack words.
class PictureArguments {
 public:
  explicit PictureArguments(uint32_t thread) : thread_(ScriptThreadAt(thread)) {}

  uint32_t Word(uint32_t k) const { return ScriptStackArgument(thread_, k); }
  int32_t Int(uint32_t k) const { return static_cast<int32_t>(Word(k)); }
  // Reinterprets the word's bits as a float, with no numeric conversion. Commands whose words hold
  // whole numbers must use Int and cast, or 64 would come out as a tiny fraction.
  float Float(uint32_t k) const { return std::bit_cast<float>(Word(k)); }
  ScriptThread& thread() const { return thread_; }

 private:
  ScriptThread& thread_;
};

// Runs `change(picture, args)` on the calling context's picture that word
// `picture_word` names; a number outside the table changes nothing (logged).
template <typename Change>
uint32_t OnPicture(uint32_t work, uint32_t thread, uint32_t picture_word, const char* caller, Change&& change) {
  const PictureArguments args(thread);
  const int32_t slot = CommandContextSlot(work);
  PictureRecord* picture = PictureRecordOf(slot, args.Int(picture_word), caller);
  // A refused number was logged by the lookup, and the command still returns the continue result,
  // so a bad number does not hold the script.
  if (picture != nullptr) change(*picture, args);
  return kScriptContinue;
}

// The same with the size of the picture's current image, when its set holds it.
template <typename Change>
uint32_t OnPictureImage(uint32_t work, uint32_t thread, uint32_t picture_word, const char* caller, Change&& change) {
  return OnPicture(work, thread, picture_word, caller, [&](PictureRecord& picture, const PictureArguments& args) {
    PictureImageSize size{};
    // Two refusals apply here: the picture number, then its image. The change runs only after both
    // pass, so it may use the size without a check.
    if (PictureImageSizeOf(picture.image, picture.image_index, caller, size)) change(picture, args, size);
  });
}

// The constant the layout multiplies a size by to get its half. The texture rectangles also use it
// as the inset of their right edge.
float PictureFactor() { return rex::Load<float>(kPictureFactorAddress); }

}  // namespace

uint32_t EventCmdPictureSetImage(uint32_t work, uint32_t thread) {
  constexpr const char* kName = "EventCmdPictureSetImage";
  return OnPicture(work, thread, 2, kName, [](PictureRecord& picture, const PictureArguments& args) {
    // The correction comes before the size lookup and the store, so the index that is checked is
    // also the one the record keeps.
    const int32_t index = PictureImageCorrected(picture.image, args.Int(1));
    PictureImageSize size{};
    // Leaving before the first write keeps the old image, size and texture rectangle together when
    // the image is refused.
    if (!PictureImageSizeOf(picture.image, index, kName, size)) return;
    picture.image_index = index;
    picture.data_param = args.Word(0);
    picture.width = size.width;
    picture.height = size.height;
    const float zero = qvr1::core::ImageZero();
    const float one = qvr1::core::ImageOne();
    picture.tex_corner0 = Vec4{zero, zero, one, one};
    // The u edge is inset but the v edge is not: a 64 by 32 image gives corner 1 at (63.5, 32).
    picture.tex_corner1 = Vec4{size.width - PictureFactor(), size.height, one, one};
    PictureLayout(picture);
  });
}
REX_FUNC_AT(EventCmdPictureSetImage, 0x8214DF08);

uint32_t EventCmdPictureSetTexRect(uint32_t work, uint32_t thread) {
  return OnPicture(work, thread, 6, "EventCmdPictureSetTexRect",
                   [](PictureRecord& picture, const PictureArguments& args) {
                     // Stored as given, without the correction or the lookup that
                     // EventCmdPictureSetImage makes; the draw checks the index before it textures
                     // with it. An index of -1 makes the draw use the plain colour.
                     picture.image_index = args.Int(5);
                     picture.data_param = args.Word(4);
                     // The texel words are integers and are converted by value. Only x and y
                     // change, so the z and w of both texture corners stay as they were.
                     picture.tex_corner0.x = static_cast<float>(args.Int(3));
                     picture.tex_corner0.y = static_cast<float>(args.Int(2));
                     picture.tex_corner1.x = static_cast<float>(args.Int(1)) - PictureFactor();
                     picture.tex_corner1.y = static_cast<float>(args.Int(0));
                   });
}
REX_FUNC_AT(EventCmdPictureSetTexRect, 0x8214E060);

uint32_t EventCmdPictureSetColor(uint32_t work, uint32_t thread) {
  return OnPicture(work, thread, 4, "EventCmdPictureSetColor",
                   [](PictureRecord& picture, const PictureArguments& args) {
                     picture.colour = Vec4{args.Float(3), args.Float(2), args.Float(1), args.Float(0)};
                   });
}
REX_FUNC_AT(EventCmdPictureSetColor, 0x8214E110);

uint32_t EventCmdPictureSetSize(uint32_t work, uint32_t thread) {
  return OnPicture(work, thread, 2, "EventCmdPictureSetSize", [](PictureRecord& picture, const PictureArguments& args) {
    picture.width = args.Float(1);
    picture.height = args.Float(0);
    // The new size reaches the corners only through this call. With the x axis not centred, corner
    // 0 at 100 and a width of 50, corner 1 moves to 150.
    PictureLayout(picture);
  });
}
REX_FUNC_AT(EventCmdPictureSetSize, 0x8214E160);

uint32_t EventCmdPictureSetPosition(uint32_t work, uint32_t thread) {
  return OnPicture(work, thread, 3, "EventCmdPictureSetPosition",
                   [](PictureRecord& picture, const PictureArguments& args) {
                     picture.anchor.x = args.Float(2);
                     picture.anchor.y = args.Float(1);
                     // Placement is needed here and not just the layout, since the layout leaves
                     // corner 0 of an uncentred axis where it is and the picture would not move.
                     PicturePlaceAtAnchor(picture);
                     // Placement writes x and y only, so the depth is put into both corners
                     // directly.
                     picture.corner0.z = args.Float(0);
                     picture.corner1.z = args.Float(0);
                   });
}
REX_FUNC_AT(EventCmdPictureSetPosition, 0x8214E210);

uint32_t EventCmdPictureSetFlags(uint32_t work, uint32_t thread) {
  return OnPicture(work, thread, 1, "EventCmdPictureSetFlags",
                   [](PictureRecord& picture, const PictureArguments& args) {
                     const uint32_t flags = args.Word(0);
                     picture.flags = flags;
                     // Must follow the store of the flags, because the layout reads the centre
                     // bits from the record. An axis that stops being centred keeps its present
                     // corner 0 and does not return to the anchor.
                     PictureLayout(picture);
                     // Clears just the two bits this command controls, so they can be turned off
                     // again while the record's other draw flags survive. Flags of 0x14, for
                     // example, set 0x800, clear 0x1000, and give state_b 0x48 and state_c 0.
                     uint32_t draw_flags = picture.draw_flags & ~(kDrawFlag800 | kDrawFlag1000);
                     if ((flags & kPictureDrawFlag800) != 0) draw_flags |= kDrawFlag800;
                     if ((flags & kPictureDrawFlag1000) != 0) draw_flags |= kDrawFlag1000;
                     picture.draw_flags = draw_flags;
                     picture.state_b = (flags & kPictureStateB48) != 0 ? kStateBWide : kStateBPlain;
                     picture.state_c = (flags & kPictureStateC5) != 0 ? kStateCSet : 0;
                   });
}
REX_FUNC_AT(EventCmdPictureSetFlags, 0x8214E2E0);

uint32_t EventCmdPictureGetImageSize(uint32_t work, uint32_t thread) {
  return OnPictureImage(work, thread, 1, "EventCmdPictureGetImageSize",
                        [](PictureRecord&, const PictureArguments& args, PictureImageSize size) {
                          // This is the one write to f0, so after a refused picture or image the
                          // script still finds the earlier value there.
                          args.thread().f[0] = args.Word(0) == 0 ? size.width : size.height;
                        });
}
REX_FUNC_AT(EventCmdPictureGetImageSize, 0x8214E3F8);

uint32_t EventCmdPictureSetScale(uint32_t work, uint32_t thread) {
  return OnPictureImage(work, thread, 2, "EventCmdPictureSetScale",
                        [](PictureRecord& picture, const PictureArguments& args, PictureImageSize size) {
                          // Scales the image's own size and not the picture's current one, so
                          // repeating the command does not accumulate: a 64 wide image at 1.5 is
                          // 96 each time.
                          picture.width = size.width * args.Float(1);
                          picture.height = size.height * args.Float(0);
                          PictureLayout(picture);
                        });
}
REX_FUNC_AT(EventCmdPictureSetScale, 0x8214E5A8);
