// What downloads and sheet writers need of the main window, and nothing more. The Qt window,
// the command line (terminal output) and the tests (a recorder) implement it.
#pragma once

#include <string>
#include <vector>

namespace corvane {

enum class MessageIcon { Information, Critical, Exclamation, Question };

// One row of the race list: columns[0] is the row text (course name), then columns 1-9
// (1 race number, 4 runners, 7 date yyyymmdd, 8 race key).
struct RaceRow {
  std::vector<std::string> columns;
  bool ticked = false;
};

class AppWindow {
 public:
  virtual ~AppWindow() = default;

  // The race list (ListView2).
  virtual int RaceRowCount() const = 0;
  virtual RaceRow RaceRowAt(int index) const = 0;  // 0-based
  virtual void UntickRace(int index) = 0;

  // Progress bar and status bar (panels 0-2).
  virtual void SetProgressMax(int maximum) = 0;
  virtual void SetProgressValue(int value) = 0;
  virtual void SetStatusText(int panel, const std::string& text) = 0;

  // The two labels of the download tab, LabelDL(0) and LabelDL(1).
  virtual void SetDownloadLabel(int index, const std::string& text) = 0;

  virtual void ShowMessage(const std::string& text, MessageIcon icon,
                           const std::string& title = {}) = 0;

  // Lets the window process pending events; sleeps (letting events through around it).
  virtual void LetEventsThrough() = 0;
  virtual void PauseMs(int milliseconds) = 0;
};

}  // namespace corvane
