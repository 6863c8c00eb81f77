#!/usr/bin/env bash
# Installs the build under /usr into a scratch DESTDIR and checks the tree: the
# exact file list of a plain install and of the .deb's Debian-only files added
# to it, the desktop entry and metainfo as their validators and the desktop
# see them, and that the names tying them together agree.
# Usage: check-install.sh <build dir> <expected file list> <project version> <AboutInfo.h>
#        <SOURCE_DATE_EPOCH of the build>
set -euo pipefail
build=$1 expected=$2 version=$3 about=$4 epoch=$5

source "$(dirname "$0")/common.sh"
need desktop-file-validate:desktop-file-utils appstreamcli:appstream file

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null \
  || fail "cmake --install $build failed"

# Every file and link, so a stray or missing one shows up, not just a renamed one.
# check_files WANTED WHAT
check_files() {
  local actual wanted
  actual=$(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\.||' | LC_ALL=C sort)
  wanted=$(LC_ALL=C sort <<<"$1")
  if [[ "$actual" != "$wanted" ]]; then
    diff <(echo "$wanted") <(echo "$actual") >&2 || true
    fail "$2 differs from $expected (< expected, > installed)"
  fi
}
check_files "$(grep -v -e '^#' -e '^deb ' "$expected")" "a plain install"
# The files only the project's .deb carries, with the rest.
DESTDIR="$root" cmake --install "$build" --prefix /usr --component debian >/dev/null \
  || fail "cmake --install $build --component debian failed"
check_files "$(grep -v '^#' "$expected" | sed 's/^deb //')" "the install with the component debian"

desktop=$root/usr/share/applications/kostickovna.desktop
metainfo=$(echo "$root"/usr/share/metainfo/*.metainfo.xml)

# desktop-file-validate exits 0 on warnings; any warning or error counts here.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
if grep -E 'error:|warning:' <<<"$report" >&2; then
  fail "desktop-file-validate complained about $desktop"
fi
[[ -z "$report" ]] || echo "$report"

# --strict fails on anything above pedantic; nothing at all may be reported,
# but for one note of AppStream before 1.0 (Debian 12's 0.16): the maker is
# named in <developer>, which 1.0 requires and 0.16 does not know yet.
validated=0
report=$(appstreamcli validate --no-net --pedantic --strict "$metainfo" 2>&1) || validated=$?
notes=$(grep -E '^[EWIP]: ' <<<"$report" || true)
if [[ "$(appstreamcli --version)" =~ version:\ 0\. ]]; then
  notes=$(grep -v -E '^I: [^ ]+:[0-9]+: unknown-tag developer$' <<<"$notes" || true)
  if [[ -z "$notes" ]]; then validated=0; fi
fi
if [[ -n "$notes" ]]; then
  printf '%s\n' "$notes" >&2
  fail "appstreamcli has notes on $metainfo"
fi
[[ $validated -eq 0 ]] || fail "appstreamcli validate rejected $metainfo: $report"

entry() { sed -n "s/^$1=//p" "$desktop"; }
exec_name=$(entry Exec)
icon=$(entry Icon)
wm_class=$(entry StartupWMClass)

# A game lives in /usr/games, which is on Debian's default PATH, so Exec
# names the program alone.
[[ "$exec_name" != */* ]] || fail "Exec=$exec_name names a folder; the program is found on PATH"
[[ -x "$root/usr/games/$exec_name" ]] || fail "Exec=$exec_name is not an installed program in /usr/games"
# The game names neither itself nor its desktop file, so Qt takes the window's
# WM_CLASS from the executable's name; a launcher that says otherwise would
# never be matched to the running window.
[[ "$wm_class" == "$exec_name" ]] || fail "StartupWMClass=$wm_class, but the window's WM_CLASS is $exec_name"

# Every size the icon theme has, each from its own picture.
for size in 16 22 24 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
  [[ -f "$png" ]] || fail "Icon=$icon has no ${size}x${size} picture"
  file -b "$png" | grep -q "PNG image data, $size x $size" \
    || fail "$png is not a ${size}×${size} PNG: $(file -b "$png")"
done

tag() { sed -n "s|.*<$1[^>]*>\(.*\)</$1>.*|\1|p" "$metainfo" | head -n1; }
launchable=$(tag launchable)
[[ "$root/usr/share/applications/$launchable" == "$desktop" ]] \
  || fail "metainfo launches '$launchable', not the installed kostickovna.desktop"
[[ "$(tag icon)" == "$icon" ]] || fail "metainfo icon '$(tag icon)' differs from the desktop entry's '$icon'"
[[ "$(tag binary)" == "$exec_name" ]] || fail "metainfo provides binary '$(tag binary)', not '$exec_name'"
grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\"" "$metainfo" \
  || fail "metainfo has no dated release $version"

# The maker and home page the About dialog shows are the ones the software
# centre and the copyright note show.
about_text() { sed -n "s/.*$1\[\] = \"\(.*\)\";.*/\1/p" "$about"; }
holder=$(about_text kCopyrightHolder)
homepage=$(about_text kHomePage)
first_year=$(sed -n 's/.*kCopyrightFirstYear = \([0-9]*\);.*/\1/p' "$about")
[[ -n "$holder" && -n "$homepage" && -n "$first_year" ]] || fail "cannot read the maker, home page and year from $about"
developer=$(sed -n '/<developer /,/<\/developer>/s/.*<name>\(.*\)<\/name>.*/\1/p' "$metainfo")
[[ "$developer" == "$holder" ]] || fail "metainfo developer '$developer', About dialog '$holder'"
[[ "$(tag url)" == "$homepage" ]] || fail "metainfo home page '$(tag url)', About dialog '$homepage'"
# The copyright note's years are the About dialog's for the year the sources
# were last changed: "2024", or "2024–<that year>" after it.
copyright=$root/usr/share/doc/kostickovna/copyright
year=$(date -u -d "@$epoch" +%Y)
years=$first_year
(( year > first_year )) && years="$first_year–$year"
grep -qxF "Copyright: © $years $holder" "$copyright" \
  || fail "$copyright does not say © $years $holder: $(grep '^Copyright:' "$copyright")"

# Texts without a language are English, the formats' default; the Czech ones
# are tagged beside them, one for one.
for key in GenericName Comment Keywords; do
  [[ -n "$(entry "$key")" ]] || fail "desktop entry has no untagged $key"
  [[ -n "$(entry "$key\\[cs\\]")" ]] || fail "desktop entry has no $key[cs]"
done
[[ "$(entry Comment)" =~ [A-Za-z] && ! "$(entry Comment)" =~ [ěščřžýáíéůú] ]] \
  || fail "desktop entry's untagged Comment is not English: $(entry Comment)"
for element in summary caption p; do
  untagged=$(grep -c "<$element>" "$metainfo" || true)
  czech=$(grep -c "<$element xml:lang=\"cs\">" "$metainfo" || true)
  (( untagged > 0 && untagged == czech )) \
    || fail "metainfo has $untagged untagged and $czech Czech <$element> texts"
done
untagged_texts() {
  awk '/xml:lang="cs"/ { if ($0 !~ /<\//) skip = 1; next }
       skip { if ($0 ~ /<\//) skip = 0; next }
       { print }' "$metainfo"
}
if untagged_texts | sed 's/Kostičkovna//g; /<developer /,/<\/developer>/d' | grep '[ěščřžýůú]' >&2; then
  fail "an untagged metainfo text is in Czech"
fi

# The changelog is Debian's, for this version, compressed without a name or time.
changelog=$root/usr/share/doc/kostickovna/changelog.gz
head_line=$(gzip -dc "$changelog" | head -n1)
[[ "$head_line" == "kostickovna ($version) "* ]] || fail "changelog starts '$head_line', not version $version"
[[ "$(od -An -tx1 -j3 -N5 "$changelog" | tr -d ' ')" == 0000000000 ]] \
  || fail "$changelog carries a file name or time in its gzip header"
if command -v dpkg-parsechangelog >/dev/null; then
  gzip -dc "$changelog" >"$root/changelog.plain"
  [[ "$(dpkg-parsechangelog -l "$root/changelog.plain" -S Version)" == "$version" ]] \
    || fail "dpkg-parsechangelog does not read version $version from the changelog"
fi

echo "install tree, desktop entry and metainfo are consistent"
