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
