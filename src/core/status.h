#pragma once

#include <QString>

class QProgressBar;
namespace platform {
class StatusBar;
}

// Panels of the main window's status bar written by SetStatus.
constexpr int kPanelSelection = 3;
constexpr int kPanelProgress = 4;
constexpr int kPanelStatus = 5;
constexpr int kPanelFilter = 6;

// The main window hands its status bar and progress bar over when it loads.
void SetStatusTargets(platform::StatusBar* statusBar, QProgressBar* progressBar);
platform::StatusBar* StatusTarget();
QProgressBar* ProgressTarget();

// Panel 3 or 5: its text. Panel 6: its text and the tooltip that goes with
// it. Any other panel: nothing.
void SetStatus(int panel, const QString& text);

// Hourglass, progress bar over the "Progress" panel with this maximum;
// nothing at all for a maximum of 0 or less.
void BeginProgress(int max);

// Default pointer at once; the bar, full for the user to see, is hidden and
// set to 0 after ms by a timer, while the program already takes commands
// (at once for 0 or less). A BeginProgress before then keeps its bar.
void EndProgress(int ms);
// True while an ended progress still shows its full bar.
bool ProgressHidePending();

// Lays the progress bar over panel 4.
void PlaceProgressBar();

// Waits ms milliseconds while processing window events; returns at once for 0 or less.
void Pause(int ms);
