#!/usr/bin/env bash
# Builds the Debian package from the finished build into a scratch directory
# and checks its name, its contents and the header dpkg will act on.
# Usage: check-deb.sh <build dir> <expected file list> <project version> <sanitized 0|1> <Qt version>
set -euo pipefail
build=$1 expected=$2 version=$3 sanitized=$4 qt=$5

source "$(dirname "$0")/common.sh"
need cpack:cmake dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev dpkg

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
deb=$(make_deb "$build" "$out")
arch=$(dpkg --print-architecture)
name=kostickovna_${version}_${arch}.deb
[[ "$(basename "$deb")" == "$name" ]] || fail "cpack made $(basename "$deb"), not $name"

# Regular files and links only: dpkg-deb also lists every directory.
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./|/|' | LC_ALL=C sort)
wanted=$(grep -v '^#' "$expected" | sed 's/^deb //' | LC_ALL=C sort)
if [[ "$actual" != "$wanted" ]]; then
  diff <(echo "$wanted") <(echo "$actual") >&2 || true
  fail "$name holds other files than $expected (< expected, > packaged)"
fi

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == kostickovna ]] || fail "Package: $(field Package)"
[[ "$(field Version)" == "$version" ]] || fail "Version: $(field Version), expected $version"
[[ "$(field Architecture)" == "$arch" ]] || fail "Architecture: $(field Architecture)"
[[ "$(field Section)" == games ]] || fail "Section: $(field Section)"
[[ "$(field Maintainer)" == *"<"*"@"*".example>" ]] || fail "Maintainer: $(field Maintainer)"

# The dependencies come from dpkg-shlibdeps reading the binary; without it
# the package would install on a system with no Qt and the game would not start.
depends=$(field Depends)
echo "Depends: $depends"
[[ "$depends" == *libqt6widgets6* ]] || fail "Depends does not name Qt 6 Widgets (libqt6widgets6)"
[[ "$depends" == *libc6* ]] || fail "Depends does not name libc6; were the dependencies read off the binary?"
# A sanitized build's package rightly needs libasan and libubsan; an ordinary
# build's must not, or sanitizer flags have leaked into the release.
if [[ "$sanitized" != 1 && "$depends" =~ libasan|libubsan ]]; then
  fail "an unsanitized build's package depends on sanitizer runtimes"
fi
# The Wayland plugin: recommended where the game runs natively on Wayland
# (Qt 6.5 and later), else offered and never pulled in (README: Wayland).
if dpkg --compare-versions "$qt" ge 6.5; then
  [[ "$(field Recommends)" == qt6-wayland ]] || fail "Recommends: $(field Recommends), built with Qt $qt"
else
  [[ "$(field Suggests)" == qt6-wayland ]] || fail "Suggests: $(field Suggests), built with Qt $qt"
  [[ "$(field Recommends)$depends" != *qt6-wayland* ]] || fail "the package pulls in qt6-wayland"
fi

echo "$name: contents and header as expected"
