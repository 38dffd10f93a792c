#!/usr/bin/env bash
# The layering check on a small tree of known faults: it must fail and name exactly these.
set -uo pipefail
here=$(dirname "$0")
out=$("$here/../../../scripts/check_layers.sh" "$here/src")
status=$?
[ $status = 1 ] || { echo "expected exit status 1, got $status"; exit 1; }
diff <(echo "$out") "$here/expected.txt" || { echo "the check named other includes than expected"; exit 1; }
echo "the layering check names every upward and cross-screen include of the sample tree"
