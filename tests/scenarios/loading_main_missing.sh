#!/usr/bin/env bash
# A main scene that cannot be loaded never takes over: the load fails and is
# logged, its progress stays below a full bar, and the loading scene keeps its
# logo and bar up instead of handing over to nothing.
source "$(dirname "$0")/launch.bash"

assets="$(cd "$(dirname "$0")/../../assets" && pwd)"
cp -r "$assets" "$work/assets"
rm "$work/assets/scenes/main.json"
mkdir -p "$work/data"
printf '%s\n' "wait 9
expect log scene load failed
expect LogoObj:Logo.loading == 1
expect LogoObj:Logo.loadingSmoothValue < 0.8991
expect Canvas/Parent/LoadingGroup:active == 1
expect LogoObj:active == 1" > "$work/s.txt"
SWISHLINE_ASSETS_DIR="$work/assets" "$exe" --headless --seed 1 --config "$offline" --data-dir "$work/data" --scene loading \
    --script "$work/s.txt" >"$work/out.txt" 2>&1 || { cat "$work/out.txt" >&2; exit 1; }
grep -q "5 passed, 0 failed" "$work/out.txt" || { cat "$work/out.txt" >&2; exit 1; }
