// The uninstaller's two dialogs on screen: the main dialog shown from its model, and the
// confirmation of a removal. Both draw through the platform's own-window dialogs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/tool_dialogs.h"
#include "remover/main_dialog.h"

namespace sorvin {

// The window's description of the model's present state.
ToolDialogSpec MainDialogSpec(const TMainDialog& dialog);
// Runs the main dialog until the model ends; false when no window could be shown.
bool ShowMainDialog(TMainDialog& dialog);

// The confirmation for the folder (CP932): "フォルダ[%s]のファイルを削除します。\nよろしいですか？"
// with the box "セーブファイルも削除する". nullopt for Cancel, closing or no window; else the box.
std::optional<bool> ConfirmRemoval(const std::string& folder);
ToolDialogSpec ConfirmDialogSpec(const std::string& folder);

}  // namespace sorvin
