#!/usr/bin/env bash
# Builds the wave format and compressed wave fuzzer with clang (libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs it
# for a while on seeds: WMA waves that ffmpeg makes from sox tones, and XMA2
# and WMA Pro formats over noise.
#   bench/fuzz_audio_wave.sh [seconds=60] [more libFuzzer options...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/fuzz_build.sh"
shift $(($# > 0 ? 1 : 0))
build_fuzz_targets qvr1_fuzz_audio_wave

corpus="$build_dir/audio_wave_corpus"
mkdir -p "$corpus"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A seed: the RIFF format chunk as a big-endian guest format record (its
# option bytes after it, 52 bytes in all), a packet limit, the data chunk.
seed() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
riff = open(sys.argv[1], 'rb').read()
at, fmt, data = 12, b'', b''
while at + 8 <= len(riff):
    cid, size = riff[at:at + 4], struct.unpack('<I', riff[at + 4:at + 8])[0]
    body = riff[at + 8:at + 8 + size]
    if cid == b'fmt ': fmt = body
    if cid == b'data': data = body
    at += 8 + size + (size & 1)
tag, ch, rate, avg, align, bits = struct.unpack('<HHIIHH', fmt[:16])
extra = fmt[18:18 + struct.unpack('<H', fmt[16:18])[0]] if len(fmt) >= 18 else b''
record = struct.pack('>HHIIHHH', tag, ch, rate, avg, align, bits, len(extra)) + extra
open(sys.argv[2], 'wb').write(record.ljust(52, b'\0')[:52] + b'\xff' + data)
PY
}
for channels in 1 2; do
  for rate in 22050 48000; do
    sox -n -r "$rate" -c "$channels" -b 16 "$work/tone.wav" synth 0.3 sine 440 vol 0.5
    ffmpeg -nostdin -loglevel error -y -i "$work/tone.wav" -c:a wmav2 -b:a 96k "$work/tone_wma.wav"
    seed "$work/tone_wma.wav" "$corpus/wma_${channels}_${rate}"
  done
done
python3 - "$corpus" <<'PY'
import os, random, struct, sys
random.seed(3)
noise = bytes(random.getrandbits(8) for _ in range(8192))
xma2 = struct.pack('>HHIIHHH', 0x166, 2, 48000, 16000, 2048, 16, 34) + struct.pack('>HIIIIIIIBBH', 1, 3, 0, 2048, 0, 0, 0, 0, 0, 4, 4)
wmapro = struct.pack('>HHIIHHH', 0x162, 2, 48000, 24000, 2048, 16, 18) + bytes(18)
for name, record in (('xma2', xma2), ('wmapro', wmapro)):
    open(os.path.join(sys.argv[1], name), 'wb').write(record.ljust(52, b'\0')[:52] + b'\x07' + noise)
PY
# exec ends this shell without its exit trap: the seeds' work folder goes first.
rm -rf "$work"
trap - EXIT
exec "$build_dir/bench/qvr1_fuzz_audio_wave" -max_total_time="$seconds" -max_len=20000 -artifact_prefix="$build_dir/" "$corpus" "$@"
