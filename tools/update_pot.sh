#!/usr/bin/env bash
# Collects the texts a player reads into the gettext template:
#
#   tools/update_pot.sh TEMPLATE
#
# from the program's C++ sources (marked with _, wxPLURAL, Tr, TrPlural, TrMark
# and wxTRANSLATE), the desktop entry and the metainfo. Only the creation date
# changes from one run to the next over the same sources: a template that
# differs in nothing else is left as it was.
set -euo pipefail

template=${1:?usage: update_pot.sh TEMPLATE}
source=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quorvel-pot.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
id=org.quorvelbot.QuorvelBot

cd "$source"
mapfile -t sources < <(find base files game queue net keyring session ui app -type f \
  \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort)
# -k drops xgettext's own keywords (gettext, N_, ...): only our marks count.
xgettext --from-code=UTF-8 --language=C++ -k --keyword=_ --keyword=wxPLURAL:1,2 \
  --keyword=Tr --keyword=TrPlural:1,2 --keyword=TrMark --keyword=wxTRANSLATE --add-comments=TRANSLATORS: \
  --add-location=file --package-name=quorvel-bot \
  --copyright-holder="The Quorvel Bot developers" -o "$scratch/new.pot" "${sources[@]}"
# The launcher's Name, GenericName, Comment and Keywords; the metainfo by its ITS rules.
xgettext --join-existing --add-location=file --package-name=quorvel-bot \
  --copyright-holder="The Quorvel Bot developers" -o "$scratch/new.pot" \
  data/share/applications/$id.desktop data/metainfo/$id.metainfo.xml.in
sed -i -e '1s/.*/# Texts of Quorvel Bot that a player reads, in English: the template of every catalog./' \
  -e '2s/.*/# Copyright (C) The Quorvel Bot developers/' \
  -e '3s/.*/# This file is distributed under the same license as Quorvel Bot./' \
  -e '4s/.*/# Made by `make pot`; do not edit./' "$scratch/new.pot"

without_date() { grep -v '^"POT-Creation-Date:' "$1"; }
if [[ -f $template ]] && cmp -s <(without_date "$template") <(without_date "$scratch/new.pot"); then
  exit 0
fi
cp "$scratch/new.pot" "$template"
