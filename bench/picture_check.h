// The check a GL bench makes of its work before it times it: the picture its
// work left, read back, compared with the bench's reference picture (a PNG
// file of bench/reference_pictures, the folder the bench's build names in
// QVR1_BENCH_PICTURES_DIR) as the whole-program tests compare theirs
// (tests/app/picture_compare.h: cells of a few pixels, each channel averaged,
// within a tolerance that the rasteriser's rounding stays inside). A picture
// that does not match fails the bench, and what it saw is written into the
// bench's build folder (QVR1_BENCH_OUTPUT_DIR). With QVR1_REFRESH_BENCH_PICTURES=1 the picture is written as the
// new reference instead, for the one who checked it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "rex/ui/frame_image.h"
#include "tests/app/picture_compare.h"

namespace qvr1::bench {

// Whether `seen` matches the reference picture `pictures`/<name>.png, said on the standard output or error; a
// picture that differs is written as `output`/<name>.seen.png. For a bench that cannot end where it checks.
inline bool PictureMatches(const char* bench, const std::string& pictures, const std::string& output,
                           const std::string& name, const rex::ui::FrameImage& seen) {
  const std::string reference = pictures + "/" + name + ".png";
  const std::string seen_path = output + "/" + name + ".seen.png";
  const char* refresh = std::getenv("QVR1_REFRESH_BENCH_PICTURES");
  if (refresh != nullptr && std::string(refresh) == "1") {
    if (!rex::ui::WritePng(seen, reference)) {
      std::fprintf(stderr, "%s: cannot write the reference picture %s\n", bench, reference.c_str());
      return false;
    }
    std::printf("%s: wrote the reference picture %s\n", bench, reference.c_str());
    return true;
  }
  std::string error;
  const rex::ui::FrameImage expected = qvr1::testing::ReadPng(reference, &error);
  if (expected.rgba.empty()) {
    std::fprintf(stderr, "%s: cannot read the reference picture %s: %s\n", bench, reference.c_str(), error.c_str());
    return false;
  }
  const qvr1::testing::PictureComparison comparison = qvr1::testing::ComparePictures(seen, expected);
  if (comparison.matches) {
    std::printf("%s: the picture of %s matches its reference\n", bench, name.c_str());
    return true;
  }
  rex::ui::WritePng(seen, seen_path);
  std::fflush(stdout);
  std::fprintf(stderr, "%s: the picture of %s differs from its reference (%s); what the work drew is %s\n", bench,
               name.c_str(), comparison.summary.c_str(), seen_path.c_str());
  return false;
}

// The same check; a picture that does not match ends the bench with 1.
inline void CheckPicture(const char* bench, const std::string& pictures, const std::string& output,
                         const std::string& name, const rex::ui::FrameImage& seen) {
  if (!PictureMatches(bench, pictures, output, name, seen)) std::exit(1);
}

}  // namespace qvr1::bench
