#!/usr/bin/env bash
# Takes the README's and the metainfo's pictures from the program as it is now:
# starts the local game world and the bot on a virtual display of its own,
# walks the screens with real key presses and writes one PNG per screen.
#
#   tools/screenshots.sh BUILD_DIR [OUTPUT_DIR]     (default docs/screenshots)
#
# Screens: login.png, village-selection.png, build-options.png,
# section-overview.png, queue-editor.png, upgrades.png, stocks.png, buildings.png.
# Needs Xvfb, xdotool and ImageMagick.
set -euo pipefail
# The pictures show the texts in English, whatever the desktop's language; the
# windows are found by their English titles.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8

build=${1:?usage: tools/screenshots.sh BUILD_DIR [OUTPUT_DIR]}
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
output=${2:-$repo/docs/screenshots}
build=$(cd "$build" && pwd)
mkdir -p "$output"
output=$(cd "$output" && pwd)

for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || {
    echo "screenshots: $tool is missing (make deps installs it)" >&2
    exit 1
  }
done
for program in quorvel-gameworld quorvel-bot; do
  [[ -x $build/$program ]] || {
    echo "screenshots: $build/$program is missing; build first (make build)" >&2
    exit 1
  }
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-screenshots.XXXXXX")
pids=()
# shellcheck disable=SC2317  # called by the EXIT trap
finish() {
  local pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid=${pids[i]}
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$scratch"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "screenshots: $*" >&2
  if [[ -n ${DISPLAY:-} ]]; then
    echo "screenshots: windows on the display:" >&2
    xdotool search --onlyvisible --name . 2>/dev/null | while read -r id; do
      echo "  $(xdotool getwindowname "$id" 2>/dev/null || true)" >&2
    done
  fi
  echo "screenshots: the screens may have changed; see tools/screenshots.sh" >&2
  exit 1
}

# A display of our own, so nothing else on the screen gets into the pictures.
unset DISPLAY
# Without a window manager the keyboard follows the pointer (pointer-root focus).
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" \
  >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
  number=$(head -n 1 "$scratch/display" 2>/dev/null || true)
  [[ $number =~ ^[0-9]+$ ]] && break
  number=""
  sleep 0.1
done
[[ -n $number ]] || fail "the virtual display did not start: $(cat "$scratch/xvfb.log")"
export DISPLAY=":$number"
export NO_AT_BRIDGE=1 GTK_THEME=Adwaita

"$build/quorvel-gameworld" --port 0 --frozen --world "$repo/tools/gameworld/worlds/demo.json" \
  >"$scratch/world.out" 2>"$scratch/world.err" &
pids+=($!)
port=""
for _ in $(seq 1 100); do
  port=$(head -n 1 "$scratch/world.out" 2>/dev/null || true)
  [[ $port =~ ^[0-9]+$ ]] && break
  port=""
  sleep 0.1
done
[[ -n $port ]] || fail "the game world did not start: $(cat "$scratch/world.err")"

# Prints the id of a visible window whose title is exactly $1 once one shows up
# within $2 tenths of a second; message boxes titled like one of the further
# arguments are confirmed on the way. Returns 1 when none shows up.
find_window() {
  local wanted=$1 tenths=$2 id title box
  shift 2
  for _ in $(seq 1 "$tenths"); do
    id=$(xdotool search --onlyvisible --name "^$wanted\$" 2>/dev/null | head -n 1 || true)
    if [[ -n $id ]]; then
      echo "$id"
      return 0
    fi
    for title in "$@"; do
      box=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
      [[ -n $box ]] && press "$box" Return
    done
    sleep 0.1
  done
  return 1
}

# Like find_window with 15 seconds, but the run ends when the window does not come.
wait_for_window() {
  find_window "$1" 150 "${@:2}" || fail "no window \"$1\" appeared"
}

# Points into the window so that it gets the keys, then presses them one by one.
press() {
  local window=$1
  shift
  xdotool mousemove --window "$window" 4 4
  sleep 0.3
  local key
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.3
  done
}

# Writes the window's picture once it has settled.
shoot() {
  sleep 1
  import -window "$1" "$output/$2.png"
  echo "screenshots: $output/$2.png"
}

# Starts the bot in a fresh working folder with the demo account.
start_bot() {
  local folder=$scratch/$1 autologin=$2
  mkdir -p "$folder"
  printf 'Username:aldric;\nPassword:harvest42;\nAutologin:%s;\nServer:127.0.0.1:%s;\n' \
    "$autologin" "$port" >"$folder/config.ini"
  "$build/quorvel-bot" --dir "$folder" >"$scratch/$1.log" 2>&1 &
  pids+=($!)
}

stop_bot() {
  local pid=${pids[${#pids[@]} - 1]}
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  unset 'pids[${#pids[@]}-1]'
}

# The login page as it opens with the user name and password from config.ini.
start_bot login false
window=$(wait_for_window "Quorvel Bot - Login")
shoot "$window" login
stop_bot

# The rest from one run that logs in by itself.
start_bot walk true
window=$(wait_for_window "Quorvel Bot - Village Selection")
press "$window" Down Up
shoot "$window" village-selection
press "$window" space
window=$(wait_for_window "Quorvel Bot - Build Options")
shoot "$window" build-options
# The button's mnemonic when it has one, else the first button in the tab order.
press "$window" alt+r
if ! section=$(find_window "Quorvel Bot - Resources" 30); then
  press "$window" Tab space
  section=$(wait_for_window "Quorvel Bot - Resources")
fi
window=$section
shoot "$window" section-overview
# Out of the page that has the focus back to the notebook's tabs, on to the next tab.
press "$window" ctrl+shift+Tab ctrl+Next
shoot "$window" queue-editor
# A blinking text cursor alone changes a few pixels; another page changes thousands.
changed=$(compare -metric AE "$output/section-overview.png" "$output/queue-editor.png" null: 2>&1 ||
  true)
if ! [[ $changed =~ ^[0-9]+$ ]] || ((changed <= 5000)); then
  fail "the queue editor page did not open"
fi
# The next tab: what each field's next level costs and when it can be paid for.
press "$window" ctrl+Next
shoot "$window" upgrades
# The last tab: the stocks of the last and the next day, drawn.
press "$window" ctrl+Next
shoot "$window" stocks
press "$window" ctrl+Next
shoot "$window" villages
# Back on the build options page, the Buildings section: the stocks alone.
press "$window" Escape
window=$(wait_for_window "Quorvel Bot - Build Options")
press "$window" alt+i
window=$(wait_for_window "Quorvel Bot - Buildings")
shoot "$window" buildings
