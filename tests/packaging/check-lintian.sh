#!/usr/bin/env bash
# Debian's package checker on the .deb made from the finished build: no error
# and no warning. Infos it reports are printed; those that cannot apply are
# overridden, each with its reason, in packaging/lintian-overrides.
# Usage: check-lintian.sh <build dir>
set -euo pipefail
build=$1

source "$(dirname "$0")/common.sh"
need cpack:cmake lintian

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
deb=$(make_deb "$build" "$out")

# Pedantic and experimental tags too, so nothing is hidden; only E: and W: fail.
# lintian warns on stderr when it runs as root, which is no finding.
# Its scratch databases go to the scratch folder, which is removed at the end.
mkdir "$out/tmp"
report=$(TMPDIR=$out/tmp lintian --info --pedantic --display-experimental --show-overrides "$deb" 2>"$out/lintian.err") \
  || { cat "$out/lintian.err" >&2; echo "$report" >&2; fail "lintian failed on $(basename "$deb")"; }
echo "$report"
if grep -E '^[EW]: ' <<<"$report" >&2; then
  fail "lintian reports errors or warnings on $(basename "$deb")"
fi
# An override that no longer matches anything is stale and should go.
if grep -E 'unused-override|mismatched-override' <<<"$report" >&2; then
  fail "packaging/lintian-overrides has an override lintian no longer needs"
fi
echo "lintian: no errors, no warnings"
