#!/usr/bin/env bash
# The high-score client against a local server that answers what a broken
# service might (high_scores_server.py, on a free loopback port):
# - a first launch whose start-up fetch gets HTTP 500 and whose first opening
#   of TOP 25 gets 24 lines shows the error text and the game plays on;
#   reopening the screen fetches again and draws the table; a row with an
#   empty id is not the new player's (whose id is empty too), so the extra
#   row shows instead;
# - with the service failing, a tap on the error text fetches again and draws
#   the table once the service answers, without leaving the screen;
# - a submission sends the form fields in their order, the key from the
#   environment, and the key shows in no output.
source "$(dirname "$0")/launch.bash"
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
key=Hs4Kq8Wn2Pz6Rt1Vy5B
P=Canvas/AllParent/HighScores/HighScoresParent
C=$P/Panel/ScrollArea/Contents

python3 - "$work" <<'EOF'
import sys
rows = ["P%dXYZ,Name %d,%d" % (i, i, 1000 - 37 * i) for i in range(25)]
rows[5] = ",Nobody,815"
open(sys.argv[1] + "/good.txt", "w").write("\n".join(rows) + "\n")
open(sys.argv[1] + "/short.txt", "w").write("\n".join(rows[:24]))
EOF

# serve REPLY...: a fresh server answering the table requests with the replies in turn.
serve() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null || true
    rm -f "$work/port" "$work/posts.txt" "$work/gets.txt"
    python3 "$(dirname "$0")/high_scores_server.py" "$work/port" "$work" "$@" &
    server=$!
    for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
    echo "{\"highScoresBaseUrl\": \"http://127.0.0.1:$(cat "$work/port")\", \"consentBaseUrl\": \"http://127.0.0.1:9\"}" \
        > "$work/local.json"
}
run() {
    SWISHLINE_HIGHSCORE_KEY=$key launch "$work/local.json" "$1" "$2"
    cat "$work/out.txt" >> "$work/all.txt"
}

serve status:500 "$work/short.txt" "$work/good.txt"
run "$work/first" "wait 4.5
expect HighScoresScriptObj:HighScoresScript.ywHighScoresGetError == 1
expect log High scores not fetched:
tap Canvas/AllParent/MainMenu/HighScoresBtn
wait 1.5
expect MainScriptObj:MainScript.curScreen == HighScores
expect log High scores not read: 24 lines instead of 25
expect $P/Panel/ErrorText:active == 1
expect $P/Panel/ScrollArea:active == 0
expect $P/LoadingRound:active == 0
expect $P/Panel/OutPlace:active == 0
key escape
wait 1.5
expect MainScriptObj:MainScript.curScreen == MainMenu
tap Canvas/AllParent/MainMenu/HighScoresBtn
wait 1.5
expect HighScoresScriptObj:HighScoresScript.ywHighScoresGetError == 0
expect $P/Panel/ErrorText:active == 0
expect $P/Panel/ScrollArea:active == 1
expect $C/Row5/Name:text == Nobody
expect $C/Row5:Image.color == \"0,0,0,0.3529412\"
expect $C/YouLabel:active == 0
expect $P/Panel/OutPlace:active == 1
expect $P/Panel/OutPlace/Row/Name:text == Player
expect $P/Panel/OutPlace/Row/Rank/Text:text == 1819"
[ "$(grep -c '^/games/highscores/get-scores.php?id=12$' "$work/gets.txt")" = 3 ] || {
    echo "FAIL: expected three table requests" >&2
    cat "$work/gets.txt" >&2
    exit 1
}
[ ! -e "$work/posts.txt" ] || { echo "FAIL: a first launch submitted" >&2; exit 1; }

serve status:503 status:503 status:503 "$work/good.txt"
run "$work/retry" "wait 4.5
tap Canvas/AllParent/MainMenu/HighScoresBtn
wait 1.5
expect $P/Panel/ErrorText:active == 1
tap $P/Panel/ErrorText
wait 1.5
expect $P/Panel/ErrorText:active == 1
expect HighScoresScriptObj:HighScoresScript.ywHighScoresGetError == 1
tap $P/Panel/ErrorText
wait 1.5
expect MainScriptObj:MainScript.curScreen == HighScores
expect HighScoresScriptObj:HighScoresScript.ywHighScoresGetError == 0
expect $P/Panel/ErrorText:active == 0
expect $P/Panel/ScrollArea:active == 1
expect $C/Row0/Name:text == Name 0"
[ "$(grep -c '^/games/highscores/get-scores.php?id=12$' "$work/gets.txt")" = 4 ] || {
    echo "FAIL: expected four table requests, two of them from taps on the error text" >&2
    cat "$work/gets.txt" >&2
    exit 1
}

serve "$work/good.txt"
mkdir -p "$work/later"
echo '{"ywPlayerID":"ME12345678","perfectDunks":200,"playerNames":["Zed","Player 2","Player 3","Player 4"]}' \
    > "$work/later/save.dat"
run "$work/later" "wait 2
expect log YW Debug: score saved"
want="secretKey=$key&playerName=Zed&gameScore=200&gameId=12&uid=ME12345678&pl=2"
[ "$(cat "$work/posts.txt")" = "$want" ] || {
    echo "FAIL: the submission was" >&2
    cat "$work/posts.txt" >&2
    exit 1
}
if grep -qF "$key" "$work/all.txt"; then
    echo "FAIL: the submission key appears in the game's output" >&2
    exit 1
fi
echo "4 passed, 0 failed"
