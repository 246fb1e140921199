/*
 * Installs the functions through which the debug log, the error reporter and thread resets reach
 * other parts of the VM. The error context is gathered by walking the current thread's frames from
 * the outermost inwards.
 */
#include "vm/dispatch/vm_services.h"

#include "host/file_layer.h"
#include "vm/dispatch/builtin_dispatch.h"
#include "vm/errors/debug_log.h"
#include "vm/events/event_handlers.h"
#include "vm/exec/script_thread.h"
#include "vm/objects/script_loader.h"
#include "vm/objects/script_object.h"

namespace sorvin {
namespace {

// Null and kNoReadMark both count as having no mark.
bool HasReadMark(const TCallFrame& f) { return f.read_mark && f.read_mark != kNoReadMark; }

void ReleaseResetThreadHandlers(TScriptThread& t) { ReleaseThreadEventHandlers(t.id); }

}  // namespace

TErrorContext CurrentThreadErrorContext() {
  TErrorContext ctx;
  TScriptThread* t = CurrentThread();
  if (!t) return ctx;
  // depth is the index of the current frame, not a count: depth 2 means frames 0, 1 and 2.
  ctx.levels.reserve(static_cast<size_t>(t->depth) + 1);
  TScriptObject* current = nullptr;
  for (int32_t d = 0; d <= t->depth; ++d) {
    const TCallFrame& f = t->frames[d];
    TScriptObject* o = f.code ? FindObjectByAddress(f.code) : nullptr;
    ctx.levels.push_back(TErrorLevel{o ? o->name : nullptr, f.line});
    if (d == t->depth) current = o;
  }
  // An object compiled without lines: the editor also opens at the outermost frame when a
  // calling frame ran in an object that has them.
  if (current && !current->read_mark) {
    // Searches the callers only. A marked one at any level selects frame 0 as the second target,
    // not the marked frame itself.
    for (int32_t d = t->depth - 1; d >= 0; --d) {
      if (HasReadMark(t->frames[d])) {
        ctx.outer_target = ctx.levels[0];
        break;
      }
    }
  }
  return ctx;
}

void RestartCurrentThreadAt(uint8_t* code) {
  TScriptThread* t = CurrentThread();
  if (!t) return;
  ResetThread(t);
  // Set after the reset, so that this position is the one the thread starts from.
  t->frames[0].code = code;
}

void InstallVmServices() {
  SetDebugLogPathResolver(ResolveSavePath);
  SetErrorContextSource(CurrentThreadErrorContext);
  AddThreadResetHook(ReleaseResetThreadHandlers);
  SetRestartCurrentThread(RestartCurrentThreadAt);
  InstallBuiltinDispatcher();
}

}  // namespace sorvin
