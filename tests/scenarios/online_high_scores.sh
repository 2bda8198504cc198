#!/usr/bin/env bash
# The online top 25 against the real high-score service on a free loopback
# port (SQLite in the scratch folder, a table of 25 imported first):
# - a player listed 4th sees the table with their row green and marked, the
#   list scrolled to it, no extra row; their count beats the 25th, so the
#   start-up fetch submits it and the table then carries their saved name;
# - a player 5 below the 25th gets the extra row "107 Player 107" under a
#   raised panel, can drag and wheel the list, and submits nothing; neither
#   does a player equal to the 25th;
# - a finished game submits the lifetime count again under the name entered;
# - without a key nothing is submitted and the log says why;
# - the key never shows in the output of the game or of the service.
source "$(dirname "$0")/launch.bash"
scores="$(dirname "$exe")/server/swishline-scores"
key=Qx7Lm2Vb9Tr4Ne8Kd1Z
P=Canvas/AllParent/HighScores/HighScoresParent
C=$P/Panel/ScrollArea/Contents

# The table: long names, the 4th row "ME12345678" (Zed, 889), the 25th score 112.
python3 - "$work/table.txt" <<'EOF'
import sys
names = ["Maximilian Magnifico", "Anastasia Featherby", "Bartholomew Longbow", "Zed", "WWWWWWWWWWWWWWWWWWWW"]
with open(sys.argv[1], "w") as f:
    for i in range(25):
        uid = "ME12345678" if i == 3 else "PLAYER" + "123456789ABCDEFGHKLMNPQRSTUVWXYZ"[i] + "XYZ"
        name = names[i] if i < len(names) else "Christopherson %d" % i
        f.write("%s,%s,%d\n" % (uid, name, 1000 - 37 * i))
EOF
(umask 077; echo "12 $key" > "$work/keys")
"$scores" admin --db "sqlite:$work/scores.db" import 12 "$work/table.txt" >/dev/null
start_scores

# save FOLDER ID PERFECT_DUNKS NAME: a save record of an earlier launch.
save() {
    mkdir -p "$1"
    echo "{\"ywPlayerID\":\"$2\",\"perfectDunks\":$3,\"playerNames\":[\"$4\",\"Player 2\",\"Player 3\",\"Player 4\"]}" > "$1/save.dat"
}
# run FOLDER SCRIPT: one launch against the service with the key in the environment.
run() {
    SWISHLINE_HIGHSCORE_KEY=$key launch "$work/online.json" "$1" "$2"
    cat "$work/out.txt" >> "$work/all.txt"
}
posts() { grep -c 'POST /games/highscores/submit-score.php' "$work/server.log" || true; }
open="wait 4.5
tap Canvas/AllParent/MainMenu/HighScoresBtn
wait 1.5
expect MainScriptObj:MainScript.curScreen == HighScores
expect HighScoresScriptObj:HighScoresScript.ywHighScoresGetError == 0
expect $P/Panel/ScrollArea:active == 1
expect $P/Panel/ErrorText:active == 0
expect $P/LoadingRound:active == 0"

save "$work/listed" ME12345678 889 Zed
run "$work/listed" "$open
expect Canvas/AllParent/MainMenu/HighScoresBtn/Badge:active == 0
expect log YW Debug: ok: best score 889
expect $C/Row3:Image.color == \"0,1,0,0.47058824\"
expect $C/Row2:Image.color == \"0,0,0,0.3529412\"
expect $C/Row3/YouLabel:active == 1
expect $C:RectTransform.anchoredPosition == \"0,160\"
expect $P/Panel/OutPlace:active == 0
expect $P/Panel:RectTransform.offsetMin == \"24,220\"
expect $C/Row3/Name:text == Zed
expect $C/Row3/Score:text == 889
expect $C/Row0/Name:text contains Maximilian
expect $C/Row4/Name:text contains …
expect $C/Row0/Rank/Medal:Image.sprite == medal_1
expect $C/Row2/Rank/Medal:Image.sprite == medal_3
expect $C/Row24/Rank/Text:text == 25
expect $C/Row24/Score:text == 112
expect HighScoresScriptObj:HighScoresScript.ywHighScoresMinScoreVal == 112"
[ "$(posts)" = 1 ] || { echo "FAIL: the start-up fetch did not submit once" >&2; exit 1; }

save "$work/below" NEWPLAYER1 107 ""
run "$work/below" "$open
expect $P/Panel/OutPlace:active == 1
expect $P/Panel/OutPlace/Row/Rank/Text:text == 107
expect $P/Panel/OutPlace/Row/Name:text == Player
expect $P/Panel/OutPlace/Row/Score:text == 107
expect $P/Panel:RectTransform.offsetMin == \"24,302\"
expect $C/YouLabel:active == 0
expect $C/Row3:Image.color == \"0,0,0,0.3529412\"
expect $C:RectTransform.anchoredPosition == \"0,0\"
swipe 270 300 270 700 0.3
wait 1
expect $C:RectTransform.anchoredPosition != \"0,0\"
wheel 270 500 50
frames 2
expect $C:RectTransform.anchoredPosition == \"0,0\""
save "$work/equal" EQUALPLAYR 112 Eve
run "$work/equal" "$open
expect $P/Panel/OutPlace/Row/Rank/Text:text == 27"
[ "$(posts)" = 1 ] || { echo "FAIL: a count not above the 25th was submitted" >&2; exit 1; }

# A finished endless game (three misses) submits the lifetime count under the name entered.
save "$work/game" ME12345678 889 Zed
run "$work/game" "wait 4.5
tap Canvas/AllParent/MainMenu/EndlessBtn
wait 1
tap Canvas/AllParent/EnterName/NamePlayerBtn0
wait 0.8
key backspace
key backspace
key backspace
type Cy
key escape
wait 0.8
tap Canvas/AllParent/EnterName/StartGameBtn
wait 1.5
tap Canvas/AllParent/Help
wait 1.5
throw 0 260
wait 3
throw 4 -260
wait 3
throw 3 260
wait 3
expect MainScriptObj:MainScript.bGameComplete == 1
expect MainScriptObj:MainScript.saveData.perfectDunks == 889
expect log YW Debug: ok: best score 889"
[ "$(posts)" = 3 ] || { echo "FAIL: the finished game was not submitted (posts: $(posts))" >&2; exit 1; }
# The same count renames nobody: the name is the one that came with the best.
"$scores" admin --db "sqlite:$work/scores.db" top 12 5 | grep -qx 'ME12345678,Zed,889' || {
    echo "FAIL: the service does not hold the game's submission" >&2
    "$scores" admin --db "sqlite:$work/scores.db" top 12 5 >&2
    exit 1
}

save "$work/nokey" NKEYPLAYR1 500 Kim
launch "$work/online.json" "$work/nokey" "wait 4.5
expect log High score not submitted: no submission key"
cat "$work/out.txt" >> "$work/all.txt"
[ "$(posts)" = 3 ] || { echo "FAIL: a submission went out without a key" >&2; exit 1; }

if grep -qF "$key" "$work/all.txt" "$work/server.log"; then
    echo "FAIL: the submission key appears in the output" >&2
    exit 1
fi
echo "6 passed, 0 failed"
