#!/usr/bin/env bash
# Prints apt source entries ("Types: deb-src", deb822 form) derived from the
# binary entries of an apt configuration folder (default /etc/apt): every
# enabled deb822 stanza of sources.list.d/*.sources whose Types names "deb",
# again with "Types: deb-src" and every other field as it was (archive,
# suites, components, key); each one-line "deb [options] URI SUITE
# COMPONENTS..." of sources.list likewise, its arch= and signed-by= options
# kept. The file named by the second argument (our own output) is skipped.
# Prints nothing when there is no binary entry.
set -euo pipefail

apt_dir=${1:-/etc/apt}
own_file=${2:-}

shopt -s nullglob
for file in "$apt_dir"/sources.list.d/*.sources; do
  [[ -n "$own_file" && "$file" -ef "$own_file" ]] && continue
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       {
         n = split($0, lines, "\n"); out = ""; binary = 0; disabled = 0
         for (i = 1; i <= n; i++) {
           if (lines[i] ~ /^Types:/) {
             if (lines[i] ~ /[ \t]deb([ \t]|$)/) binary = 1
             lines[i] = "Types: deb-src"
           }
           if (lines[i] ~ /^Enabled:[ \t]*[Nn][Oo][ \t]*$/) disabled = 1
           out = out (i > 1 ? "\n" : "") lines[i]
         }
         if (binary && !disabled) print out
       }' "$file"
done

if [[ -f "$apt_dir/sources.list" ]]; then
  awk '$1 != "deb" { next }
       {
         field = 2; arch = ""; key = ""
         if ($2 ~ /^\[/) {
           options = ""
           for (; field <= NF; field++) {
             options = options " " $field
             if ($field ~ /\]$/) { field++; break }
           }
           gsub(/[\[\]]/, "", options)
           count = split(options, parts, " ")
           for (j = 1; j <= count; j++) {
             if (parts[j] ~ /^arch=/) { arch = substr(parts[j], 6); gsub(/,/, " ", arch) }
             if (parts[j] ~ /^signed-by=/) key = substr(parts[j], 11)
           }
         }
         if (field + 1 > NF) next
         uri = $field; suite = $(field + 1); components = ""
         for (j = field + 2; j <= NF; j++) components = components (components == "" ? "" : " ") $j
         printf "Types: deb-src\nURIs: %s\nSuites: %s\n", uri, suite
         if (components != "") printf "Components: %s\n", components
         if (arch != "") printf "Architectures: %s\n", arch
         if (key != "") printf "Signed-By: %s\n", key
         printf "\n"
       }' "$apt_dir/sources.list"
fi
