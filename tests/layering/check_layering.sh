#!/usr/bin/env bash
# Only platform/ may include or name SDL, FreeType, fontconfig, iconv, ImGui or mpv; everything above it
# sees our own types. Fails with the offending lines.
set -u
root=${1:?repository root}
cd "$root" || exit 2
pattern='#include *[<"](SDL|ft2build|freetype|fontconfig|iconv|imgui|mpv/)|\bmpv_[a-z]+\(|\bSDL_[A-Za-z]|\bImGui::|\bFT_[A-Z][a-z]|\bFc[A-Z][a-z]+\(|\biconv_open\b'
hits=$(grep -rnE "$pattern" --include='*.cpp' --include='*.h' --include='*.c' \
  host vm graphics sound mahjong dialogs debugger remover app 2>/dev/null)
if [ -n "$hits" ]; then
  echo "platform names used outside platform/:"
  echo "$hits"
  exit 1
fi
echo "layering ok"
