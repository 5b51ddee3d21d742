# shellcheck shell=bash
# Sourced by the tests that start the bot on the test display: a throwaway working
# folder, the bot started in it, its main window found, and everything gone again
# when the test ends.
#
#   source bot_on_display.sh PREFIX
#   start_bot BUILD_DIR [NAME=VALUE...]   # sets $bot; output in $folder/bot.out, bot.err
#   wait_for_window TITLE_REGEX           # sets $window, or fails the test
#   running                               # true while the bot runs

[[ -n ${DISPLAY:-} ]] || {
  echo "FAIL: no display; run under xvfb-run" >&2
  exit 1
}

folder=$(mktemp -d "${TMPDIR:-/tmp}/${1:-quorvel}.XXXXXX")
bot=""
window=""
# A loaded machine may take many seconds to start the bot; the bound only ends a failing run.
give_up=$((SECONDS + 40))

# shellcheck disable=SC2317  # called by the EXIT trap
finish() {
  if [[ -n $bot ]]; then
    kill -TERM "$bot" 2>/dev/null || true
    wait "$bot" 2>/dev/null || true
  fi
  rm -rf "$folder"
}
trap finish EXIT

start_bot() {
  local build=$1
  shift
  env NO_AT_BRIDGE=1 "$@" "$build/quorvel-bot" --dir "$folder" >"$folder/bot.out" \
    2>"$folder/bot.err" &
  bot=$!
}

wait_for_window() {
  while ((SECONDS < give_up)); do
    window=$(xdotool search --onlyvisible --pid "$bot" --name "$1" 2>/dev/null | head -n 1 ||
      true)
    [[ -n $window ]] && return 0
    sleep 0.1
  done
  echo "FAIL: the bot's window did not appear: $(cat "$folder/bot.out" "$folder/bot.err")" >&2
  exit 1
}

# An ended bot stays a zombie until it is waited for.
running() {
  local state
  state=$(cut -d ' ' -f 3 "/proc/$bot/stat" 2>/dev/null) || return 1
  [[ -n $state && $state != Z ]]
}
