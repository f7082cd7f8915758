#!/usr/bin/env bash
# The source entries scripts/deb-src-entries.sh derives from an apt
# configuration folder, case by case: each case writes a small folder, runs
# the script on it and compares what it prints with the expected entries.
#
#   deb_src_entries_test.sh <path of deb-src-entries.sh>
set -uo pipefail

script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

# expect <case name> <expected output>; the case's folder is $apt.
expect() {
  local name=$1 expected=$2 actual
  actual=$(bash "$script" "$apt" "$apt/sources.list.d/ours.sources" 2>&1)
  if [[ "$actual" == "$expected" ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $name"
    diff <(echo "$expected") <(echo "$actual") | sed 's/^/  /'
  fi
}

new_case() {
  apt=$work/$1
  mkdir -p "$apt/sources.list.d"
}

new_case deb822
cat >"$apt/sources.list.d/debian.sources" <<'X'
Types: deb
# a mirror
URIs: http://archive.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/example.gpg

Types: deb
URIs: http://archive.example/debian-security
Suites: bookworm-security
Components: main contrib
X
expect "each binary stanza again as a source stanza, every other field kept" "Types: deb-src
# a mirror
URIs: http://archive.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/example.gpg

Types: deb-src
URIs: http://archive.example/debian-security
Suites: bookworm-security
Components: main contrib"

new_case mixed_types
cat >"$apt/sources.list.d/a.sources" <<'X'
Types: deb deb-src
URIs: http://archive.example/a
Suites: stable
Components: main

Types: deb-src
URIs: http://archive.example/b
Suites: stable
Components: main

Types: deb
URIs: http://archive.example/c
Suites: stable
Components: main
Enabled: no
X
expect "a stanza of both types once; source-only and disabled stanzas left out" "Types: deb-src
URIs: http://archive.example/a
Suites: stable
Components: main"

new_case own_file
cat >"$apt/sources.list.d/ours.sources" <<'X'
Types: deb
URIs: http://archive.example/ours
Suites: stable
Components: main
X
expect "our own output file is never read back" ""

new_case one_line
cat >"$apt/sources.list" <<'X'
# deb http://archive.example/commented stable main
deb http://archive.example/debian bookworm main contrib
deb-src http://archive.example/debian bookworm main
deb [arch=amd64,i386 signed-by=/etc/apt/keyrings/k.gpg] http://archive.example/x stable main
deb http://archive.example/flat ./
X
expect "one-line entries with their architectures and key; comments and deb-src lines left out" "Types: deb-src
URIs: http://archive.example/debian
Suites: bookworm
Components: main contrib

Types: deb-src
URIs: http://archive.example/x
Suites: stable
Components: main
Architectures: amd64 i386
Signed-By: /etc/apt/keyrings/k.gpg

Types: deb-src
URIs: http://archive.example/flat
Suites: ./"

new_case empty
expect "no binary entry at all prints nothing" ""

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
