#!/usr/bin/env bash
# The Debian package as a player gets it: made by cpack from the build's programs, checked
# by lintian, desktop-file-validate and appstreamcli, unpacked with dpkg-deb into a
# temporary root, and run from there with a clean environment: headless to the main menu
# against its own embedded server, then opened by a link as the desktop entry's Exec line
# hands it over, then (with Xvfb) in a window. It must find everything below the unpacked
# root and write only into the user's XDG folders.
#   package-test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/wr-package.XXXXXX")
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

step "cpack"
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(echo "$work"/out/wordrace_*.deb)
[ -f "$deb" ] || fail "no package in $work/out"
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
dpkg-deb -f "$deb" Depends

step "lintian"
# Errors and warnings fail, and so does a missing hardening; the other information tags
# are printed (lintian's spelling check reads words into runs of machine code, which
# change with every build).
lintian_status=0
lintian --display-info --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 || lintian_status=$?
grep -v '^running with root privileges' "$work/lintian.txt" || true
[ "$lintian_status" -eq 0 ] || fail "lintian"
if grep -q '^I: wordrace: hardening-' "$work/lintian.txt"; then fail "lintian: a binary lost its hardening"; fi

root="$work/root"
dpkg-deb -x "$deb" "$root"
entry="$root/usr/share/applications/wordrace.desktop"
metainfo="$root/usr/share/metainfo/com.quarnel.wordgame.metainfo.xml"

step "desktop entry and metadata"
desktop-file-validate "$entry" || fail "desktop-file-validate"
appstreamcli validate --no-net --strict "$metainfo" || fail "appstreamcli validate"
grep -qx 'MimeType=x-scheme-handler/wordrace;' "$entry" || fail "the entry does not take wordrace: links"
# The metadata's screenshots are the screens in docs/screens.
shots=$(sed -n 's|.*<image>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo")
[ -n "$shots" ] || fail "no screenshots in the metadata"
for shot in $shots; do [ -f "$source/docs/screens/$shot" ] || fail "screenshot $shot is not in docs/screens"; done

# A player's machine: nothing of the build or the checkout in the environment, the
# folders of the XDG base directories in a fresh home, a working folder of its own.
home="$work/home"
mkdir -p "$home" "$work/cwd"
mkdir -m 700 "$work/run"
before=$(cd "$root" && find . -printf '%p %s %T@\n' | sort)
# A desktop session's bus is in the runtime folder; none answers there, and without the
# address libdbus would start a bus of its own, which writes below ~/.dbus.
as_player=(env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$home" XDG_DATA_HOME="$home/.local/share"
  XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$work/run" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/run/bus")
player() { # player [VAR=VALUE...] COMMAND...: runs in the player's environment and working folder
  (cd "$work/cwd" && exec "${as_player[@]}" "$@")
}
program="$root/usr/games/wordrace"
menu=Canvas_MainMenu/SafeArea

step "headless to the main menu against the unpacked server"
cat >"$work/boot.txt" <<SCRIPT
set-pref TotPas int 1
wait-scene MainMenu 60
wait-inactive Canvas_MainMenu/UI_SceneChange 10
text $menu/UI_Header/PlayerName
quit
SCRIPT
player "$program" --headless --script "$work/boot.txt" >"$work/boot.out" 2>&1 || { cat "$work/boot.out"; fail "boot"; }
grep -q '^server: https://127.0.0.1:[0-9]*/ (embedded)$' "$work/boot.out" || { cat "$work/boot.out"; fail "no embedded server"; }
grep -q '^scene: MainMenu$' "$work/boot.out" || { cat "$work/boot.out"; fail "no main menu"; }
grep -q "^ok text $menu/UI_Header/PlayerName = ..*" "$work/boot.out" || { cat "$work/boot.out"; fail "no player name"; }

step "a link, handed over as the desktop entry's Exec line does"
# The Exec line's words, the program's path moved into the unpacked root, %u the link.
link='wordrace://auth?a-code-from-the-browser'
read -r -a exec_line <<<"$(sed -n 's/^Exec=//p' "$entry")"
args=()
for word in "${exec_line[@]}"; do
  case "$word" in
    %u) args+=("$link") ;;
    /*) args+=("$root$word") ;;
    *) args+=("$word") ;;
  esac
done
[ "${args[0]}" = "$program" ] || fail "the Exec line starts ${exec_line[0]}, not the installed program"
# No script: the game runs as a player started it (headless here, having no display)
# until the account question of the link is open.
cd "$work/cwd"
"${as_player[@]}" "${args[@]}" >"$work/link.out" 2>&1 &
game_pid=$!
cd - >/dev/null
for _ in $(seq 300); do
  grep -q '^panel: UI_PanelAccountLink$' "$work/link.out" && break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
grep -q '^panel: UI_PanelAccountLink$' "$work/link.out" || { cat "$work/link.out"; fail "the link did not reach the game"; }
kill -TERM "$game_pid"
wait "$game_pid" || { cat "$work/link.out"; fail "the game did not stop cleanly on SIGTERM"; }
game_pid=""

if command -v Xvfb >/dev/null 2>&1; then
  step "in a window: the module, the fonts, the sounds and the avatars from the unpacked root"
  cat >"$work/window.txt" <<SCRIPT
wait-scene MainMenu 60
wait-inactive Canvas_MainMenu/UI_SceneChange 10
screenshot $work/window.png
quit
SCRIPT
  player SDL_AUDIODRIVER=dummy sh "$source/tests/render/with-xvfb.sh" "$program" --script "$work/window.txt" \
    >"$work/window.out" 2>&1 || { cat "$work/window.out"; fail "window"; }
  [ -s "$work/window.png" ] || { cat "$work/window.out"; fail "no screenshot"; }
  if grep -q 'running headless' "$work/window.out"; then cat "$work/window.out"; fail "no window"; fi
fi

step "files written only in the XDG folders"
log="$home/.local/share/wordrace/wordrace.log"
[ -s "$log" ] || fail "no log in the data folder"
if grep -E 'cannot (open|load|read)' "$log"; then fail "the game missed a file"; fi
[ -z "$(ls -A "$work/cwd")" ] || fail "written into the working folder: $(ls -A "$work/cwd")"
outside=$(cd "$home" && find . -mindepth 1 -not -type d -not -path './.local/share/wordrace/*' \
  -not -path './.config/*' -not -path './.cache/*' -not -path './.local/state/*')
[ -z "$outside" ] || fail "written outside the XDG folders: $outside"
[ "$before" = "$(cd "$root" && find . -printf '%p %s %T@\n' | sort)" ] || fail "the unpacked root changed"
echo "package test passed"
