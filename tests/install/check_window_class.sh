#!/usr/bin/env bash
# Starts the bot on the test display and checks what the desktop shell sees: the
# window's instance name is the desktop entry's id and its class the entry's
# StartupWMClass, and the icon comes at every size.
#
#   tests/install/check_window_class.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build=${1:?usage: check_window_class.sh BUILD_DIR SOURCE_DIR}
source=${2:?usage: check_window_class.sh BUILD_DIR SOURCE_DIR}
# shellcheck source-path=SCRIPTDIR source=../support/bot_on_display.sh
source "$(dirname "$0")/../support/bot_on_display.sh" quorvel-window
id=org.quorvelbot.QuorvelBot
desktop=$source/data/share/applications/$id.desktop
class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[[ -n $class ]] || {
  echo "FAIL: the desktop entry names no StartupWMClass" >&2
  exit 1
}

# No config.ini: the bot opens its login page and touches no network.
start_bot "$build"
wait_for_window '^Quorvel Bot - Login$'

# The toolkit sets the icons and the class as it maps the window, which a loaded
# machine may show a moment apart: look until both are there or the bound ends.
check_window() {
  problems=()
  wm_class=$(xprop -id "$window" WM_CLASS 2>/dev/null || true)
  [[ $wm_class == "WM_CLASS(STRING) = \"$id\", \"$class\"" ]] ||
    problems+=("the window's instance and class are not $id and $class: $wm_class")
  # The toolkit hands the display sizes up to 128 px; larger ones stay in the bundle.
  sizes=$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -ao 'Icon ([0-9]* x [0-9]*)' |
    tr '\n' ' ' || true)
  for size in 16 32 48 64 128; do
    [[ $sizes == *"Icon ($size x $size)"* ]] ||
      problems+=("no ${size} px window icon; the window has: $sizes")
  done
  ((${#problems[@]} == 0))
}
until check_window; do
  ((SECONDS < give_up)) || {
    printf 'FAIL: %s\n' "${problems[@]}" >&2
    exit 1
  }
  sleep 0.1
done
echo "window instance $id, class $class, icons $sizes"
