#!/usr/bin/env bash
# Starts the bot on the test display, presses Ctrl+Q in its main window and checks
# that the program ends through the toolkit: its exit ran (it stops the background
# work and says so under WXTRACE) and the exit status is 0.
#
#   tests/startup/check_quit.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: check_quit.sh BUILD_DIR}
# shellcheck source-path=SCRIPTDIR source=../support/bot_on_display.sh
source "$(dirname "$0")/../support/bot_on_display.sh" quorvel-quit

# No config.ini: the login page, no network. The keyring's bus is one that is not there.
start_bot "$build" WXTRACE=quorvel-exit \
  DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/quorvel-tests-no-bus
wait_for_window '^Quorvel Bot - Login$'

# Ctrl+Q through the keyboard, as a user presses it; again while the bot runs on,
# in case the window had not taken the keyboard yet.
while ((SECONDS < give_up)) && running; do
  xdotool windowfocus --sync "$window" key --clearmodifiers ctrl+q 2>/dev/null || true
  for _ in $(seq 20); do
    running || break
    sleep 0.1
  done
done
if running; then
  echo "FAIL: Ctrl+Q did not end the bot" >&2
  exit 1
fi
status=0
wait "$bot" || status=$?
bot=""
failures=0
((status == 0)) || {
  echo "FAIL: the bot ended with status $status" >&2
  failures=$((failures + 1))
}
grep -q '(quorvel-exit) exit: 0 background operations stopped' "$folder/bot.err" || {
  echo "FAIL: the bot's exit did not run; it printed: $(cat "$folder/bot.err")" >&2
  failures=$((failures + 1))
}
((failures == 0)) || exit 1
echo "Ctrl+Q ended the bot through its exit, status 0"
