#!/usr/bin/env bash
# The console over two launches with one data folder: the first launch needs
# ten taps on the version label, and opening the console leaves a preference
# behind, so after a restart a single tap opens it.
set -euo pipefail
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
config="$(dirname "$0")/offline.json"

run() {  # run SCRIPT
    printf '%s\n' "$1" > "$work/s.txt"
    "$exe" --headless --seed 1 --config "$config" --data-dir "$work/data" --script "$work/s.txt" >"$work/out.txt" 2>&1 || {
        cat "$work/out.txt" >&2
        return 1
    }
}

taps=$(for _ in $(seq 9); do echo "tap Canvas/AllParent/About/BG/TextGroup/Version"; done)
run "wait 4.5
tap Canvas/AllParent/MainMenu/ButtonsParent/Group/AboutBtn
wait 1
$taps
wait 1
expect MainScriptObj:MainScript.curScreen == About
tap Canvas/AllParent/About/BG/TextGroup/Version
wait 1
expect MainScriptObj:MainScript.curScreen == Console"
grep -q '"consoleActivated":1' "$work/data/prefs.json"

run "wait 4.5
tap Canvas/AllParent/MainMenu/ButtonsParent/Group/AboutBtn
wait 1
expect MainScriptObj:MainScript.consoleTapCount == 0
tap Canvas/AllParent/About/BG/TextGroup/Version
wait 1
expect MainScriptObj:MainScript.consoleTapCount == 1
expect MainScriptObj:MainScript.curScreen == Console"
echo "2 passed, 0 failed"
