#!/usr/bin/env bash
# First launches against a local consent-region service: an answer with
# "true" shows the consent view after 4 s and holds the game until the start
# button; the next launch skips the check. No service: the overlay goes after
# 4 s and nothing is stored, so the check runs again next time.
source "$(dirname "$0")/launch.bash"
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/www/getconfig" "$work/data" "$work/data2"
echo '{"gdprApplies": true}' > "$work/www/getconfig/pubvendors"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/www" >/dev/null 2>&1 &
server=$!
for _ in $(seq 50); do python3 -c "import socket; socket.create_connection(('127.0.0.1',$port),0.2)" 2>/dev/null && break; sleep 0.1; done
echo "{\"consentBaseUrl\": \"http://127.0.0.1:$port\"}" > "$work/consent.json"

launch "$work/consent.json" "$work/data" "
wait 3.9
expect FirstLoadingParent:active == 1
expect MainScriptObj:MainScript.isGDPRApplicable == true
wait 0.3
expect FirstLoadingParent/CanvasFirstLoading/ConsentGroup:active == 1
expect FirstLoadingParent/CanvasFirstLoading/LoadingGroup:active == 0
wait 2
expect MainScriptObj:MainScript.levelLoadingDone == 0
tap FirstLoadingParent/CanvasFirstLoading/ConsentGroup/StartBtn
frames 2
expect MainScriptObj:MainScript.levelLoadingDone == 1
expect FirstLoadingParent:active == 0"
grep -q '"gdprConsentDone":1' "$work/data/prefs.json"

launch "$work/consent.json" "$work/data" "
wait 4.2
expect log YW Debug: Consent already saved
expect FirstLoadingParent:active == 0
expect MainScriptObj:MainScript.levelLoadingDone == 1"

launch "$offline" "$work/data2" "
wait 4.2
expect log No connection, going with null. Error:
expect MainScriptObj:MainScript.isGDPRApplicable == null
expect FirstLoadingParent:active == 0
expect MainScriptObj:MainScript.levelLoadingDone == 1"
if grep -q gdprConsentDone "$work/data2/prefs.json"; then
    echo "FAIL: consent stored without an answer" >&2
    exit 1
fi
echo "3 passed, 0 failed"
