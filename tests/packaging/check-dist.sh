#!/usr/bin/env bash
# The release tarball: made twice from the committed tree it gives the same
# bytes, holds exactly the committed files under one top folder and no
# version control, carries the commit's time for the build's dates, and the
# tree unpacked from it configures, builds and passes the rules tests.
# In a tree that is itself unpacked from a tarball there is no commit to make
# one from, and the check is skipped (exit 77).
# Usage: check-dist.sh <source dir> <version> <build type>
set -euo pipefail
src=$1 version=$2 build_type=${3:-}

source "$(dirname "$0")/common.sh"
need git tar gzip cmp:diffutils cmake ninja:ninja-build

if ! git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: the release tarball is made from one"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
name=kostickovna-$version
"$src/tools/dist" "$version" "$work/one" >/dev/null
"$src/tools/dist" "$version" "$work/two" >/dev/null
tarball=$work/one/$name.tar.gz
cmp "$tarball" "$work/two/$name.tar.gz" || fail "two tarballs of one commit differ"

diff <(git -C "$src" ls-files | sed "s|^|$name/|" | sort) \
     <(tar -tzf "$tarball" | grep -v '/$' | sort) >&2 \
  || fail "the tarball does not hold exactly the committed files under $name/"

tar -xzf "$tarball" -C "$work"
tree=$work/$name
[[ ! -e "$tree/.git" ]] || fail "the tarball carries version control"
epoch=$(git -C "$src" log -1 --format=%ct)
[[ "$(cat "$tree/packaging/source-date-epoch")" == "$epoch" ]] \
  || fail "packaging/source-date-epoch in the tarball is not the commit's time $epoch"

# No SOURCE_DATE_EPOCH from outside: the tree's own file gives the date.
unset SOURCE_DATE_EPOCH
cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" \
  >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; fail "the unpacked tree does not configure"; }
grep -qx -- "-- Source date (SOURCE_DATE_EPOCH): $epoch" "$work/configure.log" \
  || fail "the build from the tarball does not take the commit's time $epoch as its date"
cmake --build "$tree/build" -j "$(nproc)" --target core_tests >"$work/build.log" 2>&1 \
  || { tail -n 30 "$work/build.log" >&2; fail "the rules tests do not build from the tarball"; }
"$tree/build/tests/core_tests" --gtest_brief=1 || fail "the rules tests fail when built from the tarball"
echo "$name.tar.gz: reproducible, the committed files, and the rules tests pass from it"
