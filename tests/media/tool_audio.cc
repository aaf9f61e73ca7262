/*
 * Makes audio test data by running sox and ffmpeg through the shell. Both public functions first
 * write the same kind of signal file, convert it to the wanted format, and then decode the
 * converted file, not the signal, to raw big-endian samples. The samples therefore include the
 * encoding's own loss. All files go into the caller's folder under fixed names, so a second call
 * with the same folder overwrites the first one's.
 */
#include "tests/media/tool_audio.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qvr1::testing {
namespace {

// Returns void because ASSERT_EQ needs that. A failed command ends only this function, and the
// caller goes on to its next step.
void Run(const std::string& command) {
  const int status = std::system((command + " 2>&1").c_str());
  ASSERT_EQ(status, 0) << command;
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The test signal as a 16-bit WAV file of sox, the same in every run; quiet
// enough that every step the native encoder picks fits the 13 bits of a scale word.
std::filesystem::path Signal(const TempFolder& folder, uint32_t channels, uint32_t rate, double seconds) {
  const std::filesystem::path file = folder.path() / "signal.wav";
  Run("sox -R -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) + " -b 16 " + Quoted(file) +
      " synth " + std::to_string(seconds) + " sine 150-6000 whitenoise vol 0.3");
  return file;
}

// Big-endian signed 16-bit samples of a raw file.
std::vector<int16_t> BigEndianSamples(const std::string& raw) {
  std::vector<int16_t> samples(raw.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    // The casts to uint8_t stop sign extension: the bytes FF FE give 0xFFFE, which is -2, while a
    // negative low byte would set all the upper bits.
    samples[i] = static_cast<int16_t>((static_cast<uint8_t>(raw[2 * i]) << 8) | static_cast<uint8_t>(raw[2 * i + 1]));
  }
  return samples;
}

}  // namespace

ToolAudio NativeByFfmpeg(const TempFolder& folder, uint32_t channels, uint32_t rate, double seconds) {
  const std::filesystem::path signal = Signal(folder, channels, rate, seconds);
  const std::filesystem::path file = folder.path() / "ffmpeg.native";
  const std::filesystem::path raw = folder.path() / "ffmpeg.raw";
  Run("ffmpeg -v error -y -i " + Quoted(signal) + " -c:a adpcm_adx -f adx " + Quoted(file));
  // The format is named for reading too, since the file's ending does not tell it.
  Run("ffmpeg -v error -y -f adx -i " + Quoted(file) + " -f s16be " + Quoted(raw));
  return {folder.Read(file.filename()), BigEndianSamples(folder.Read(raw.filename())), channels, rate};
}

ToolAudio PcmBySox(const TempFolder& folder, const std::string& type, const std::string& encoding, uint32_t channels,
                   uint32_t rate, double seconds) {
  const std::filesystem::path signal = Signal(folder, channels, rate, seconds);
  // sox picks the file format from this ending.
  const std::filesystem::path file = folder.path() / ("sox." + type);
  const std::filesystem::path raw = folder.path() / "sox.raw";
  Run("sox " + Quoted(signal) + " " + encoding + " " + Quoted(file));
  // -B must match the byte order that BigEndianSamples expects.
  Run("sox " + Quoted(file) + " -t raw -e signed -b 16 -B " + Quoted(raw));
  return {folder.Read(file.filename()), BigEndianSamples(folder.Read(raw.filename())), channels, rate};
}

}  // namespace qvr1::testing
