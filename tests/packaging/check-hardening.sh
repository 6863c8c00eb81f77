#!/usr/bin/env bash
# Debian's hardening-check on the game as built and as installed stripped (as
# the .deb has it): every protection present.
#
# Two of its verdicts cannot be "yes" on Debian 12 whatever the flags, so for
# those the evidence is checked directly instead:
# - Control flow integrity: the executable carries the IBT/SHSTK mark only if
#   every object linked in does, and Debian 12's C start files (crti.o and
#   friends) are built without it. The game's own objects must carry it.
# - Fortify: glibc checks a call only when the compiler cannot prove its size
#   safe. A binary whose fortifiable calls were all proven safe shows "only
#   unprotected functions" although it was built with _FORTIFY_SOURCE; every
#   game source must have been compiled with it, optimised.
# Usage: check-hardening.sh <build dir>
set -euo pipefail
build=$1

source "$(dirname "$0")/common.sh"
need hardening-check:devscripts readelf:binutils gcc

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr --strip >/dev/null || fail "cmake --install failed"
installed=$(find "$root/usr" -type f -name kostickovna -perm -u+x)
[[ -n "$installed" ]] || fail "no installed kostickovna program"

# The game's own sources and objects, from the compile commands.
commands=$build/compile_commands.json
[[ -f "$commands" ]] || fail "no $commands"
commands_of_game=$(grep -o '"command": "[^"]*"' "$commands" | grep -E ' -o (app|shared)/' || true)
mapfile -t game_objects < <(sed -n 's/.* -o \([^ ]*\) .*/\1/p' <<<"$commands_of_game")
[[ ${#game_objects[@]} -gt 0 ]] || fail "no game objects listed in $commands"

start_files_marked=yes
for start in Scrt1.o crti.o crtn.o; do
  path=$(gcc -print-file-name="$start")
  readelf -n "$path" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK' || start_files_marked=no
done

check() {
  local binary=$1 report
  report=$(hardening-check --verbose "$binary" 2>&1) || true
  echo "$report"
  while IFS= read -r line; do
    [[ "$line" == *": no"* ]] || continue
    case "$line" in
      *"Control flow integrity: no, not found!"*)
        [[ "$start_files_marked" == no ]] || fail "$binary: no control-flow protection mark, though the C start files have it"
        for object in "${game_objects[@]}"; do
          readelf -n "$build/$object" | grep -q 'x86 feature: IBT, SHSTK' \
            || fail "$object was compiled without control-flow protection (-fcf-protection)"
        done
        echo "  (control-flow mark: the game's objects have it; the C start files do not)"
        ;;
      *"Branch Protection: no, not found!"*)
        # Debian 13's hardening-check asks every binary for AArch64's branch
        # protection (BTI, PAC); x86's counterpart is the control-flow mark.
        [[ "$(uname -m)" != aarch64 ]] || fail "$binary: $line"
        echo "  (branch protection: an AArch64 mark; this is $(uname -m))"
        ;;
      *"Fortify Source functions: no, only unprotected functions found!"*)
        while IFS= read -r command; do
          [[ "$command" == *-D_FORTIFY_SOURCE=[23]* && "$command" =~ \ -O[23s]\  ]] \
            || fail "not compiled optimised with _FORTIFY_SOURCE: $command"
        done <<<"$commands_of_game"
        echo "  (fortify: every game source built with _FORTIFY_SOURCE; no call left to check)"
        ;;
      *) fail "$binary: $line" ;;
    esac
  done <<<"$report"
  grep -q 'Stack protected: yes' <<<"$report" || fail "$binary: no stack protector"
  grep -q 'Immediate binding: yes' <<<"$report" || fail "$binary: no immediate binding"
  grep -q 'Read-only relocations: yes' <<<"$report" || fail "$binary: no read-only relocations"
  grep -q 'Position Independent Executable: yes' <<<"$report" || fail "$binary: not position independent"
}

check "$build/app/kostickovna"
check "$installed"
echo "hardening: every protection present"
