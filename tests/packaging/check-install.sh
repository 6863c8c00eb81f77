#!/usr/bin/env bash
# Installs the build under /usr into a scratch DESTDIR and checks the tree: the
# exact file list, the desktop entry and metainfo as their validators and the
# desktop see them, and that the names tying them together agree.
# Usage: check-install.sh <build dir> <expected file list> <project version> <AboutInfo.h>
set -euo pipefail
build=$1 expected=$2 version=$3 about=$4

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli file; do
  command -v "$tool" >/dev/null || fail "$tool is missing; run tools/install-deps"
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null \
  || fail "cmake --install $build failed"

# Every file and link, so a stray or missing one shows up, not just a renamed one.
actual=$(cd "$root" && find . \( -type f -o -type l \) | sed 's|^\.||' | LC_ALL=C sort)
wanted=$(grep -v '^#' "$expected" | LC_ALL=C sort)
if [[ "$actual" != "$wanted" ]]; then
  diff <(echo "$wanted") <(echo "$actual") >&2 || true
  fail "installed files differ from $expected (< expected, > installed)"
fi

desktop=$root/usr/share/applications/kostickovna.desktop
metainfo=$(echo "$root"/usr/share/metainfo/*.metainfo.xml)

# desktop-file-validate exits 0 on warnings; any warning or error counts here.
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
if grep -E 'error:|warning:' <<<"$report" >&2; then
  fail "desktop-file-validate complained about $desktop"
fi
[[ -z "$report" ]] || echo "$report"

# --strict fails on anything above pedantic. The placeholder domain's top
# level "example" is reserved, so the validator cannot know it is a real
# reverse-DNS id; that one note is lowered to pedantic.
appstreamcli validate --no-net --pedantic --strict \
  --override=cid-maybe-not-rdns=pedantic "$metainfo" \
  || fail "appstreamcli validate rejected $metainfo"

entry() { sed -n "s/^$1=//p" "$desktop"; }
exec_name=$(entry Exec)
icon=$(entry Icon)
wm_class=$(entry StartupWMClass)

[[ -x "$root/usr/bin/$exec_name" ]] || fail "Exec=$exec_name is not an installed program in /usr/bin"
# The game names neither itself nor its desktop file, so Qt takes the window's
# WM_CLASS from the executable's name; a launcher that says otherwise would
# never be matched to the running window.
[[ "$wm_class" == "$exec_name" ]] || fail "StartupWMClass=$wm_class, but the window's WM_CLASS is $exec_name"

# Each size from its own picture: 32 from icon.png, 64 from icon@2x.png.
for size in 32 64; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
  [[ -f "$png" ]] || fail "Icon=$icon has no ${size}x${size} picture"
  file -b "$png" | grep -q "PNG image data, $size x $size" \
    || fail "$png is not a ${size}×${size} PNG: $(file -b "$png")"
done

tag() { sed -n "s|.*<$1[^>]*>\(.*\)</$1>.*|\1|p" "$metainfo"; }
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
[[ "$(tag developer_name)" == "$holder" ]] || fail "metainfo developer '$(tag developer_name)', About dialog '$holder'"
[[ "$(tag url)" == "$homepage" ]] || fail "metainfo home page '$(tag url)', About dialog '$homepage'"
copyright=$root/usr/share/doc/kostickovna/copyright
grep -qxF "Copyright: © $first_year $holder" "$copyright" \
  || fail "$copyright does not say © $first_year $holder"

echo "install tree, desktop entry and metainfo are consistent"
