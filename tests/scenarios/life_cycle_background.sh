#!/usr/bin/env bash
# Going to the background (a phone's home key, a minimised window) in the
# middle of a time trial pauses it as the pause button would and writes the
# save record; coming back leaves it paused. The run then ends without any
# other save moment, and the next launch still has the throws of that game.
source "$(dirname "$0")/launch.bash"

run() { launch "$offline" "$work/data" "$1"; }

run "wait 4.5
$(start_game TimeTrial Fay)
throw 0 260
throw 1
wait 0.5
expect MainScriptObj:MainScript.curScreen == InGame
background
wait 1.5
expect log app: in the background
expect MainScriptObj:MainScript.curScreen == Pause
expect MainScriptObj:MainScript.bGamePaused == 1
foreground
wait 1.5
expect log app: back in the foreground
expect MainScriptObj:MainScript.curScreen == Pause
expect MainScriptObj:MainScript.bGamePaused == 1
expect MainScriptObj:MainScript.saveData.totalThrows == 2"

run "wait 4.5
expect MainScriptObj:MainScript.saveData.totalThrows == 2
expect MainScriptObj:MainScript.saveData.playerNames[0] == Fay"

# In the menus, going to the background only saves: no screen changes.
run "wait 4.5
background
wait 1
foreground
wait 1
expect MainScriptObj:MainScript.curScreen == MainMenu"
echo "background pauses and saves"
