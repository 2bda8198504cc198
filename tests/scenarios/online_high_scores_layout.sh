#!/usr/bin/env bash
# TOP 25 as a phone of each size draws it, against the real high-score service
# on a free loopback port: scores of any 32-bit size show in full as received
# (2147483647 and 123456 are never cut), a long name beside a wide score gives
# way and ends in "…", the player's own row keeps its YOU marker clear of both,
# and the extra row of a player outside the table stands whole above the
# footer. Rendered offscreen at 540x960, 720x1280 and 1080x2160; SHOTS=DIR
# keeps the screenshots.
source "$(dirname "$0")/launch.bash"
scores="$(dirname "$exe")/server/swishline-scores"
P=Canvas/AllParent/HighScores/HighScoresParent
C=$P/Panel/ScrollArea/Contents

python3 - "$work/table.txt" <<'EOF2'
import sys
scores = [2147483647, 2147483646, 1999999999, 123456, 99999] + [5000 - 100 * i for i in range(20)]
with open(sys.argv[1], "w") as f:
    for i, s in enumerate(scores):
        uid = "ME12345678" if i == 1 else "PLAYER" + "123456789ABCDEFGHKLMNPQRSTUVWXYZ"[i] + "XYZ"
        name = "Maximilian Magnifico" if i < 3 else "Ann %d" % i
        f.write("%s,%s,%d\n" % (uid, name, s))
EOF2
"$scores" admin --db "sqlite:$work/scores.db" import 12 "$work/table.txt" >/dev/null 2>&1
(umask 077; echo "12 Lq3Rz8Vm1Tk6Wp2Nx9C" > "$work/keys")
start_scores

# show SIZE ID NAME CHECKS [PERFECT_DUNKS]: the screen opened by a player of that id at that size.
show() {
    mkdir -p "$work/$1-$2"
    echo "{\"ywPlayerID\":\"$2\",\"perfectDunks\":${5:-0},\"playerNames\":[\"$3\",\"Player 2\",\"Player 3\",\"Player 4\"]}" \
        > "$work/$1-$2/save.dat"
    printf '%s\n' "wait 4.5" "tap Canvas/AllParent/MainMenu/HighScoresBtn" "wait 1.5" "$4" \
        ${SHOTS:+"screenshot $SHOTS/top25_$1_$2.png"} > "$work/s.txt"
    "$exe" --headless --render offscreen --size "$1" --seed 1 --config "$work/online.json" --data-dir "$work/$1-$2" \
        --script "$work/s.txt" >"$work/out.txt" 2>&1 || { cat "$work/out.txt" >&2; return 1; }
}
for size in 540x960 720x1280 1080x2160; do
    show "$size" ME12345678 Zed "expect $C/Row0/Score:text == 2147483647
expect $C/Row2/Score:text == 1999999999
expect $C/Row3/Score:text == 123456
expect $C/Row0/Name:text contains …
expect $C/Row0/Name:text contains Maxim
expect $C/Row3/Name:text == Ann 3
expect $C/Row1/YouLabel:active == 1
expect $C/Row1/Name:text contains …
expect $C/Row1/Score:text == 2147483646
expect $P/Panel/OutPlace:active == 0"
    show "$size" OUTSIDER01 "Bartholomew Longbowman" "expect $P/Panel/OutPlace:active == 1
expect $P/Panel/OutPlace/Row/Rank/Text:text == 27
expect $P/Panel/OutPlace/Row/Score:text == 3100
expect $P/Panel/OutPlace/Row/Name:text contains Bartholomew" 3100
done
echo "6 passed, 0 failed"
