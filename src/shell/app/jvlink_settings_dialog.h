// The archive-backed JV-Link's settings dialog: the folder it serves its data from.
#pragma once

#include <string>

class QWidget;

namespace corvane {

// Shows the dialog with `folder` filled in; true with the new folder when the user confirms.
bool RunJvLinkSettingsDialog(QWidget* parent, std::string& folder);

}  // namespace corvane
