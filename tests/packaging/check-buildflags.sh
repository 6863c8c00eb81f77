#!/usr/bin/env bash
# Whether the build adds Debian's hardening flags of its own: only to a
# Release, RelWithDebInfo or MinSizeRel build without the caller's flags, or
# when asked outright; and no build type stops configuring on a machine
# without dpkg-buildflags. packaging/BuildFlags.cmake is configured on its own
# (buildflags-probe) once a case.
# Usage: check-buildflags.sh <source dir>
set -euo pipefail
src=$1

source "$(dirname "$0")/common.sh"
need cmake ninja:ninja-build c++:g++ dpkg-buildflags:dpkg-dev

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A machine without dpkg-buildflags: every other program, and CMake told
# not to look in the system's own program folders.
mkdir "$work/bin"
cp -s /usr/bin/* "$work/bin/" 2>/dev/null || true
rm "$work/bin/dpkg-buildflags"

failures=0
# expect RESULT DPKG BUILD_TYPE [VAR=VALUE... --] [CMAKE_ARG...]: configuring
# with that build type, environment and arguments, with dpkg-buildflags
# (DPKG=with) or without it, gives KOSTICKOVNA_HARDENING=RESULT, or fails
# naming dpkg-buildflags (RESULT=fails).
expect() {
  local result=$1 dpkg=$2 type=$3 environment=() status=0 got
  shift 3
  if [[ " $* " == *" -- "* ]]; then
    while [[ $1 != -- ]]; do environment+=("$1"); shift; done
    shift
  fi
  local case="$type ${environment[*]} $* ($dpkg dpkg-buildflags)"
  local build=$work/build path=$PATH hide=()
  rm -rf "$build"
  if [[ $dpkg == without ]]; then
    path=$work/bin
    hide=("-DCMAKE_IGNORE_PATH=/usr/bin;/bin")
  fi
  env -u CXXFLAGS -u LDFLAGS -u CPPFLAGS PATH="$path" SOURCE_DATE_EPOCH=1711929600 "${environment[@]}" \
    cmake -S "$(dirname "$0")/buildflags-probe" -B "$build" -G Ninja -DKOSTICKOVNA_SOURCE_DIR="$src" \
      -DCMAKE_BUILD_TYPE="$type" "${hide[@]}" "$@" >"$work/log" 2>&1 || status=$?
  if [[ $result == fails ]]; then
    if ((status == 0)) || ! grep -q "dpkg-buildflags is missing" "$work/log"; then
      echo "$case: configured, or failed for another reason than dpkg-buildflags" >&2
      failures=$((failures + 1))
    fi
    return
  fi
  if ((status != 0)); then
    tail -n 20 "$work/log" >&2
    echo "$case: configuring failed" >&2
    failures=$((failures + 1))
    return
  fi
  got=$(sed -n 's/^KOSTICKOVNA_HARDENING:BOOL=//p' "$build/CMakeCache.txt")
  if [[ $got != "$result" ]]; then
    echo "$case: KOSTICKOVNA_HARDENING=$got, expected $result" >&2
    failures=$((failures + 1))
  fi
}

# result dpkg-buildflags build type      caller's environment, arguments
expect ON    with    Release
expect ON    with    RelWithDebInfo
expect OFF   with    Debug
expect OFF   with    None
expect OFF   with    ""
expect OFF   with    RelWithDebInfo  "CXXFLAGS=-O2 -g" --
expect OFF   with    Release         "LDFLAGS=-Wl,-z,relro" --
expect ON    with    Release         "CXXFLAGS=-O2 -g" -- -DKOSTICKOVNA_HARDENING=ON
expect OFF   without None
expect OFF   without RelWithDebInfo
expect OFF   without Release
expect fails without Release        -DKOSTICKOVNA_HARDENING=ON

((failures == 0)) || fail "$failures of the cases above went wrong"
echo "hardening: added only where the caller gave no flags of its own, or asked for it"
