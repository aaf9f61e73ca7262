#include "game/script/picture/picture_commands.h"

#include <bit>

#include "game/core/constants.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_stack.h"
#include "game/script/picture/picture_images.h"
#include "game/script/picture/picture_records.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr uint32_t kDrawFlag800 = 0x800;
constexpr uint32_t kDrawFlag1000 = 0x1000;
constexpr uint64_t kStateBPlain = 0x44;
constexpr uint64_t kStateBWide = 0x48;
constexpr uint64_t kStateCSet = 5;

// The command's stack words and the picture its deepest word names.
class PictureArguments {
 public:
  PictureArguments(uint32_t work, uint32_t thread, uint32_t picture_word)
      : thread_(ScriptThreadAt(thread)),
        slot_(rex::GuestPtr<ScriptContext>(ScriptWorkAt(work).context)->slot),
        picture_word_(picture_word) {}

  uint32_t Word(uint32_t k) const { return ScriptStackArgument(thread_, k); }
  int32_t Int(uint32_t k) const { return static_cast<int32_t>(Word(k)); }
  float Float(uint32_t k) const { return std::bit_cast<float>(Word(k)); }
  PictureRecord* Picture(const char* caller) const { return PictureRecordOf(slot_, Int(picture_word_), caller); }
  ScriptThread& thread() const { return thread_; }

 private:
  ScriptThread& thread_;
  int32_t slot_;
  uint32_t picture_word_;
};

float PictureFactor() { return rex::Load<float>(kPictureFactorAddress); }

}  // namespace

uint32_t EventCmdPictureSetImage(uint32_t work, uint32_t thread) {
  const PictureArguments args(work, thread, 2);
  PictureRecord* picture = args.Picture("EventCmdPictureSetImage");
  if (picture == nullptr) return kScriptContinue;
  const int32_t index = PictureImageCorrected(picture->image, args.Int(1));
  PictureImageSize size{};
  if (!PictureImageSizeOf(picture->image, index, "EventCmdPictureSetImage", size)) return kScriptContinue;
  picture->image_index = index;
  picture->data_param = args.Word(0);
  picture->width = size.width;
  picture->height = size.height;
  const float zero = qvr1::core::ImageZero();
  const float one = qvr1::core::ImageOne();
  picture->tex_corner0 = Vec4{zero, zero, one, one};
  picture->tex_corner1 = Vec4{size.width - PictureFactor(), size.height, one, one};
  PictureLayout(*picture);
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdPictureSetImage, 0x8214DF08);

uint32_t EventCmdPictureSetTexRect(uint32_t work, uint32_t thread) {
  const PictureArguments args(work, thread, 6);
  PictureRecord* picture = args.Picture("EventCmdPictureSetTexRect");
  if (picture == nullptr) return kScriptContinue;
  picture->image_index = args.Int(5);
  picture->data_param = args.Word(4);
  picture->tex_corner0.x = static_cast<float>(args.Int(3));
  picture->tex_corner0.y = static_cast<float>(args.Int(2));
  picture->tex_corner1.x = static_cast<float>(args.Int(1)) - PictureFactor();
  picture->tex_corner1.y = static_cast<float>(args.Int(0));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdPictureSetTexRect, 0x8214E060);

uint32_t EventCmdPictureSetColor(uint32_t work, uint32_t thread) {
  const PictureArguments args(work, thread, 4);
  PictureRecord* picture = args.Picture("EventCmdPictureSetColor");
  if (picture == nullptr) return kScriptContinue;
  picture->colour = Vec4{args.Float(3), args.Float(2), args.Float(1), args.Float(0)};
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdPictureSetColor, 0x8214E110);

uint32_t EventCmdPictureSetSize(uint32_t work, uint32_t thread) {
  const PictureArguments args(work, thread, 2);
  PictureRecord* picture = args.Picture("EventCmdPictureSetSize");
  if (picture == nullptr) return kScriptContinue;
  picture->width = args.Float(1);
  picture->height = args.Float(0);
  PictureLayout(*picture);
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdPictureSetSize, 0x8214E160);

uint32_t EventCmdPictureSetPosition(uint32_t work, uint32_t thread) {
  const PictureArguments args(work, thread, 3);
  PictureRecord* picture = args.Picture("EventCmdPictureSetPosition");
  if (picture == nullptr) return kScriptContinue;
  picture->anchor.x = args.Float(2);
  picture->anchor.y = args.Float(1);
  if ((picture->flags & kPictureCentreX) == 0) picture->corner0.x = picture->anchor.x;
  if ((picture->flags & kPictureCentreY) == 0) picture->corner0.y = picture->anchor.y;
  PictureLayout(*picture);
  picture->corner0.z = args.Float(0);
  picture->corner1.z = args.Float(0);
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdPictureSetPosition, 0x8214E210);

uint32_t EventCmdPictureSetFlags(uint32_t work, uint32_t thread) {
  const PictureArguments args(work, thread, 1);
  PictureRecord* picture = args.Picture("EventCmdPictureSetFlags");
  if (picture == nullptr) return kScriptContinue;
  const uint32_t flags = args.Word(0);
  picture->flags = flags;
  PictureLayout(*picture);
  uint32_t draw_flags = picture->draw_flags & ~(kDrawFlag800 | kDrawFlag1000);
  if ((flags & kPictureDrawFlag800) != 0) draw_flags |= kDrawFlag800;
  if ((flags & kPictureDrawFlag1000) != 0) draw_flags |= kDrawFlag1000;
  picture->draw_flags = draw_flags;
  picture->state_b = (flags & kPictureStateB48) != 0 ? kStateBWide : kStateBPlain;
  picture->state_c = (flags & kPictureStateC5) != 0 ? kStateCSet : 0;
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdPictureSetFlags, 0x8214E2E0);

uint32_t EventCmdPictureGetImageSize(uint32_t work, uint32_t thread) {
  const PictureArguments args(work, thread, 1);
  const PictureRecord* picture = args.Picture("EventCmdPictureGetImageSize");
  PictureImageSize size{};
  if (picture == nullptr || !PictureImageSizeOf(picture->image, picture->image_index, "EventCmdPictureGetImageSize", size)) {
    return kScriptContinue;
  }
  args.thread().f[0] = args.Word(0) == 0 ? size.width : size.height;
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdPictureGetImageSize, 0x8214E3F8);

uint32_t EventCmdPictureSetScale(uint32_t work, uint32_t thread) {
  const PictureArguments args(work, thread, 2);
  PictureRecord* picture = args.Picture("EventCmdPictureSetScale");
  PictureImageSize size{};
  if (picture == nullptr || !PictureImageSizeOf(picture->image, picture->image_index, "EventCmdPictureSetScale", size)) {
    return kScriptContinue;
  }
  picture->width = size.width * args.Float(1);
  picture->height = size.height * args.Float(0);
  PictureLayout(*picture);
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdPictureSetScale, 0x8214E5A8);
