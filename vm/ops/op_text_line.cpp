// Line markers (read marks, the always-read list, the debugger) and the text instructions,
// which are decoded here and run by the message engine through the host.
#include "platform/sjis.h"
#include "platform/text_encoding.h"
#include "vm/dispatch/vm_host.h"
#include "vm/errors/script_error.h"
#include "vm/exec/exec.h"
#include "vm/exec/skip_modes.h"
#include "vm/objects/read_marks.h"
#include "vm/objects/script_object.h"
#include "vm/ops/opcodes.h"

namespace sorvin {

void ExecLine(TVm& r) {
  if (!HaveOperands(r, 2)) return;
  int32_t line = Rd16(r.ip);
  r.ip += 2;
  TCallFrame& f = *r.f;
  f.line = line;
  if (r.th->id == 0) {
    // The lookup runs once per frame: kNoReadMark records that nothing was found, so later lines
    // of the frame do not search again.
    if (!f.read_mark) {
      // The ip is already past the opcode and its operand, two bytes each, so minus 4 is the start
      // of this instruction.
      TScriptObject* o = FindObjectByAddress(r.ip - 4);
      f.read_mark = o && o->read_mark ? o->read_mark : kNoReadMark;
    }
    if (f.read_mark != kNoReadMark)
      SetLineRead(TestAndSetReadMark(f.read_mark, line));
    else if (r.th->depth == 0)
      SetLineRead(false);
  }
  // This comes after the read mark so that a listed object overrides an unread result. The name
  // matches anywhere inside the list text.
  std::string_view always = GetAlwaysReadList();
  if (!always.empty()) {
    TScriptObject* o = FindObjectByAddress(r.ip - 4);
    if (o && sjis::Find(always, o->name) != std::string_view::npos) SetLineRead(true);
  }
  VmHost& host = GetVmHost();
  if (host.DebuggerAttached()) {
    Flush(r);
    host.CheckDebuggerBreak(line);
    Reload(r);
  }
}

void ExecText(TVm& r, int op) {
  VmHost& host = GetVmHost();
  if (op == OP_MESSAGE) {
    Flush(r);
    host.ExecuteMessage();
    Reload(r);
    return;
  }
  std::string_view bytes;
  // Only OP_TEXT and OP_CTRL carry an inline string, so OP_MESSAGE has to return before this read.
  if (!ReadCodeString(r, bytes)) return;
  Flush(r);
  if (op == OP_TEXT)
    host.ExecuteText(bytes);
  else
    host.ExecuteCtrl(bytes);
  Reload(r);
}

}  // namespace sorvin
