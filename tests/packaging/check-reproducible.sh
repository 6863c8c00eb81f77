#!/usr/bin/env bash
# Two builds of the same sources in different folders give the same .deb,
# byte for byte: the finished build's package against those of smaller builds
# (the game alone, no tests) of a copy of the sources under another, deeper
# path and another folder name, made with the first one's build type,
# compiler and flags and laid out alike (the build folder inside the sources
# or beside them). The copy is built twice, through ccache and without it, so
# neither whether the first build went through ccache (CCACHE_DISABLE=1 turns
# it off from outside) nor the form of the paths ccache hands the compiler
# shows. diffoscope explains a difference when it is there.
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
# from its caller's environment; the copy's builds take none from this one.
settings=()
while IFS= read -r entry; do
  settings+=("-D$entry")
done < <(grep -E '^(CMAKE_BUILD_TYPE|CMAKE_CXX_COMPILER|CMAKE_CXX_FLAGS[A-Z_]*|CMAKE_[A-Z]+_LINKER_FLAGS[A-Z_]*|KOSTICKOVNA_(HARDENING|INSTALL_GAMESDIR)):' \
  "$build/CMakeCache.txt")
unset CXXFLAGS CPPFLAGS LDFLAGS CXX
# The date is given to the configure step alone, which takes it from git for
# a checkout; the build and cpack have to carry it on by themselves.
unset SOURCE_DATE_EPOCH
# The copy's builds lie where the first does relative to its sources (in them
# for build/ or a distribution's obj-<arch>/, or beside them): moc's output
# includes the headers by a relative path, which the debug information keeps.
# Their folders are named after the first's with the variant appended.
second=$(realpath -m "$copy/$(realpath -m --relative-to="$src" "$build")")
[[ $second == "$work"/* && ! -e $second ]] || second=$work/second-build
# The copy is built through ccache, afresh with a cache of its own (an object
# made in the first folder would hide a difference that the folder makes) and
# even where the caller turned ccache off with CCACHE_DISABLE; and without it.
variants=()
if command -v ccache >/dev/null; then
  variants+=(ccache)
else
  echo "ccache is not installed: the copy is built without it only"
fi
variants+=(no-ccache)
unset CCACHE_DISABLE
export CCACHE_DIR=$work/ccache

mkdir -p "$work/first"
first_deb=$(make_deb "$build" "$work/first")
for variant in "${variants[@]}"; do
  dir=$second-$variant
  ccache_setting=-DKOSTICKOVNA_CCACHE=ON
  [[ $variant == ccache ]] || ccache_setting=-DKOSTICKOVNA_CCACHE=OFF
  SOURCE_DATE_EPOCH=$epoch cmake -S "$copy" -B "$dir" -G Ninja "${settings[@]}" "$ccache_setting" \
    -DBUILD_TESTING=OFF >"$work/configure-$variant.log" 2>&1 \
    || { cat "$work/configure-$variant.log" >&2; fail "configuring the build $variant failed"; }
  if [[ $variant == ccache ]] && ! grep -q ccache "$dir/CMakeFiles/rules.ninja"; then
    fail "the build meant to go through ccache does not"
  fi
  cmake --build "$dir" -j "$(nproc)" >"$work/build-$variant.log" 2>&1 \
    || { tail -n 30 "$work/build-$variant.log" >&2; fail "the build $variant failed"; }
  mkdir -p "$work/$variant"
  deb=$(make_deb "$dir" "$work/$variant")
  if ! cmp "$first_deb" "$deb"; then
    if command -v diffoscope >/dev/null; then
      diffoscope "$first_deb" "$deb" >&2 || true
    else
      echo "(diffoscope would show where they differ)" >&2
    fi
    fail "two builds of the same sources gave different packages ($build, and $dir $variant)"
  fi
  echo "$(basename "$first_deb"): the same bytes from $build and from $dir ($variant)"
done
