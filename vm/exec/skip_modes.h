// Skip and auto-advance flags, the skip test that waits, effects and messages consult, and the
// always-read list of line markers.
#pragma once

#include <cstdint>
#include <string_view>

namespace sorvin {

// Reads the flags and may take input events, switch the Caps Lock toggle off and pump messages.
bool IsSkipping();
// Modes 0-7 of the skip built-ins, input hook and menu commands; every call clears forced skip.
void SetSkipMode(int32_t mode);
// Start of every run: auto-skip, FastModeFlg_AR and the disable counter stay.
void ClearSkipFlags();

bool GetAutoMode();
// The single flags, as skip_flags_set writes them; forced skip and the other flags stay.
void SetSkipAll(bool on);
void SetSkipRead(bool on);
void SetAutoMode(bool on);
bool IsForcedSkip();
bool IsSkipAll();
bool IsSkipRead();
bool IsNextChoiceEnabled();
bool IsPrevChoiceEnabled();
void SetNextChoiceEnabled(bool on);
void SetPrevChoiceEnabled(bool on);
void SetAutoSkip(bool on);
bool GetAutoSkip();

int32_t GetFastModeFlgAr();
// Also written to the registry value "FastModeFlg_AR".
void SetFastModeFlgAr(int32_t value);

// While nonzero nothing counts as skipped.
void AddSkipDisable(int32_t delta);
int32_t GetSkipDisableCount();
void ResetSkipDisable();

bool IsLineRead();
void SetLineRead(bool read);

// Upper-case object names whose lines all count as read; cut to 511 bytes.
void SetAlwaysReadList(std::string_view names);
std::string_view GetAlwaysReadList();

}  // namespace sorvin
