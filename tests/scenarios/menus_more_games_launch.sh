#!/usr/bin/env bash
# The more-games button of the main menu is hidden on the first two launches
# and shows from the third on (the launch counter lives in the preferences);
# pressing it opens the maker's store page.
source "$(dirname "$0")/launch.bash"

run() {  # run EXPECTED_ACTIVE [MORE SCRIPT LINES...]
    local shown=$1
    shift
    launch "$offline" "$work/data" "$(printf '%s\n' "wait 4.5" "expect MainScriptObj:MainScript.startupCounter > 0" \
        "expect Canvas/AllParent/MainMenu/ButtonsParent/Group/GMGBtn:active == $shown" "$@")"
}

run 0
run 0
run 1
run 1 "tap Canvas/AllParent/MainMenu/ButtonsParent/Group/GMGBtn" "frames 2" "expect log open url:"
