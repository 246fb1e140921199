#!/usr/bin/env bash
# Include direction: a library includes only the libraries below it, and inside a library a
# group of files includes only the groups below it (or its own). Every project include names its
# folder ("vm/exec/script_thread.h"), so the folders give the layers. Fails with the offending
# lines. Usage: check_includes.sh ROOT
set -u
root=${1:?repository root}
cd "$root" || exit 2

# Libraries, lowest first. The uninstaller sits on the file layer, settings and the pixel core
# only; the program and the tools sit on top and may include everything.
library_rank() {
  case $1 in
    platform/*) echo 0 ;;
    host/*) echo 1 ;;
    vm/*) echo 2 ;;
    graphics/builtins/*) echo 4 ;;
    graphics/*) echo 3 ;;
    sound/builtins/*) echo 6 ;;
    sound/*) echo 5 ;;
    mahjong/builtins/*) echo 8 ;;
    mahjong/*) echo 7 ;;
    dialogs/builtins/*) echo 10 ;;
    dialogs/*) echo 9 ;;
    debugger/*) echo 11 ;;
    remover/*) echo 12 ;;
    app/*) echo 13 ;;
    *) echo "" ;;
  esac
}
library_of() {
  case $1 in
    graphics/builtins/* | sound/builtins/* | mahjong/builtins/* | dialogs/builtins/*) echo "${1%%/builtins/*}/builtins" ;;
    *) echo "${1%%/*}" ;;
  esac
}
# Groups inside a library, lowest first; files of one group may include each other. The VM's
# core (values, objects, threads and the interpreter, the dispatcher) is one group.
group_rank() {
  case $1 in
    vm/values/* | vm/objects/* | vm/errors/* | vm/exec/* | vm/ops/* | vm/dispatch/* | vm/events/*) echo "vm 0 core" ;;
    vm/input/*) echo "vm 1 input" ;;
    vm/save/*) echo "vm 1 save" ;;
    vm/builtins/*) echo "vm 2 builtins" ;;
    graphics/pages/*) echo "graphics 0 pages" ;;
    graphics/image/*) echo "graphics 1 image" ;;
    graphics/blit/*) echo "graphics 1 blit" ;;
    graphics/scale/*) echo "graphics 2 scale" ;;
    graphics/sprites/*) echo "graphics 3 sprites" ;;
    graphics/text/*) echo "graphics 3 text" ;;
    graphics/screen/*) echo "graphics 4 screen" ;;
    *) echo "" ;;
  esac
}
allowed_by_remover() {
  case $1 in
    platform/* | host/* | graphics/pages/* | graphics/image/* | remover/*) return 0 ;;
    *) return 1 ;;
  esac
}

bad=0
report() {
  echo "$1"
  bad=1
}
while IFS= read -r line; do
  file=${line%%:*}
  rest=${line#*:}
  lineno=${rest%%:*}
  inc=$(sed -E 's/.*#include *"([^"]+)".*/\1/' <<<"$rest")
  from_rank=$(library_rank "$file")
  to_rank=$(library_rank "$inc")
  [ -z "$from_rank" ] || [ -z "$to_rank" ] && continue
  [ "$from_rank" = 13 ] && continue
  if [ "$from_rank" = 12 ]; then
    allowed_by_remover "$inc" || report "$file:$lineno: the uninstaller includes $inc"
    continue
  fi
  if [ "$(library_of "$file")" != "$(library_of "$inc")" ]; then
    [ "$to_rank" -lt "$from_rank" ] || report "$file:$lineno: includes $inc of a library above or beside its own"
    continue
  fi
  read -r _ from_g from_name <<<"$(group_rank "$file")"
  read -r _ to_g to_name <<<"$(group_rank "$inc")"
  [ -z "$from_g" ] || [ -z "$to_g" ] || [ "$from_name" = "$to_name" ] && continue
  [ "$to_g" -lt "$from_g" ] || report "$file:$lineno: includes $inc of a group above or beside its own"
done < <(grep -rnE '^#include *"[a-z]+/' --include='*.cpp' --include='*.h' --include='*.c' \
  platform host vm graphics sound mahjong dialogs debugger remover app 2>/dev/null)

if [ "$bad" -ne 0 ]; then
  echo "include direction broken"
  exit 1
fi
echo "include direction ok"
