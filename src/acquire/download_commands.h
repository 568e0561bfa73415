// The ten download buttons of the download tab, as plain functions the window and the
// command line both call.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "acquire/jv_link.h"
#include "acquire/week_race_list.h"
#include "core/app_window.h"
#include "core/settings.h"

namespace corvane {

inline constexpr int kDownloadButtonCount = 10;

// The caption of button `button` (0-9); button 2 names the staff data when StaffDir is set.
std::string DownloadButtonCaption(int button, int staffDir);

// Runs the sequence of download button `button` (0-9): JVInit with `softwareId`, this week's
// race list when the button needs it and `weekRaces` is empty, then the button's downloads.
// `weekRaces` lives as long as the caller keeps it (the window: the whole session). `today`
// is yyyymmdd. Returns false when any step failed (the user has been told what failed). When
// the link itself reports that it cannot serve (JvLink::FailureTold), the command stops at
// that step with the link's one message and LabelDL(0) kDownloadStoppedLabel.
bool RunDownloadCommand(int button, JvLink& link, const Settings& settings, AppWindow& window,
                        WeekRaceList& weekRaces, std::string_view softwareId,
                        std::string_view today);

// The local date as yyyymmdd.
std::string TodayText();

// One line per meeting (course and date) of the list: course name, date, eight blanks.
std::string MeetingSummary(const WeekRaceList& weekRaces);

// Deletes the staff record files (type prefix + staff code + ".txt") of the type folders
// `types` under DirStf. Nothing is deleted when DirStf is empty or not an existing folder, and
// no other file is touched. False when a file could not be deleted (the user has been told).
bool ClearStaffFolders(const Settings& settings, std::initializer_list<std::string_view> types,
                       AppWindow& window);

// LabelDL(0) of a command that ended early because the link cannot serve.
inline constexpr std::string_view kDownloadStoppedLabel = "ダウンロード中止";

// The final LabelDL(1) when real-time requests failed.
std::string FailedRequestsLabel(int failedRequests);

}  // namespace corvane
