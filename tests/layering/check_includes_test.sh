#!/usr/bin/env bash
# The include check itself: each small tree below holds one include against the direction and
# must be refused; the tree with only downward includes must pass.
set -u
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0

# tree NAME FILE INCLUDE: a tree whose FILE includes INCLUDE (both relative to the tree).
tree() {
  mkdir -p "$tmp/$1/$(dirname "$2")"
  printf '#include "%s"\n' "$3" >"$tmp/$1/$2"
}
expect() {
  bash "$here/check_includes.sh" "$tmp/$2" >"$tmp/$2.out" 2>&1
  local rc=$?
  if { [ "$1" = pass ] && [ $rc -ne 0 ]; } || { [ "$1" = fail ] && [ $rc -eq 0 ]; }; then
    echo "expected $1 for $2:"
    cat "$tmp/$2.out"
    fail=1
  fi
}

tree platform_up platform/files.cpp host/file_layer.h
tree host_up host/registry.cpp vm/exec/script_thread.h
tree vm_up vm/exec/exec_core.cpp graphics/pages/page.h
tree pixels_up graphics/pages/page_store.cpp graphics/screen/compositor.h
tree blit_beside graphics/blit/blit_fill.cpp graphics/image/image_cache.h
tree core_up vm/dispatch/builtin_call.cpp vm/builtins/wait_builtins.h
tree remover_vm remover/main.cpp vm/values/value.h
tree downward graphics/screen/compositor.cpp graphics/sprites/sprite.h
tree downward vm/builtins/wait_builtins.cpp vm/exec/vm_clock.h
tree downward app/main.cpp graphics/builtins/page_builtins.h

for t in platform_up host_up vm_up pixels_up blit_beside core_up remover_vm; do expect fail $t; done
expect pass downward
[ $fail -eq 0 ] && echo "include check ok"
exit $fail
