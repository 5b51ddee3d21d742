#!/usr/bin/env bash
# Installs the bot's files into a scratch root and checks them with the desktop's
# own validators: desktop entry, AppStream metainfo, icons and man page; and the
# catalog of each language in po/LINGUAS, which the installed program speaks.
#
#   tests/install/check_installed_tree.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: check_installed_tree.sh BUILD_DIR}
source=$(cd "$(dirname "$0")/../.." && pwd)
id=org.quorvelbot.QuorvelBot
languages=$(grep -v '^#' "$source/po/LINGUAS")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-tree.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$scratch/usr" --component bot >/dev/null
share=$scratch/usr/share

# The same files, and only these, in every install.
expected=$(
  cat <<LIST
usr/bin/quorvel-bot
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
LIST
  for language in $languages; do echo "usr/share/locale/$language/LC_MESSAGES/quorvel-bot.mo"; done
)
actual=$(cd "$scratch" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [[ $actual != "$(LC_ALL=C sort <<<"$expected")" ]]; then
  fail "installed files differ:"
  diff <(LC_ALL=C sort <<<"$expected") <(echo "$actual") >&2 || true
fi

desktop=$share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" ||
  fail "appstreamcli rejects the metainfo"
appstreamcli validate-tree --no-net "$scratch/usr" || fail "appstreamcli rejects the installed tree"

# The launcher works in the per-user folder and groups under the window class.
grep -qx "Exec=quorvel-bot --desktop" "$desktop" || fail "Exec= does not use --desktop"
grep -qx "Icon=$id" "$desktop" || fail "Icon= is not $id"
grep -qx "StartupWMClass=Quorvel Bot" "$desktop" || fail "StartupWMClass= is not the window class"

# Each PNG is as large as the folder it sits in says (width and height at bytes 16-23).
for size in 16 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/$id.png
  read -r width height < <(od -An -j16 -N8 -tu1 "$png" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [[ $width == "$size" && $height == "$size" ]] || fail "$png is ${width}x$height"
done

# German on the launcher and in the metainfo; the installed program finds its
# catalog beside it and answers in the desktop's language.
for key in Name GenericName Comment Keywords; do
  grep -q "^$key\[de\]=." "$desktop" || fail "the desktop entry has no German $key"
done
for element in summary p li caption; do
  grep -q "<$element xml:lang=\"de\">" "$share/metainfo/$id.metainfo.xml" ||
    fail "the metainfo has no German <$element>"
done
usage=$(env -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 \
  "$scratch/usr/bin/quorvel-bot" --help) || fail "the installed quorvel-bot --help failed"
[[ $usage == Aufruf:* ]] || fail "the installed program's --help is not German: ${usage%%$'\n'*}"

warnings=$(groff -man -ww -z "$share/man/man1/quorvel-bot.1" 2>&1)
[[ -z $warnings ]] || fail "groff warns about the man page: $warnings"
grep -qF -- '\-\-desktop' "$share/man/man1/quorvel-bot.1" || fail "the man page misses --desktop"

if ((failures > 0)); then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "installed tree: all checks passed"
