// The scripts' load/save slot dialog (loadsave_dialog): ten pages of ten numbered slots, and in
// load mode the page of the last-played slot and the quick-save ring. It only picks a slot; the
// script saves or loads it. The model here is what tests drive; platform/ draws it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/loadsave_panel.h"

namespace sorvin {

// The stored page base (settings value "LOADSAVEDLG_NumBase"): 101, 201, ... 1001, or 1101
// for the automatic page; anything else gives 101.
int32_t ValidPageBase(int32_t stored);

// What the dialog reads of a slot; the default reads the slot's save file.
struct TSlotReader {
  std::function<std::string(int32_t slot)> title, date;
  std::function<bool(int32_t slot, int32_t& w, int32_t& h, std::string& bgr)> thumbnail;
};
TSlotReader SaveFileSlotReader();

class LoadSaveDialog : public LoadSavePanelModel {
 public:
  LoadSaveDialog(bool load, int32_t last_slot, int32_t stored_base,
                 TSlotReader reader = SaveFileSlotReader());

  const LoadSaveView& View() override { return view_; }
  bool Apply(const LoadSaveInput& input) override;

  // The chosen slot once it is over; -1 for Cancel or while nothing usable is selected.
  int32_t result() const { return result_; }
  int32_t page_base() const { return base_; }
  bool done() const { return done_; }
  // The slot a row of the page shown stands for (-1: none).
  int32_t SlotOfRow(int row) const;

 private:
  void ShowPage(int32_t base);
  void SelectRow(int row);
  int TabCount() const { return load_ ? 11 : 10; }

  bool load_;
  int32_t last_slot_;
  TSlotReader reader_;
  int32_t base_ = 101;
  int32_t result_ = -1;
  bool done_ = false;
  std::string preview_;
  LoadSaveView view_;
};

// Runs the dialog with the stored page base and stores the page shown at its end; the chosen
// slot, or -1.
int32_t RunLoadSaveDialog(bool load, int32_t last_slot);

}  // namespace sorvin
