#!/usr/bin/env bash
# Choosing a ball by tap and arrows, the random toggle, and OK: the design is
# on all five game balls after OK and again after a restart; OK right after
# the carousel appears never hides the arena; the help hand dismissed by a
# tap that picks a ball counts once in "ballChangedTimes"; a saved design out
# of range opens as design 0. On a 540 x 960
# screen the carousel's left neighbour of the front ball stands at (112, 502)
# and (270, 740) is empty background above the balls.
source "$(dirname "$0")/launch.bash"

run() { launch "$offline" "$work/data" "$1"; }

open_game="wait 4.5
$(start_game Practice Fay)"
tap_left_neighbour="down 112 502
frames 1
up 112 502
wait 1.2"

run "$open_game
tap Canvas/AllParent/InGame/SelectBallBtn
wait 1.5
expect Canvas/AllParent/BallSelect/RandomToggle:value == 0
expect Canvas/AllParent/BallSelect/ArrowsParent/LeftArrow:active == 0
expect Canvas/AllParent/BallSelect/ArrowsParent/RightArrow:active == 1
expect Canvas/AllParent/BallSelect/SetTitle:text == \"Set 1 of 2\"
expect BallSelectionParent/ballSelection/ball3/mesh:MeshRenderer.mainTexture == ball_03
# A tap on empty space changes nothing.
down 270 740
frames 1
up 270 740
frames 2
expect MainScriptObj:MainScript.saveData.curSelectedBall == 0
expect MainScriptObj:MainScript.ballSelRotationTarget == 0
expect MainScriptObj:MainScript.showBallSelectHelp == 1
expect Canvas/AllParent/BallSelect/HelpHand:active == 1
# Random on; the first pick turns it off again.
tap Canvas/AllParent/BallSelect/RandomToggle
frames 2
expect MainScriptObj:MainScript.saveData.randomBallEnabled == 1
$tap_left_neighbour
expect MainScriptObj:MainScript.saveData.curSelectedBall == 1
expect MainScriptObj:MainScript.ballSelRotationTarget == -45
expect MainScriptObj:MainScript.saveData.randomBallEnabled == 0
expect Canvas/AllParent/BallSelect/RandomToggle:value == 0
expect Canvas/AllParent/BallSelect/HelpHand:active == 0
$tap_left_neighbour
$tap_left_neighbour
expect MainScriptObj:MainScript.saveData.curSelectedBall == 3
# The arrows keep the carousel position and show only the one that applies.
tap Canvas/AllParent/BallSelect/ArrowsParent/RightArrow
frames 2
expect MainScriptObj:MainScript.saveData.curSelectedBall == 11
expect MainScriptObj:MainScript.ballSelRotationTarget == -135
expect Canvas/AllParent/BallSelect/SetTitle:text == \"Set 2 of 2\"
expect Canvas/AllParent/BallSelect/ArrowsParent/LeftArrow:active == 1
expect Canvas/AllParent/BallSelect/ArrowsParent/RightArrow:active == 0
expect BallSelectionParent/ballSelection/ball3/mesh:MeshRenderer.mainTexture == ball_11
expect BallSelectionParent/ballSelection/ball0/mesh:MeshRenderer.mainTexture == ball_08
tap Canvas/AllParent/BallSelect/ArrowsParent/LeftArrow
frames 2
expect MainScriptObj:MainScript.saveData.curSelectedBall == 3
expect Canvas/AllParent/BallSelect/ArrowsParent/RightArrow:active == 1
tap Canvas/AllParent/BallSelect/ArrowsParent/RightArrow
wait 1
tap Canvas/AllParent/BallSelect/OkBtn
wait 1.5
expect MainScriptObj:MainScript.curScreen == InGame
expect MainScriptObj:MainScript.bBallSelectionActive == 0
expect BallSelectionParent:active == 0
expect LevelParent:active == 1
expect BallsParent/0/ballMesh:MeshRenderer.mainTexture == ball_11
expect BallsParent/4/ballMesh:MeshRenderer.mainTexture == ball_11
# OK within 0.5 s of the carousel appearing: the arena is never hidden.
tap Canvas/AllParent/InGame/SelectBallBtn
frames 36
expect BallSelectionParent:active == 1
expect LevelParent:active == 1
tap Canvas/AllParent/BallSelect/OkBtn
wait 2
expect LevelParent:active == 1
expect MainScriptObj:MainScript.curScreen == InGame"
grep -q '"curSelectedBall":11' "$work/data/save.dat"
grep -q '"randomBallEnabled":0' "$work/data/save.dat"
grep -q '"ballChangedTimes":1' "$work/data/prefs.json"

# After a restart the game balls wear the saved design from the start; the
# random choice stored shows on the toggle, and the first swipe step turns it off.
run "wait 4.5
expect MainScriptObj:MainScript.saveData.curSelectedBall == 11
expect BallsParent/2/ballMesh:MeshRenderer.mainTexture == ball_11
$open_game
expect BallsParent/0/ballMesh:MeshRenderer.mainTexture == ball_11
tap Canvas/AllParent/InGame/SelectBallBtn
wait 1.5
expect Canvas/AllParent/BallSelect/SetTitle:text == \"Set 2 of 2\"
tap Canvas/AllParent/BallSelect/RandomToggle
wait 0.5
tap Canvas/AllParent/BallSelect/OkBtn
wait 1.5
expect MainScriptObj:MainScript.saveData.randomBallEnabled == 1
tap Canvas/AllParent/InGame/SelectBallBtn
wait 1.5
expect Canvas/AllParent/BallSelect/RandomToggle:value == 1
swipe 200 486 300 486 0.3
frames 2
expect MainScriptObj:MainScript.saveData.curSelectedBall == 12
expect MainScriptObj:MainScript.saveData.randomBallEnabled == 0
expect Canvas/AllParent/BallSelect/RandomToggle:value == 0
tap Canvas/AllParent/BallSelect/OkBtn
wait 1.5
expect BallsParent/0/ballMesh:MeshRenderer.mainTexture == ball_12"
grep -q '"curSelectedBall":12' "$work/data/save.dat"
# Only the first run's pick counted; the swipe that dismissed the hand in this run did not.
grep -q '"ballChangedTimes":1' "$work/data/prefs.json"

# A save record naming a design that does not exist opens on design 0 instead of
# reading past the sixteen.
sed -i 's/"curSelectedBall":12/"curSelectedBall":40/' "$work/data/save.dat"
run "$open_game
tap Canvas/AllParent/InGame/SelectBallBtn
wait 1.5
expect log saved ball design 40 does not exist
expect MainScriptObj:MainScript.saveData.curSelectedBall == 0
expect Canvas/AllParent/BallSelect/SetTitle:text == \"Set 1 of 2\"
expect BallSelectionParent/ballSelection/ball0/mesh:MeshRenderer.mainTexture == ball_00"
echo "3 passed, 0 failed"
