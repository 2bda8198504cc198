#!/usr/bin/env bash
# The console over two launches with one data folder: the first launch needs
# ten taps on the version label, and opening the console leaves a preference
# behind, so after a restart a single tap opens it.
source "$(dirname "$0")/launch.bash"

run() { launch "$offline" "$work/data" "$1"; }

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
