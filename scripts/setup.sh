#!/usr/bin/env bash
# Installs the Debian packages the build needs, and only those that are
# missing. As root it runs apt-get itself; otherwise it prints the one line
# to run and stops. The first argument names the preset to build (default:
# "default"): the clang preset also needs clang, and "fuzz" clang and its
# libFuzzer runtime for the fuzz targets.
set -euo pipefail

preset=${1:-default}

packages=(
  cmake ninja-build g++ pkg-config ccache
  libbullet-dev librecast-dev libsdl2-dev nlohmann-json3-dev
  libspdlog-dev libfmt-dev libstb-dev libegl-dev libgles-dev
  libopengl-dev libgl1-mesa-dri fonts-dejavu-core xvfb
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev clang-format
  libnanoflann-dev libopenal-dev
)
if [[ "$preset" == clang ]]; then packages+=(clang); fi
if [[ "$preset" == fuzz ]]; then packages+=(clang-14 libclang-rt-14-dev); fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

[[ ${#missing[@]} -eq 0 ]] && exit 0

line="apt-get install -y ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  echo "firecrew setup: missing packages; run as root: apt-get update && $line" >&2
  exit 1
fi

echo "firecrew setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
