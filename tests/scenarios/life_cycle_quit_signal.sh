#!/usr/bin/env bash
# A quit signal in the middle of a game takes the background path before the
# app ends: SIGTERM (and SIGINT) to a headless endless game after two valid
# throws pauses it and writes the save record, so the next launch has the
# throws of that game. Headless runs read no window events: the signal
# reaches the app loop by itself.
source "$(dirname "$0")/launch.bash"

# quit_mid_game SIGNAL DATA_DIR: two throws, then waits far longer than the
# test; the signal comes once the script has printed that the throws are in.
quit_mid_game() {
    local pid i
    printf '%s\n' "wait 4.5" "$(start_game Endless Quin)" "throw 0 260" "throw 1" "wait 0.5" \
        "print MainScriptObj:MainScript.curScreen" > "$work/s.txt"
    for ((i = 0; i < 20; i++)); do echo "wait 3600" >> "$work/s.txt"; done
    "$exe" --headless --seed 1 --config "$offline" --data-dir "$2" --script "$work/s.txt" >"$work/out.txt" 2>&1 &
    pid=$!
    for ((i = 0; i < 600; i++)); do
        grep -q "curScreen = " "$work/out.txt" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    grep -q "curScreen = InGame" "$work/out.txt" || { cat "$work/out.txt" >&2; kill -KILL "$pid"; exit 1; }
    kill "-$1" "$pid"
    local code=0
    wait "$pid" || code=$?
    if [ "$code" -ne 0 ] || ! grep -q "app: quitting on $1; paused and saved first" "$work/out.txt"; then
        cat "$work/out.txt" >&2
        echo "exit code $code after $1" >&2
        exit 1
    fi
}

for sig in SIGTERM SIGINT; do
    quit_mid_game "$sig" "$work/data-$sig"
    launch "$offline" "$work/data-$sig" "wait 4.5
expect MainScriptObj:MainScript.saveData.totalThrows == 2
expect MainScriptObj:MainScript.saveData.playerNames[0] == Quin"
done
echo "a quit signal pauses and saves"
