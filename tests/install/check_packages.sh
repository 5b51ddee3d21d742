#!/usr/bin/env bash
# Unpacks the Debian packages that `make package` wrote into a scratch root and
# checks their file lists, their dependencies and their stripped binaries.
#
#   tests/install/check_packages.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: check_packages.sh BUILD_DIR}
source=$(cd "$(dirname "$0")/../.." && pwd)
id=org.quorvelbot.QuorvelBot
# Each language of po/LINGUAS has its catalog in the package.
catalogs=$(for language in $(grep -v '^#' "$source/po/LINGUAS"); do
  echo "usr/share/locale/$language/LC_MESSAGES/quorvel-bot.mo"
done)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-packages.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

shopt -s nullglob
bots=("$build"/packages/quorvel-bot_*.deb)
worlds=("$build"/packages/quorvel-bot-gameworld_*.deb)
if ((${#bots[@]} != 1 || ${#worlds[@]} != 1)); then
  echo "FAIL: expected one quorvel-bot and one quorvel-bot-gameworld package in $build/packages" >&2
  exit 1
fi

# Lists the regular files of a package, sorted, without the leading "./".
files_of() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./||' | LC_ALL=C sort; }

expect_files() {
  local deb=$1 expected=$2
  local actual
  actual=$(files_of "$deb")
  if [[ $actual != "$(LC_ALL=C sort <<<"$expected")" ]]; then
    fail "$(basename "$deb") holds other files:"
    diff <(LC_ALL=C sort <<<"$expected") <(echo "$actual") >&2 || true
  fi
}

expect_files "${bots[0]}" "usr/bin/quorvel-bot
usr/share/applications/$id.desktop
usr/share/icons/hicolor/128x128/apps/$id.png
usr/share/icons/hicolor/16x16/apps/$id.png
usr/share/icons/hicolor/256x256/apps/$id.png
usr/share/icons/hicolor/32x32/apps/$id.png
usr/share/icons/hicolor/48x48/apps/$id.png
usr/share/icons/hicolor/64x64/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/man/man1/quorvel-bot.1
usr/share/metainfo/$id.metainfo.xml
$catalogs"
expect_files "${worlds[0]}" "usr/bin/quorvel-gameworld
usr/share/quorvel-bot/worlds/demo.json"

# Dependencies come from the binaries: the bot needs the toolkit, the world does not.
bot_depends=$(dpkg-deb -f "${bots[0]}" Depends)
world_depends=$(dpkg-deb -f "${worlds[0]}" Depends)
for library in libc6 libstdc++6 libwxgtk3.2-1 libwxbase3.2-1 libsecret-1-0 libcurl4; do
  grep -q "\\b$library\\b" <<<"$bot_depends" || fail "quorvel-bot does not depend on $library: $bot_depends"
done
grep -q "\\blibc6\\b" <<<"$world_depends" || fail "quorvel-bot-gameworld does not depend on libc6"
[[ $(dpkg-deb -f "${bots[0]}" Recommends) == wx3.2-i18n ]] ||
  fail "quorvel-bot does not recommend the toolkit's translations (wx3.2-i18n)"
grep -q "wx" <<<"$world_depends" && fail "quorvel-bot-gameworld depends on the toolkit: $world_depends"

dpkg-deb -x "${bots[0]}" "$scratch"
dpkg-deb -x "${worlds[0]}" "$scratch"
for program in quorvel-bot quorvel-gameworld; do
  if readelf -S "$scratch/usr/bin/$program" | grep -qE '\.symtab|\.debug_info'; then
    fail "$program is not stripped"
  fi
done

# The unpacked program answers for its version without a display.
version=$(dpkg-deb -f "${bots[0]}" Version)
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$scratch/usr/bin/quorvel-bot" --version) ||
  fail "the unpacked quorvel-bot --version failed"
[[ $answer == "quorvel-bot $version" ]] || fail "--version says '$answer', the package $version"
# ... and its help in German from the catalog the package carries.
usage=$(env -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 \
  "$scratch/usr/bin/quorvel-bot" --help) || fail "the unpacked quorvel-bot --help failed"
[[ $usage == Aufruf:* ]] || fail "the unpacked program's --help is not German: ${usage%%$'\n'*}"

if ((failures > 0)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "packages: all checks passed"
