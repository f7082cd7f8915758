#!/usr/bin/env bash
# Builds the physics (Bullet) and navigation (Recast/Detour) libraries for
# WebAssembly from Debian's own source packages, of the versions the desktop
# build links (the installed libbullet-dev and librecast-dev), and installs
# them into a cache outside the clone, so that a fresh clone reuses them:
#
#   ${XDG_CACHE_HOME:-$HOME/.cache}/firecrew/web-deps/<bullet>_<recast>_em<emscripten>/
#
# The install is built in a temporary folder beside it and moved into place
# only once complete, with the stamp file inside, so a half-built cache is
# never used. A second run finds the stamp and does nothing. Runs of several
# clones at once wait for each other on a lock.
#
# The source packages stay in the cache's sources/ folder, so a rebuild (a
# new emscripten, say) downloads nothing again. Prints the install folder as
# its last line. Needs what `scripts/setup.sh
# web` installs (emscripten, dpkg-dev) and the source entries it writes.
set -euo pipefail

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
stamp_name=firecrew-web-deps.stamp
jobs=${JOBS:-2}

fail() {
  echo "firecrew web-deps: $*" >&2
  exit 1
}

source_version() {
  local version
  version=$(dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null) ||
    fail "$1 is not installed (run scripts/setup.sh)"
  echo "$version"
}

command -v emcmake >/dev/null || fail "emcmake not found (run scripts/setup.sh web)"
command -v dpkg-source >/dev/null || fail "dpkg-source not found (run scripts/setup.sh web)"
bullet_version=$(source_version libbullet-dev)
recast_version=$(source_version librecast-dev)
emscripten_version=$(emcc -dumpversion)
[[ -n "$emscripten_version" ]] || fail "emcc did not tell its version"

cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/firecrew/web-deps
# An epoch's colon is the one character of a Debian version a path should not carry.
prefix=$cache_root/${bullet_version//:/_}_${recast_version//:/_}_em$emscripten_version

if [[ -f "$prefix/$stamp_name" ]]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache_root"
exec 9>"$cache_root/.lock"
flock 9
if [[ -f "$prefix/$stamp_name" ]]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "$cache_root/.build.XXXXXX")
trap 'rm -rf "$work"' EXIT
staging=$work/install
started=$(date +%s)

# The same optimisation as the game's browser build; no threads (the page
# runs on one thread), and objects the game's exception-catching build can link.
flags="-O2 -DNDEBUG -fexceptions"

# The source packages are kept in the cache's sources/ folder: apt-get
# downloads only what is missing there, and takes a file already there only
# when its checksum is the one the package's signed description gives.
sources=$cache_root/sources
fetch_source() {
  local package=$1 version=$2
  mkdir -p "$sources"
  (cd "$sources" && apt-get source -qq --download-only "$package=$version" >"$work/$package.log" 2>&1) ||
    fail "Debian's archive did not give the sources of $package $version" \
      "($(grep -m1 '^E:' "$work/$package.log" || tail -n1 "$work/$package.log")); the package's files put in" \
      "$sources are taken when their checksums match"
  dpkg-source -x "$sources/${package}_${version#*:}.dsc" "$work/$package-src" >>"$work/$package.log" 2>&1 ||
    fail "could not unpack the sources of $package $version: $(grep -m1 -i 'error' "$work/$package.log")"
}

build_with_cmake() {
  local name=$1 source_dir=$2
  shift 2
  emcmake cmake -S "$source_dir" -B "$work/$name-build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="$flags" -DCMAKE_C_FLAGS_RELEASE="$flags" \
    -DCMAKE_INSTALL_PREFIX="$staging" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name-configure.log" 2>&1 ||
    { tail -n 20 "$work/$name-configure.log" >&2; fail "configuring $name for WebAssembly failed"; }
  cmake --build "$work/$name-build" -j "$jobs" >"$work/$name-build.log" 2>&1 ||
    { grep -m5 -B2 -A5 'error' "$work/$name-build.log" >&2 || true; fail "building $name for WebAssembly failed"; }
  cmake --install "$work/$name-build" >"$work/$name-install.log" 2>&1 ||
    { tail -n 20 "$work/$name-install.log" >&2; fail "installing $name failed"; }
}

echo "firecrew web-deps: building bullet $bullet_version and recastnavigation $recast_version" \
  "with emscripten $emscripten_version into $prefix" >&2
fetch_source bullet "$bullet_version"
fetch_source recastnavigation "$recast_version"

# Bullet 2's libraries only (the physics layer uses LinearMath, collision,
# dynamics and soft bodies), single precision as Debian's libbullet-dev.
build_with_cmake bullet "$work/bullet-src" \
  -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_PYBULLET=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DENABLE_VHACD=OFF \
  -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF

# Recast, Detour and DetourCrowd; 32-bit polygon references as on the desktop.
build_with_cmake recastnavigation "$work/recastnavigation-src" \
  -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF \
  -DRECASTNAVIGATION_DT_POLYREF64=OFF

for lib in LinearMath BulletCollision BulletDynamics BulletSoftBody Recast Detour DetourCrowd; do
  [[ -f "$staging/lib/lib$lib.a" ]] || fail "the build installed no lib$lib.a"
done
{
  echo "bullet $bullet_version"
  echo "recastnavigation $recast_version"
  echo "emscripten $emscripten_version"
  echo "flags $flags"
} >"$staging/$stamp_name"

rm -rf "$prefix"
mv "$staging" "$prefix"
echo "firecrew web-deps: done in $(($(date +%s) - started)) s" >&2
echo "$prefix"
