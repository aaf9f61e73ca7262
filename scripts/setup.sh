#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the program need.
# Idempotent: when everything is there it only checks (one query of the package
# database), and apt's package lists are refreshed only when something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build python3 pkg-config clang-format git
  libgtest-dev libgmock-dev libbenchmark-dev
  libspdlog-dev libfmt-dev
  libsdl2-dev libimgui-dev libtomlplusplus-dev libmspack-dev libssl-dev
  libgl-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libx11-dev xvfb xauth xfonts-base xdotool fonts-dejavu-core
  llvm-14 clang libclang-rt-14-dev
  python3-numpy python3-mido libglm-dev libstb-dev
  sox ffmpeg libavcodec-dev libavutil-dev
)

# The installed ones among them; dpkg-query names a package it does not know on
# standard error and leaves it out, so it counts as missing.
declare -A installed=()
while read -r package status; do
  [[ $status == "install ok installed" ]] && installed[$package]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)

missing=()
for package in "${packages[@]}"; do
  [[ -n ${installed[$package]:-} ]] || missing+=("$package")
done

if ((${#missing[@]} > 0)); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
