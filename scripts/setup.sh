#!/usr/bin/env bash
# Installs the Debian packages the build needs, and only those that are
# missing. As root it runs apt-get itself; otherwise it prints the one line
# to run and stops. The first argument names the preset to build (default:
# "default"): the clang preset also needs clang, "fuzz" clang and its
# libFuzzer runtime for the fuzz targets, and "web" the WebAssembly compiler,
# the browser the browser tests drive, and what scripts/web-deps.sh needs to
# fetch and build Debian's sources of the physics and navigation libraries.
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
if [[ "$preset" == web ]]; then
  packages+=(emscripten nodejs chromium dpkg-dev gzip)
  # The browser tests install their one npm package with npm. A Node.js
  # build that carries its own npm (and conflicts with Debian's) is enough.
  command -v npm >/dev/null || packages+=(npm)
fi

# `apt-get source` needs source entries. They are derived from the machine's
# own binary entries (same archives, suites and keys) into a file of our own,
# so that no archive address is written anywhere in the project.
deb_src_file=/etc/apt/sources.list.d/firecrew-deb-src.sources
needs_deb_src=0
if [[ "$preset" == web && ! -e "$deb_src_file" ]]; then needs_deb_src=1; fi

write_deb_src() {
  local tmp
  tmp=$(mktemp)
  bash "$(dirname "${BASH_SOURCE[0]}")/deb-src-entries.sh" /etc/apt "$deb_src_file" >"$tmp"
  if [[ ! -s "$tmp" ]]; then
    rm -f "$tmp"
    echo "firecrew setup: found no Debian archive entries to derive source entries from" >&2
    exit 1
  fi
  install -m 0644 "$tmp" "$deb_src_file"
  rm -f "$tmp"
  echo "firecrew setup: wrote $deb_src_file"
}

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

[[ ${#missing[@]} -eq 0 && $needs_deb_src -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  if [[ $needs_deb_src -eq 1 ]]; then
    echo "firecrew setup: no Debian source entries for apt-get source; run as root: bash scripts/setup.sh web" >&2
  else
    echo "firecrew setup: missing packages; run as root: apt-get update && apt-get install -y ${missing[*]}" >&2
  fi
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if [[ $needs_deb_src -eq 1 ]]; then
  write_deb_src
  apt-get update -qq
fi
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "firecrew setup: installing ${missing[*]}"
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
