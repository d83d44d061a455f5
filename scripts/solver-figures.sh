#!/usr/bin/env bash
# The solver's figures for the README: for each collection, how many quotations glyphomake
# --verify finds unique, with several readings, or not decidable; the letters --give auto needs
# (median and maximum); and how often a quotation's own reading ranks first among its dictionary
# readings when it has fewer than 50. Usage: scripts/solver-figures.sh BUILD-DIR [WORDS-TIER]
set -euo pipefail
build=${1:?usage: solver-figures.sh BUILD-DIR [WORDS-TIER]}
words=${2:-medium}
here=$(cd "$(dirname "$0")/.." && pwd)
make="$build/glyphomake"
collections=("$here/play/quotes.txt" "$here/play/proverbs" /usr/share/games/fortunes/fortunes)

summarise() {
  awk '
    / unique \(/ { unique++; first++; under50++ }
    / readings? \(its own/ {
      match($0, /: [0-9]+ (or more )?readings/)
      split(substr($0, RSTART + 2, RLENGTH), w, " "); count = w[1] + 0
      if ($0 ~ / or more readings/) { more++ } else { several++ }
      if (count < 50 && $0 !~ / or more readings/) {
        under50++; severalUnder50++
        if ($0 ~ /its own ranks 1\)/) { first++; severalFirst++ }
      }
    }
    / not decidable: / { undecidable++; if ($0 ~ /not in the dictionary/) outside++; else bound++ }
    END {
      printf "  unique %d, several readings %d (%d of them 200 or more), not decidable %d (%d words outside the dictionary, %d bounds)\n",
        unique, several + more, more, undecidable, outside, bound
      if (under50 > 0) printf "  own reading first: %d of %d with fewer than 50 readings (%.1f%%); %d of the %d with 2 to 49 (%.1f%%)\n",
        first, under50, 100 * first / under50, severalFirst, severalUnder50, severalUnder50 ? 100 * severalFirst / severalUnder50 : 0
    }'
}

givens() {
  local counts
  counts=$(awk '/ unique \(/ {
      n = 0
      at = index($0, "; given: ")
      if (at) n = split(substr($0, at + 9), letters, " ")
      print n
    }' | sort -n)
  local c
  c=$(echo "$counts" | grep -c . || true)
  if [ "$c" -eq 0 ]; then
    echo "  --give auto: none made unique"
    return
  fi
  local median
  median=$(echo "$counts" | awk -v c="$c" '{ v[NR] = $1 } END { print (c % 2) ? v[(c + 1) / 2] : (v[c / 2] + v[c / 2 + 1]) / 2 }')
  echo "  --give auto: $c made unique; letters given: median $median, maximum $(echo "$counts" | tail -1)"
}

for file in "${collections[@]}"; do
  if [ ! -f "$file" ]; then
    echo "$file: absent"
    continue
  fi
  fortune=()
  head -c 4096 "$file" | grep -q '^%$' && fortune=(--fortune --fold)
  echo "$file ($words):"
  "$make" --check --verify -q --words "$words" "${fortune[@]}" "$file" | summarise
  "$make" --check --verify -q --give auto --words "$words" "${fortune[@]}" "$file" | givens
done
