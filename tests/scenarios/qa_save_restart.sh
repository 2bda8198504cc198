#!/usr/bin/env bash
# The save record and the preference store survive a restart: a first launch
# switches the sound off (saved when Settings is left), enters a name (saved
# when the game starts) and ends an endless game with a best score (saved at
# the end); the second launch with the same data folder reads all of it back
# and counts itself as the second launch.
source "$(dirname "$0")/launch.bash"

run() { launch "$offline" "$work/data" "$1"; }

run "wait 4.5
expect MainScriptObj:MainScript.startupCounter == 1
tap Canvas/AllParent/MainMenu/ButtonsParent/Group/SettingsBtn
wait 1
tap Canvas/AllParent/Settings/SoundEnabled
frames 2
expect MainScriptObj:MainScript.saveData.soundEnabled == 0
tap Canvas/AllParent/Settings/BackBtn
wait 1
$(start_game Endless Zed)
throw 2
wait 3
throw 0 260
wait 3
throw 4 -260
wait 3
throw 3 260
wait 3
expect MainScriptObj:MainScript.curScreen == GameOver
expect MainScriptObj:MainScript.saveData.bestEndless == 1"
test -s "$work/data/save.dat"
cp "$work/data/save.dat" "$work/save1.dat"
grep -q '"startupCounter":1' "$work/data/prefs.json"

run "wait 4.5
expect MainScriptObj:MainScript.startupCounter == 2
expect MainScriptObj:MainScript.saveData.soundEnabled == 0
expect MainScriptObj:MainScript.saveData.playerNames[0] == Zed
expect MainScriptObj:MainScript.saveData.bestEndless == 1
expect MainScriptObj:MainScript.saveData.totalMissed == 3
expect MainScriptObj:MainScript.saveData.totalThrows == 4
expect Canvas/AllParent/EnterName/NamePlayerBtn0/Text:text == Zed
tap Canvas/AllParent/MainMenu/ButtonsParent/Group/SettingsBtn
wait 1
expect Canvas/AllParent/Settings/SoundEnabled:value == 0
expect Canvas/AllParent/Settings/Card/SoundIcon/Off:active == 1
expect Canvas/AllParent/Settings/Card/SoundIcon/On:active == 0"
grep -q '"startupCounter":2' "$work/data/prefs.json"
echo "2 passed, 0 failed"
