#!/usr/bin/env bash
# Runs one scenario script headless against a fresh data folder.
# A line "#! ARGS" in the script adds command-line options (e.g. #! --seed 7).
set -eu
exe=$1; script=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
extra=$(sed -n 's/^#! //p' "$script" | tr '\n' ' ')
# shellcheck disable=SC2086
# Outside services are a closed local port unless the script names its own --config.
exec "$exe" --headless --seed 1 --data-dir "$data" --config "$(dirname "$0")/offline.json" $extra --script "$script"
