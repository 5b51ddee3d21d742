#!/usr/bin/env bash
# Checks the translations: po/quorvel-bot.pot holds exactly the texts the sources
# mark (`make pot` brings it up to date), and every catalog of po/LINGUAS
# translates each of them, none fuzzy, with the same placeholders and one
# accelerator (&) where the English has one.
#
#   tools/check_po.sh
set -euo pipefail

source=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-po.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

cd "$source"
"$source/tools/update_pot.sh" "$scratch/quorvel-bot.pot"
without_date() { grep -v '^"POT-Creation-Date:' "$1"; }
if ! diff -u <(without_date po/quorvel-bot.pot) <(without_date "$scratch/quorvel-bot.pot") >&2; then
  fail "po/quorvel-bot.pot is not up to date with the sources' texts (run make pot)"
fi

# msgfmt says "N translated messages" and, when there are any, "N fuzzy
# translations" and "N untranslated messages".
complete() {
  local catalog=$1 label=$2 statistics
  if ! statistics=$(msgfmt --check --check-accelerators='&' --statistics -o /dev/null \
    "$catalog" 2>&1); then
    fail "$label: $statistics"
    return
  fi
  echo "$label: $statistics"
  if grep -qE 'fuzzy|untranslated' <<<"$statistics"; then
    fail "$label has fuzzy or untranslated entries"
  fi
}

while read -r language; do
  [[ -z $language || $language == \#* ]] && continue
  catalog=po/$language.po
  if [[ ! -f $catalog ]]; then
    fail "po/LINGUAS names $language, but $catalog is missing"
    continue
  fi
  complete "$catalog" "$catalog"
  # The template's texts that the catalog lacks count as untranslated here.
  msgmerge --quiet "$catalog" "$scratch/quorvel-bot.pot" -o "$scratch/$language.po"
  complete "$scratch/$language.po" "$catalog against the sources"
done <po/LINGUAS

if ((failures > 0)); then
  echo "$failures translation check(s) failed" >&2
  exit 1
fi
echo "translations: all checks passed"
