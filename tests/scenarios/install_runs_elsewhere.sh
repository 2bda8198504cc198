# An installed copy runs from any folder and uses its own assets: cmake
# --install into a scratch prefix, move the prefix, start the game from /.
source "$(dirname "$0")/launch.bash"
build=$(dirname "$exe")
cmake --install "$build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/moved"
for f in bin/swishline share/swishline/assets/settings.json share/swishline/assets/scenes/main.json \
         share/applications/swishline.desktop share/icons/hicolor/256x256/apps/swishline.png; do
    [ -e "$work/moved/$f" ] || { echo "install lacks $f" >&2; exit 1; }
done
# The icon is a real 256 x 256 PNG (the size its folder promises).
python3 - "$work/moved/share/icons/hicolor/256x256/apps/swishline.png" <<'PY' || exit 1
import struct, sys
head = open(sys.argv[1], "rb").read(24)
ok = head[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", head[16:24]) == (256, 256)
sys.exit(0 if ok else "the installed icon is not a 256 x 256 PNG")
PY
out=$(cd / && env -u SWISHLINE_ASSETS_DIR SWISHLINE_VERBOSE=1 "$work/moved/bin/swishline" --headless \
      --config "$offline" --data-dir "$work/data" --quit-after 1 2>&1)
grep -q "^assets: $work/moved/share/swishline/assets$" <<<"$out" || {
    echo "the installed game did not use its own assets:" >&2
    echo "$out" >&2
    exit 1
}
echo "installed copy ran from / with its own assets"
