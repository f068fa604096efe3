#pragma once
// The program's windows: created at start in the order main window (with the port it
// reads its devices through), information, preview, report, and destroyed in reverse (the information window stores its
// position before the main window writes the INI file).

namespace viewer {

void CreateProgramWindows();
// Frees every window once: previews still open included, closed ones freed themselves.
void DestroyProgramWindows();

} // namespace viewer
