#!/usr/bin/env bash
# Builds the media audio stream fuzzer with clang (libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it for a while on
# seed streams made by ffmpeg (the native format) and sox (WAVE, AIFF, AU).
#   bench/fuzz_media_audio.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_media_audio

corpus="$build_dir/media_audio_corpus"
mkdir -p "$corpus"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for channels in 1 2; do
  sox -R -n -r 22050 -c "$channels" -b 16 "$work/tone.wav" synth 0.1 sine 300-3000 vol 0.3
  ffmpeg -nostdin -loglevel error -y -i "$work/tone.wav" -c:a adpcm_adx -f adx "$corpus/native_$channels"
  cp "$work/tone.wav" "$corpus/wave16_$channels"
  sox "$work/tone.wav" -e unsigned -b 8 "$work/wave8.wav" && cp "$work/wave8.wav" "$corpus/wave8_$channels"
  sox "$work/tone.wav" -b 16 "$work/a.aiff" && cp "$work/a.aiff" "$corpus/aiff16_$channels"
  sox "$work/tone.wav" -b 8 "$work/b.aiff" && cp "$work/b.aiff" "$corpus/aiff8_$channels"
  for encoding in "-e mu-law" "-e signed -b 8" "-e signed -b 16"; do
    sox "$work/tone.wav" $encoding "$work/c.au"
    cp "$work/c.au" "$corpus/au_${channels}_${encoding// /_}"
  done
done
# exec ends this shell without its exit trap: the seeds' work folder goes first.
rm -rf "$work"
trap - EXIT
exec "$build_dir/bench/qvr1_fuzz_media_audio" -max_total_time="$seconds" -max_len=20000 -artifact_prefix="$build_dir/" "$corpus" "$@"
