#!/usr/bin/env bash
# Include direction: a library includes only the libraries below it, and inside a library a
# group of files includes only the groups below it (or its own). Every project include names its
# folder ("vm/exec/script_thread.h"), so the folders give the layers. Fails with the offending
# lines. Usage: check_includes.sh ROOT
set -u
root=${1:?repository root}
cd "$root" || exit 2

grep -rnE '^#include *"[a-z]+/' --include='*.cpp' --include='*.h' --include='*.c' \
  platform host vm graphics sound mahjong dialogs debugger remover app 2>/dev/null | awk '
# Libraries, lowest first (the first matching prefix wins). The uninstaller sits on the file
# layer, settings and the pixel core only; the program sits on top and may include everything.
BEGIN {
  n = split("graphics/builtins/ 4 graphics/ 3 sound/builtins/ 6 sound/ 5 mahjong/builtins/ 8 " \
            "mahjong/ 7 dialogs/builtins/ 10 dialogs/ 9 platform/ 0 host/ 1 vm/ 2 debugger/ 11 " \
            "remover/ 12 app/ 13", lib, " ")
  # Groups inside a library, lowest first; files of one group may include each other. The
  # VM core (values, objects, threads and the interpreter, the dispatcher) is one group.
  m = split("vm/values/ 0:core vm/objects/ 0:core vm/errors/ 0:core vm/exec/ 0:core " \
            "vm/ops/ 0:core vm/dispatch/ 0:core vm/events/ 0:core vm/input/ 1:input " \
            "vm/save/ 1:save vm/builtins/ 2:builtins graphics/pages/ 0:pages " \
            "graphics/image/ 1:image graphics/blit/ 1:blit graphics/scale/ 2:scale " \
            "graphics/sprites/ 3:sprites graphics/text/ 3:text graphics/screen/ 4:screen", grp, " ")
  bad = 0
}
function prefix_of(path, table, count,   k) {
  for (k = 1; k < count; k += 2)
    if (index(path, table[k]) == 1) return k
  return 0
}
function rank(path,   k) { k = prefix_of(path, lib, n); return k ? lib[k + 1] : "" }
function library(path,   k) { k = prefix_of(path, lib, n); return k ? lib[k] : "" }
function group(path,   k) { k = prefix_of(path, grp, m); return k ? grp[k + 1] : "" }
function remover_may(inc) { return inc ~ /^(platform|host|graphics\/pages|graphics\/image|remover)\// }
{
  file = $1; line = $2
  inc = $0; sub(/^[^"]*"/, "", inc); sub(/".*$/, "", inc)
  from = rank(file); to = rank(inc)
  if (from == "" || to == "" || from == 13) next
  if (from == 12) {
    if (!remover_may(inc)) { print file ":" line ": the uninstaller includes " inc; bad = 1 }
    next
  }
  if (library(file) != library(inc)) {
    if (to + 0 >= from + 0) { print file ":" line ": includes " inc " of a library above or beside its own"; bad = 1 }
    next
  }
  fg = group(file); tg = group(inc)
  if (fg == "" || tg == "" || fg == tg) next
  split(fg, f, ":"); split(tg, t, ":")
  if (t[1] + 0 >= f[1] + 0) { print file ":" line ": includes " inc " of a group above or beside its own"; bad = 1 }
}
END {
  if (bad) { print "include direction broken"; exit 1 }
  print "include direction ok"
}' FS=':'
