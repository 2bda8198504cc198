# Shared by the shell scenarios (sourced, so not a test of its own): the
# executable from the first argument, a scratch folder removed on exit, the
# offline settings, and one headless launch of the game on a script.
set -euo pipefail
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
offline="$(dirname "${BASH_SOURCE[0]}")/offline.json"

# launch CONFIG DATA_DIR SCRIPT_TEXT [SEED]: runs the script; the game's output
# stays in $work/out.txt and is shown when the run fails.
launch() {
    printf '%s\n' "$3" > "$work/s.txt"
    "$exe" --headless --seed "${4:-1}" --config "$1" --data-dir "$2" --script "$work/s.txt" >"$work/out.txt" 2>&1 || {
        cat "$work/out.txt" >&2
        return 1
    }
}

# start_game MODE NAME: script lines that open a game of MODE (TimeTrial,
# Endless or Practice) from the main menu, the first player named NAME, and
# close the help screen.
start_game() {
    printf '%s\n' "tap Canvas/AllParent/MainMenu/$1Btn" "wait 1" "tap Canvas/AllParent/EnterName/NamePlayerBtn0" \
        "wait 0.8" "type $2" "key escape" "wait 0.8" "tap Canvas/AllParent/EnterName/StartGameBtn" "wait 1.5" \
        "tap Canvas/AllParent/Help" "wait 1.5"
}

# start_scores: swishline-scores (built beside the game) on a free loopback
# port over $work/scores.db and the key file $work/keys, logging to
# $work/server.log, stopped on exit; sets $port and writes $work/online.json,
# the settings that point the game at it (consent at a closed port).
server=
start_scores() {
    local scores
    scores="$(dirname "$exe")/server/swishline-scores"
    trap '[ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null; rm -rf "$work"' EXIT
    : >"$work/server.log"  # exists before the loop below reads it, whenever the server starts
    "$scores" --listen 127.0.0.1:0 --db "sqlite:$work/scores.db" --key-file "$work/keys" 2>"$work/server.log" &
    server=$!
    port=
    for _ in $(seq 100); do
        port=$(sed -n 's|.*listening on http://127\.0\.0\.1:\([0-9]*\).*|\1|p' "$work/server.log")
        [ -n "$port" ] && break
        sleep 0.05
    done
    [ -n "$port" ] || { cat "$work/server.log" >&2; return 1; }
    echo "{\"highScoresBaseUrl\": \"http://127.0.0.1:$port\", \"consentBaseUrl\": \"http://127.0.0.1:9\"}" > "$work/online.json"
}
