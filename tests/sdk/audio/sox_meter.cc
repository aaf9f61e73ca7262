/*
 * Measures a recording by writing it to a WAV file, running sox on that file through the shell and
 * picking numbers out of the printed report. Both measurements take this path and differ only in
 * the sox effect and the label they look for. A failed run or an unknown report shows up as
 * missing numbers, which fails the running test and yields zeros.
 */
#include "tests/sdk/audio/sox_meter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "sdk/audio/xa2_records.h"

namespace qvr1::testing {
namespace {

using sdk::audio::kWaveFormatFloat;

// The output of a shell command.
std::string RunCommand(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  // An empty text holds no label, so a command that can't start ends as the caller's test failure.
  if (pipe == nullptr) return text;
  char chunk[512];
  while (fgets(chunk, sizeof(chunk), pipe) != nullptr) text += chunk;
  pclose(pipe);
  return text;
}

// The numbers after `label` on its line of `text`.
std::vector<double> Row(const std::string& text, const std::string& label) {
  std::vector<double> values;
  const size_t at = text.find(label);
  if (at == std::string::npos) return values;
  const size_t end = text.find('\n', at);
  // On a last line without a newline, end is npos and the oversized length is cut at the end of
  // the text.
  std::string rest = text.substr(at + label.size(), end - at - label.size());
  char* cursor = rest.data();
  for (;;) {
    char* next = nullptr;
    // strtod also reads "-inf", which sox prints for silence.
    const double value = std::strtod(cursor, &next);
    if (next == cursor) break;
    values.push_back(value);
    cursor = next;
  }
  return values;
}

template <typename T>
void Put(std::ofstream& out, T value) {
  out.write(reinterpret_cast<const char*>(&value), sizeof(value));
}

}  // namespace

std::filesystem::path SoxMeter::WriteWav(const std::vector<float>& stereo) {
  // The counter gives each take its own file.
  const std::filesystem::path path = folder_.path() / ("take" + std::to_string(files_++) + ".wav");
  std::ofstream out(path, std::ios::binary);
  const uint32_t bytes = static_cast<uint32_t>(stereo.size() * sizeof(float));
  out.write("RIFF", 4);
  // The size leaves out its own 8-byte header: 4 + 24 + 8 = 36 bytes, plus the samples.
  Put<uint32_t>(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  Put<uint32_t>(out, 16);
  Put<uint16_t>(out, kWaveFormatFloat);
  Put<uint16_t>(out, 2);
  Put<uint32_t>(out, 48000);
  Put<uint32_t>(out, 48000 * 8);
  Put<uint16_t>(out, 8);
  Put<uint16_t>(out, 32);
  out.write("data", 4);
  Put<uint32_t>(out, bytes);
  out.write(reinterpret_cast<const char*>(stereo.data()), bytes);
  // The stream closes on return, so the file is complete before sox opens it.
  return path;
}

ChannelLevels SoxMeter::Levels(const std::vector<float>& stereo) {
  const std::string text = RunCommand("sox '" + WriteWav(stereo).string() + "' -n stats 2>&1");
  const std::vector<double> rms = Row(text, "RMS lev dB");
  // Overall, left, right: the overall level is skipped.
  if (rms.size() != 3) {
    ADD_FAILURE() << "sox stats gave no levels:\n" << text;
    return {};
  }
  return {rms[1], rms[2]};
}

double SoxMeter::RoughFrequency(const std::vector<float>& stereo, uint32_t channel) {
  const std::string text =
      RunCommand("sox '" + WriteWav(stereo).string() + "' -n remix " + std::to_string(channel + 1) + " stat 2>&1");
  const std::vector<double> frequency = Row(text, "Rough   frequency:");
  if (frequency.empty()) {
    ADD_FAILURE() << "sox stat gave no frequency:\n" << text;
    return 0.0;
  }
  return frequency[0];
}

}  // namespace qvr1::testing
