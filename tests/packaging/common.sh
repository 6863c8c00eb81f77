# Sourced by the packaging checks: a failure with its reason, the tools a
# check needs, and the .deb of a finished build made in a scratch directory.

fail() { echo "FAIL: $*" >&2; exit 1; }

# need TOOL[:PACKAGE]...: skips the check, naming the first tool that is not
# installed (tests/support/need).
need() {
  "$(dirname "${BASH_SOURCE[0]}")/../support/need" "$@" || exit
}

# make_deb BUILD_DIR OUT_DIR: runs cpack into OUT_DIR, not into the build
# directory, so a package made with `make package` is neither overwritten nor
# mistaken for this one; prints the .deb's path.
make_deb() {
  local build=$1 out=$2 deb
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 \
    || { cat "$out/cpack.log" >&2; fail "cpack -G DEB failed"; }
  deb=$(echo "$out"/kostickovna_*.deb)
  [[ -f "$deb" ]] || { ls "$out" >&2; fail "cpack made no .deb"; }
  echo "$deb"
}
