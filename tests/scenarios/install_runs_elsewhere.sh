# An installed copy runs from any folder and uses its own assets: cmake
# --install into a scratch prefix, move the prefix, start the game from /.
# What a packager ships is all there: the icons at every size, the valid
# AppStream metainfo, the licences beside the fonts, no developer scenes.
source "$(dirname "$0")/launch.bash"
build=$(dirname "$exe")
cmake --install "$build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/moved"
for f in bin/swishline share/swishline/assets/settings.json share/swishline/assets/scenes/main.json \
         share/applications/swishline.desktop share/metainfo/com.yw.swishline.metainfo.xml \
         share/doc/swishline/LICENSE share/doc/swishline/THIRD_PARTY_NOTICES.md \
         share/swishline/fonts/DejaVuSans.ttf share/swishline/fonts/LICENSE-DejaVu.txt \
         share/swishline/fonts/DroidSansFallback.ttf share/swishline/fonts/LICENSE-DroidSansFallback.txt; do
    [ -e "$work/moved/$f" ] || { echo "install lacks $f" >&2; exit 1; }
done
# The developer scenes stay out unless asked for (SWISHLINE_INSTALL_DEV_SCENES).
for f in showcase trajectory; do
    [ ! -e "$work/moved/share/swishline/assets/scenes/$f.json" ] || { echo "install has the $f scene" >&2; exit 1; }
done
# Each icon is a real PNG of the size its folder promises.
for size in 48 64 128 256 512; do
    python3 - "$work/moved/share/icons/hicolor/${size}x${size}/apps/swishline.png" "$size" <<'PY' || exit 1
import struct, sys
try:
    head = open(sys.argv[1], "rb").read(24)
except OSError as e:
    sys.exit("install lacks an icon: %s" % e)
size = int(sys.argv[2])
ok = head[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", head[16:24]) == (size, size)
sys.exit(0 if ok else "the installed icon %s is not a %d x %d PNG" % (sys.argv[1], size, size))
PY
done
# The AppStream metainfo is valid (offline: no address in it is fetched).
appstreamcli validate --no-net "$work/moved/share/metainfo/com.yw.swishline.metainfo.xml" >&2 || {
    echo "the metainfo does not validate" >&2
    exit 1
}
out=$(cd / && env -u SWISHLINE_ASSETS_DIR SWISHLINE_VERBOSE=1 "$work/moved/bin/swishline" --headless \
      --config "$offline" --data-dir "$work/data" --quit-after 1 2>&1)
grep -q "^assets: $work/moved/share/swishline/assets$" <<<"$out" || {
    echo "the installed game did not use its own assets:" >&2
    echo "$out" >&2
    exit 1
}
echo "installed copy ran from / with its own assets"
