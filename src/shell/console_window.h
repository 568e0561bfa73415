// The window of the headless verbs: download labels become progress lines and message boxes
// become lines on the error stream. Label churn is thinned out (a download sets LabelDL(1)
// once per record), so the output stays readable and nothing piles up in memory.
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>

#include "core/recording_window.h"

namespace corvane {

class ConsoleWindow : public RecordingWindow {
 public:
  explicit ConsoleWindow(std::ostream& err);
  ~ConsoleWindow() override { Flush(); }

  // LabelDL(0) changes are printed at once; LabelDL(1) changes at most once a second, and
  // the latest one before the next LabelDL(0) change or Flush.
  void SetDownloadLabel(int index, const std::string& text) override;
  void SetStatusText(int panel, const std::string& text) override;
  void ShowMessage(const std::string& text, MessageIcon icon, const std::string& title) override;
  void LetEventsThrough() override {}
  void PauseMs(int milliseconds) override;

  // Prints a LabelDL(1) text not printed yet.
  void Flush();

 private:
  using Clock = std::chrono::steady_clock;

  void PrintDetail();

  std::ostream& err_;
  std::string printedDetail_;
  bool detailPending_ = false;
  Clock::time_point lastDetail_{};
};

}  // namespace corvane
