/*
 * Carries a window's four bounds between a TFormBounds and the INI object in memory; nothing
 * reaches the disk until the caller runs UpdateFile.
 */
#include "platform/core/FormBoundsIni.h"

namespace {
const QString FormSection = QStringLiteral("Form");
} // namespace

TFormBounds ReadFormBounds(const TIniFile &ini, const TFormBounds &defaults) {
  TFormBounds bounds;
  bounds.Top = ini.ReadInteger(FormSection, "Top", defaults.Top);
  bounds.Left = ini.ReadInteger(FormSection, "Left", defaults.Left);
  bounds.Width = ini.ReadInteger(FormSection, "Width", defaults.Width);
  bounds.Height = ini.ReadInteger(FormSection, "Height", defaults.Height);
  return bounds;
}

// Absent keys are added one after another, so the order of these calls sets their order in a new
// section.
void WriteFormBounds(TIniFile &ini, const TFormBounds &bounds) {
  ini.WriteInteger(FormSection, "Top", bounds.Top);
  ini.WriteInteger(FormSection, "Left", bounds.Left);
  ini.WriteInteger(FormSection, "Width", bounds.Width);
  ini.WriteInteger(FormSection, "Height", bounds.Height);
}
