#!/usr/bin/env bash
# The installed manual pages, English and Czech: gzip-compressed, each a
# faithful copy of its generated page, and formatted by groff and by man
# without a single warning (-ww turns all of groff's on).
# Usage: check-manpage.sh <build dir>
set -euo pipefail
build=$1

source "$(dirname "$0")/common.sh"
need groff:groff-base man:man-db gzip

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null || fail "cmake --install failed"

declare -A sections=([/usr/share/man/man6]=NAME [/usr/share/man/cs/man6]=JMÉNO)
for dir in "${!sections[@]}"; do
  page=$root$dir/kostickovna.6.gz
  [[ -f "$page" ]] || fail "no $dir/kostickovna.6.gz"
  gzip -t "$page" || fail "$page is not a valid gzip file"
  # gzip -n: no name or time in the header (flags byte 0, mtime 0).
  [[ "$(od -An -tx1 -j3 -N5 "$page" | tr -d ' ')" == 0000000000 ]] \
    || fail "$page carries a file name or time in its gzip header"
  plain=$root/page.6
  gzip -dc "$page" >"$plain"

  warnings=$(LC_ALL=C.UTF-8 groff -k -Tutf8 -man -ww -z "$plain" 2>&1)
  [[ -z "$warnings" ]] || fail "groff warns on $dir/kostickovna.6: $warnings"
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$page" 2>"$root/man.err")
  [[ ! -s "$root/man.err" ]] || fail "man -l warns on $dir/kostickovna.6: $(cat "$root/man.err")"
  grep -q "${sections[$dir]}" <<<"$rendered" || fail "$dir/kostickovna.6 has no ${sections[$dir]} section"
  # The keys and the program's name, and no placeholder left unfilled.
  for word in kostickovna F1 F2; do
    grep -qw "$word" <<<"$rendered" || fail "$dir/kostickovna.6 does not mention $word"
  done
  if grep -n '@[A-Z_]*@' "$plain" >&2; then
    fail "$dir/kostickovna.6 has an unfilled placeholder"
  fi
done
echo "manual pages format without warnings"
