#!/usr/bin/env bash
# Screenshots of every settings dialog under a virtual display, for a check by eye.
# Usage: dialog_shots.sh BUILD_DIR OUT_DIR
set -u
# The tool is killed once shot; what it still holds then is no leak.
build=${1:?build folder}
out=${2:?output folder}
mkdir -p "$out"
export ASAN_OPTIONS=detect_leaks=0
shot() {
  local name=$1
  shift
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$0" "$@" & pid=$!
    sleep 3
    import -window root "'"$out/$name"'.png"
    kill $pid' "$build/tools/dialog_check" "$@"
}
for d in voice volume speed font about support screen; do shot "$d" "$d"; done
for p in 0 1 2 3; do shot "config_$p" config "$p"; done
