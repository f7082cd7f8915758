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

# Debian's archive keeps the newest sources of a package; those of an older
# release's version may be gone from it (recastnavigation's are, here). Then
# the package is taken as the "unstable" suite has it: its index is checked
# against the suite's signature with Debian's archive keys, and every file
# against the index's checksum, so only Debian's own files are used. The
# archive is the one the machine's source entries name. Sets fetched_version.
fetch_unstable_source() {
  local package=$1 pool_uri root index release hash stanza name file
  pool_uri=$(cd "$sources" && apt-get source -qq --print-uris "$package=$2" 2>/dev/null | awk -F"'" '/\/pool\// && !found { print $2; found = 1 }')
  [[ "$pool_uri" == */pool/* ]] || fail "no source entry names the archive of $package (run scripts/setup.sh web)"
  root=${pool_uri%%/pool/*}
  index=$work/unstable
  mkdir -p "$index"
  /usr/lib/apt/apt-helper download-file "$root/dists/unstable/InRelease" "$index/InRelease" >>"$work/$package.log" 2>&1 ||
    fail "Debian's archive gave neither the sources of $package $2 nor the unstable suite's index"
  gpgv --keyring /usr/share/keyrings/debian-archive-keyring.gpg --output "$index/Release" "$index/InRelease" \
    >>"$work/$package.log" 2>&1 || fail "the unstable suite's index is not signed with Debian's archive keys"
  release=$index/Release
  hash=$(awk '/^SHA256:/ { in_list = 1; next } /^[^ ]/ { in_list = 0 }
              in_list && $3 == "main/source/Sources.xz" { print $1 }' "$release")
  [[ -n "$hash" ]] || fail "the unstable suite's index lists no source index"
  /usr/lib/apt/apt-helper download-file "$root/dists/unstable/main/source/Sources.xz" "$index/Sources.xz" \
    "SHA256:$hash" >>"$work/$package.log" 2>&1 || fail "the unstable suite's source index did not match its checksum"
  stanza=$(xz -dc "$index/Sources.xz" | awk -v want="$package" 'BEGIN { RS = "" } !found && $0 ~ ("(^|\n)Package: " want "(\n|$)") { print; found = 1 }')
  [[ -n "$stanza" ]] || fail "the unstable suite has no source package $package"
  fetched_version=$(awk '/^Version:/ { print $2; exit }' <<<"$stanza")
  local directory
  directory=$(awk '/^Directory:/ { print $2; exit }' <<<"$stanza")
  mkdir -p "$work/$package-src"
  # The upstream tarball, then Debian's folder over it, then its patches in order.
  for kind in orig debian; do
    read -r hash name < <(awk -v kind="$kind" '/^Checksums-Sha256:/ { in_list = 1; next } /^[^ ]/ { in_list = 0 }
         in_list && $3 ~ ("\\." kind "\\.tar\\.") { print $1, $3; exit }' <<<"$stanza")
    [[ -n "$name" ]] || fail "the unstable suite's $package lists no $kind tarball"
    file=$sources/$name
    if [[ ! -f "$file" ]] || [[ "$(sha256sum "$file" | cut -d' ' -f1)" != "$hash" ]]; then
      /usr/lib/apt/apt-helper download-file "$root/$directory/$name" "$file" "SHA256:$hash" >>"$work/$package.log" 2>&1 ||
        fail "Debian's archive did not give $name with its listed checksum"
    fi
    if [[ $kind == orig ]]; then
      tar -xf "$file" -C "$work/$package-src" --strip-components=1
    else
      tar -xf "$file" -C "$work/$package-src"
    fi
  done
  if [[ -f "$work/$package-src/debian/patches/series" ]]; then
    local patch
    while read -r patch _; do
      [[ -z "$patch" || "$patch" == \#* ]] && continue
      patch -d "$work/$package-src" -p1 -s -N <"$work/$package-src/debian/patches/$patch" >>"$work/$package.log" 2>&1 ||
        fail "Debian's patch $patch of $package does not apply"
    done <"$work/$package-src/debian/patches/series"
  fi
}

echo "firecrew web-deps: building bullet $bullet_version and recastnavigation $recast_version" \
  "with emscripten $emscripten_version into $prefix" >&2
fetch_source bullet "$bullet_version"
recast_built=$recast_version
if ! (fetch_source recastnavigation "$recast_version") 2>>"$work/recastnavigation.log"; then
  fetch_unstable_source recastnavigation "$recast_version"
  recast_built="$fetched_version (the unstable suite's: the archive no longer gives $recast_version)"
  echo "firecrew web-deps: took recastnavigation $recast_built" >&2
fi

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
  echo "recastnavigation $recast_built"
  echo "emscripten $emscripten_version"
  echo "flags $flags"
} >"$staging/$stamp_name"

rm -rf "$prefix"
mv "$staging" "$prefix"
echo "firecrew web-deps: done in $(($(date +%s) - started)) s" >&2
echo "$prefix"
