#pragma once
// The calibration program's INI file beside the program: the window's bounds, the
// pressure sensor's upper limit, the fixed COM port and the information window's
// corner, read once at start-up and written back at exit. Three flags and the chart
// kind of the viewer's window are kept in section Form too; this program does not use
// them and writes them back as it read them.

#include "platform/core/WindowFit.h"

#include <QString>
#include <functional>

namespace calibration {

// The trace log of debug mode, in the program's folder: the viewer's name for it.
inline constexpr char CalibrationLogName[] = "kalvero.log";

// The main window's smallest outer size (frame included), also its size at a first start.
constexpr int MainMinWidth = 570;
constexpr int MainMinHeight = 440;

struct TCalibSettings {
  TFormBounds Form{0, 0, MainMinWidth, MainMinHeight};
  int TypeGraph = 0;
  bool PanelFiles = true;
  bool PanelIndication = true;
  bool PanelTable = true;
  double LimitPress = 0.0; // upper limit of the pressure sensor, MPa
};

// The program file's path with ".ini".
QString CalibrationIniPath();

// Places the main window with the bounds read and returns where it then stands (its
// minimum size applies).
using TPlaceWindow = std::function<TFormBounds(const TFormBounds &read)>;

// Reads every value with its default into settings and into the link state's
// SerialComNumber, InfoTop and InfoLeft. The window is placed before the information
// window's corner is read: its default is the middle of the window as placed. A
// missing file or key, or a value that is no number, gives the default.
void ReadCalibrationIni(const QString &path, TCalibSettings &settings, const TPlaceWindow &place);

// Writes every value with the window's present bounds (and SerialComNumber, InfoTop,
// InfoLeft), keeping whatever else an existing file holds; the pressure limit with the
// locale's decimal separator ("1,6"), which the reading takes as well as ".". False
// when the file cannot be written; nothing is shown.
bool WriteCalibrationIni(const QString &path, const TCalibSettings &settings, const TFormBounds &window);

} // namespace calibration
