#!/usr/bin/env bash
# Names every #include in SRC (default src/) that points against the layer order: a folder may
# include its own headers and those of the layers below it; a screen or mode never includes
# another screen's folder. Any folder not named below is a screen. Exit status 1 when one is
# found.
#
#   app/                       the root: may include everything
#   <screens and modes>        lobby/ table/ profile/ rewards/ tower/ league/ …
#   services/
#   match/
#   rules/  engine/            rules/ is pure; the engine takes only rules/random_source.hpp
#   platform/
#   render/
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
cd "$src"

lower="services match rules engine platform render"
allowed() {  # folder -> the folders it may include
  case "$1" in
    app) echo "*" ;;
    .) echo "" ;;  # the program's entry point lives in app/; nothing at the top includes a layer
    samrules) echo "samrules rules engine platform render" ;;
    render) echo "render" ;;
    platform) echo "platform render" ;;
    rules) echo "rules" ;;
    engine) echo "engine platform render rules/random_source.hpp" ;;
    match) echo "match rules engine platform" ;;
    services) echo "services match rules engine platform render" ;;
    *) echo "$1 $lower" ;;
  esac
}
is_screen() {
  case "$1" in
    app | . | samrules | render | platform | rules | engine | match | services) return 1 ;;
    *) return 0 ;;
  esac
}

bad=0
while IFS= read -r file; do
  file=${file#./}
  folder=${file%%/*}
  [ "$folder" = "$file" ] && folder=.
  may=$(allowed "$folder")
  [ "$may" = "*" ] && continue
  while IFS=: read -r line target; do
    case "$target" in */*) ;; *) continue ;; esac  # generated headers (build_settings.hpp)
    to=${target%%/*}
    ok=0
    for a in $may; do
      if [ "$a" = "$to" ] || [ "$a" = "$target" ]; then ok=1; break; fi
    done
    [ $ok = 1 ] && continue
    if is_screen "$folder" && is_screen "$to" && [ "$to" != app ]; then
      why="a screen never includes another screen's folder"
    else
      why="$folder/ may include only: ${may:-nothing}"
    fi
    echo "src/$file:$line: includes \"$target\" ($why)"
    bad=1
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
             sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1:\2/')
done < <(find . -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.hpp.in' \) | sort)

if [ $bad = 0 ]; then echo "layers: every include points downwards"; fi
exit $bad
