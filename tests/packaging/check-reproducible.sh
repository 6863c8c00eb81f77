#!/usr/bin/env bash
# Two builds of the same sources in different folders give the same .deb,
# byte for byte: the finished build's package against one from a second,
# smaller build (the game alone, no tests) of a copy of the sources under
# another, deeper path, made with the first one's build type, compiler and
# flags and laid out alike. diffoscope explains a difference when it is there.
# Usage: check-reproducible.sh <source dir> <build dir> <SOURCE_DATE_EPOCH of the build>
set -euo pipefail
src=$1 build=$2 epoch=$3

source "$(dirname "$0")/common.sh"
need cpack:cmake ninja:ninja-build cmp:diffutils tar

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The source tree as it is, edits included, without version control and
# without any build tree in it (a folder holding a CMakeCache.txt), so the
# check runs the same in a checkout and in a tree unpacked from a tarball.
# The date then has to come from SOURCE_DATE_EPOCH, as a release's would.
copy=$work/elsewhere/a-much-longer-folder-name/kostickovna-src
mkdir -p "$copy"
tar -C "$src" --exclude-vcs --exclude-tag-all=CMakeCache.txt --exclude=./build-mutate -cf - . \
  | tar -xf - -C "$copy"

# The first build's settings as its cache holds them, whatever flags it took
# from its caller's environment; the second takes none from this one.
settings=()
while IFS= read -r entry; do
  settings+=("-D$entry")
done < <(grep -E '^(CMAKE_BUILD_TYPE|CMAKE_CXX_COMPILER|CMAKE_CXX_FLAGS[A-Z_]*|CMAKE_[A-Z]+_LINKER_FLAGS[A-Z_]*|KOSTICKOVNA_(HARDENING|INSTALL_GAMESDIR|CCACHE)):' \
  "$build/CMakeCache.txt")
unset CXXFLAGS CPPFLAGS LDFLAGS CXX
# The date is given to the configure step alone, which takes it from git for
# a checkout; the build and cpack have to carry it on by themselves.
unset SOURCE_DATE_EPOCH
# The second build lies where the first does relative to its sources (in them
# for build/ or a distribution's obj-<arch>/): moc's output includes the
# headers by a relative path, which the debug information keeps.
second=$(realpath -m "$copy/$(realpath -m --relative-to="$src" "$build")")
[[ $second == "$work"/* && ! -e $second ]] || second=$work/second-build
# Compiled as the first build was, through ccache where it was (which hands
# the compiler paths relative to the build folder, and so to __FILE__), but
# afresh: with a cache of its own, since an object made in the first folder
# would hide a difference that the folder makes.
export CCACHE_DIR=$work/ccache
SOURCE_DATE_EPOCH=$epoch cmake -S "$copy" -B "$second" -G Ninja "${settings[@]}" -DBUILD_TESTING=OFF \
  >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; fail "configuring the second build failed"; }
cmake --build "$second" -j "$(nproc)" >"$work/build.log" 2>&1 \
  || { tail -n 30 "$work/build.log" >&2; fail "the second build failed"; }

for side in first second; do
  dir=$build
  [[ $side == second ]] && dir=$second
  mkdir -p "$work/$side"
  cpack --config "$dir/CPackConfig.cmake" -G DEB -B "$work/$side" >"$work/$side.log" 2>&1 \
    || { cat "$work/$side.log" >&2; fail "cpack failed for the $side build"; }
done
first_deb=$(echo "$work"/first/*.deb)
second_deb=$(echo "$work"/second/*.deb)
[[ -f "$first_deb" && -f "$second_deb" ]] || fail "a build made no .deb"
if ! cmp "$first_deb" "$second_deb"; then
  if command -v diffoscope >/dev/null; then
    diffoscope "$first_deb" "$second_deb" >&2 || true
  else
    echo "(diffoscope would show where they differ)" >&2
  fi
  fail "two builds of the same sources gave different packages"
fi
echo "$(basename "$first_deb"): the same bytes from $build and from $second"
