// An AppWindow that remembers what was shown: for tests, and the base of the console window.
#pragma once

#include <string>
#include <vector>

#include "core/app_window.h"

namespace corvane {

// Each call only stores its arguments in public fields and draws nothing, so a test can read
// afterwards what a download or export showed.
class RecordingWindow : public AppWindow {
 public:
  struct Message {
    std::string text;
    MessageIcon icon;
    std::string title;
  };

  std::vector<RaceRow> rows;
  int progressMax = 0;
  int progressValue = 0;
  std::string status[3];
  std::string labels[2];
  // Every text each label was given, in order, while labels keeps only the latest; a test can
  // check every step a status wait showed.
  std::vector<std::string> labelHistory[2];
  std::vector<Message> messages;
  // The sum of all requested pauses, added up instead of slept, so a wait of many polls returns at
  // once.
  int pausedMs = 0;
  int eventPumps = 0;

  int RaceRowCount() const override { return static_cast<int>(rows.size()); }
  // at() throws std::out_of_range for an index outside 0 to rows.size()-1.
  RaceRow RaceRowAt(int index) const override { return rows.at(static_cast<size_t>(index)); }
  void UntickRace(int index) override { rows.at(static_cast<size_t>(index)).ticked = false; }
  void SetProgressMax(int maximum) override { progressMax = maximum; }
  void SetProgressValue(int value) override { progressValue = value; }
  void SetStatusText(int panel, const std::string& text) override {
    // Panels outside 0-2 are ignored instead of writing past the three-slot array.
    if (panel >= 0 && panel < 3) status[panel] = text;
  }
  void SetDownloadLabel(int index, const std::string& text) override {
    if (index < 0 || index > 1) return;
    labels[index] = text;
    labelHistory[index].push_back(text);
  }
  void ShowMessage(const std::string& text, MessageIcon icon, const std::string& title) override {
    messages.push_back({text, icon, title});
  }
  void LetEventsThrough() override { ++eventPumps; }
  void PauseMs(int milliseconds) override { pausedMs += milliseconds; }
};

}  // namespace corvane
