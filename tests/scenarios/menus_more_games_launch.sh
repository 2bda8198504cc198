#!/usr/bin/env bash
# The more-games button of the main menu is hidden on the first two launches
# and shows from the third on (the launch counter lives in the preferences);
# pressing it opens the maker's store page.
set -euo pipefail
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo '{"consentBaseUrl": "http://127.0.0.1:9"}' > "$work/none.json"

run() {  # run EXPECTED_ACTIVE [MORE SCRIPT LINES...]
    local shown=$1
    shift
    printf '%s\n' "wait 4.5" "expect MainScriptObj:MainScript.startupCounter > 0" \
        "expect Canvas/AllParent/MainMenu/ButtonsParent/Group/GMGBtn:active == $shown" "$@" > "$work/s.txt"
    "$exe" --headless --seed 1 --config "$work/none.json" --data-dir "$work/data" --script "$work/s.txt" \
        >"$work/out.txt" 2>&1 || {
        cat "$work/out.txt" >&2
        return 1
    }
}

run 0
run 0
run 1
run 1 "tap Canvas/AllParent/MainMenu/ButtonsParent/Group/GMGBtn" "frames 2" "expect log open url:"
