// The messages and data records between the engine and an external debugger. The numbers are
// the window-message numbers the debugger programs know; the channel carries them as records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sorvin::dbg {

// Engine to debugger, not waited for.
constexpr uint32_t kAttached = 0xA000;
constexpr uint32_t kGoingAway = 0xA001;
constexpr uint32_t kReady = 0xA002;
// Debugger to engine; each gets a reply record.
constexpr uint32_t kResume = 0xA003;
constexpr uint32_t kAddBreakpoint = 0xA004;  // object key, line: 0 added, 1 present or full
constexpr uint32_t kClearBreakpoints = 0xA005;
constexpr uint32_t kStepOver = 0xA007;
constexpr uint32_t kStep = 0xA008;
constexpr uint32_t kStepDeeper = 0xA009;
constexpr uint32_t kContinue = 0xA00A;
constexpr uint32_t kEndEngine = 0xA00B;
constexpr uint32_t kRemoveBreakpoint = 0xA00C;  // object key, line: 0 removed, 1 absent
constexpr uint32_t kPause = 0xA00D;
constexpr uint32_t kQueryVariable = 0xA00E;    // name code: a value record, then 0; absent -1
constexpr uint32_t kQueryString = 0xA00F;      // string handle: a string record, then 0
constexpr uint32_t kQuerySlot = 0xA011;        // local slot (signed 16 bits): a value record
constexpr uint32_t kSlotPayload = 0xA012;      // local slot: its 32-bit payload
constexpr uint32_t kVariablePayload = 0xA013;  // name code: its 32-bit payload, 0 when absent
// Our own addition for changing a plain variable: name code, new payload (int, or float bits).
constexpr uint32_t kSetVariable = 0xA014;  // 0 set, -1 absent or not a number
constexpr uint32_t kFirstRequest = kResume;
constexpr uint32_t kLastRequest = kSetVariable;

constexpr int32_t kRefused = -1;

// Data record kinds.
constexpr uint32_t kDataBreak = 0;
constexpr uint32_t kDataValue = 1;
constexpr uint32_t kDataString = 2;

constexpr size_t kBreakRecordSize = 72;
constexpr size_t kBreakNameSize = 64;
constexpr size_t kValueRecordSize = 16;

// The break notice: the object's name (at most 63 bytes, cut on a character) and the line.
struct TDebugBreakRecord {
  std::string object_name;
  int32_t line = 0;
};
std::string EncodeBreakRecord(std::string_view object_name, int32_t line);
bool DecodeBreakRecord(std::string_view bytes, TDebugBreakRecord& out);

// A value as the debugger sees it: strings and arrays carry a handle for kQueryString.
struct TDebugValueRecord {
  uint32_t name = 0;
  int32_t type = 0;
  int32_t scope = 0;
  uint32_t payload = 0;
};
std::string EncodeValueRecord(const TDebugValueRecord& v);
bool DecodeValueRecord(std::string_view bytes, TDebugValueRecord& out);

}  // namespace sorvin::dbg
