#!/usr/bin/env bash
# The game's first launch against a real swishline-scores: the server says
# consent is needed, the game shows its consent view; a server that says it
# is not lets the game store the answer and go on.
#   game_against_server.sh GAME SERVER
set -euo pipefail
source "$(dirname "$0")/../../tests/scenarios/launch.bash"
server_exe=$2
trap 'kill $server 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT

# serve [ARGS]: starts the server on a free port; sets $server and $port.
serve() {
    : >"$work/server.log"
    SWISHLINE_SCORES_KEYS="12=GameAgainstServer01" "$server_exe" --listen 127.0.0.1:0 \
        --db "sqlite:$work/scores.db" "$@" 2>"$work/server.log" &
    server=$!
    for _ in $(seq 100); do
        port=$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\) .*|\1|p' "$work/server.log")
        [ -n "$port" ] && break
        sleep 0.05
    done
    [ -n "$port" ] || { cat "$work/server.log" >&2; exit 1; }
    echo "{\"consentBaseUrl\": \"http://127.0.0.1:$port\", \"highScoresBaseUrl\": \"http://127.0.0.1:$port\"}" \
        >"$work/config.json"
}
stop() { kill "$server"; wait "$server" || true; }

mkdir -p "$work/data1" "$work/data2"
serve --consent-required
launch "$work/config.json" "$work/data1" "
wait 4.2
expect MainScriptObj:MainScript.isGDPRApplicable == true
expect FirstLoadingParent/CanvasFirstLoading/ConsentGroup:active == 1
expect MainScriptObj:MainScript.levelLoadingDone == 0"
stop
grep -q "GET /getconfig/pubvendors 200" "$work/server.log" || { cat "$work/server.log" >&2; exit 1; }

serve
launch "$work/config.json" "$work/data2" "
wait 4.2
expect MainScriptObj:MainScript.isGDPRApplicable == false
expect FirstLoadingParent:active == 0
expect MainScriptObj:MainScript.levelLoadingDone == 1"
stop
grep -q '"gdprConsentDone":1' "$work/data2/prefs.json"
echo "2 passed, 0 failed"
