/*
 * Turns the window calls of the headless verbs into lines on the error stream. Label 0 and status
 * texts print on each change. A label 1 change is only marked pending; it prints once a second has
 * passed since the last detail print, or through Flush. Label 0 changes, messages and the
 * destructor call Flush first, so a late detail never prints after them.
 */
#include "shell/console_window.h"

#include <ostream>
#include <thread>

namespace corvane {
namespace {

constexpr auto kDetailInterval = std::chrono::seconds(1);

const char* IconWord(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Critical:
      return "エラー";
    case MessageIcon::Exclamation:
      return "警告";
    case MessageIcon::Question:
      return "確認";
    case MessageIcon::Information:
      break;
  }
  return "情報";
}

}  // namespace

ConsoleWindow::ConsoleWindow(std::ostream& err) : err_(err) {}

void ConsoleWindow::SetDownloadLabel(int index, const std::string& text) {
  if (index < 0 || index > 1) return;
  if (labels[index] == text) return;
  labels[index] = text;
  if (index == 0) {
    Flush();
    if (!text.empty()) err_ << text << '\n';
    return;
  }
  detailPending_ = true;
  if (Clock::now() - lastDetail_ >= kDetailInterval) PrintDetail();
}

void ConsoleWindow::PrintDetail() {
  detailPending_ = false;
  lastDetail_ = Clock::now();
  // The timer restarts even when nothing prints; an empty detail or a repeat of the last printed
  // one is dropped.
  if (labels[1].empty() || labels[1] == printedDetail_) return;
  printedDetail_ = labels[1];
  err_ << "  " << labels[1] << '\n';
}

void ConsoleWindow::Flush() {
  if (detailPending_) PrintDetail();
  err_.flush();
}

void ConsoleWindow::SetStatusText(int panel, const std::string& text) {
  if (panel < 0 || panel > 2 || status[panel] == text) return;
  RecordingWindow::SetStatusText(panel, text);
  if (!text.empty()) err_ << text << '\n';
}

void ConsoleWindow::ShowMessage(const std::string& text, MessageIcon icon,
                                const std::string& title) {
  Flush();
  RecordingWindow::ShowMessage(text, icon, title);
  err_ << "[" << IconWord(icon) << "]";
  if (!title.empty()) err_ << " " << title;
  err_ << "\n" << text << '\n';
  err_.flush();
}

void ConsoleWindow::PauseMs(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace corvane
