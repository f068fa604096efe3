#pragma once
// What an assistive tool does to a control: it runs one of the actions the control's
// accessible interface offers (Toggle, Press), which need not click it.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QString>

// Runs the named action when the interface offers it; false when it offers none such.
inline bool DoAccessibleAction(QAccessibleInterface *face, const QString &action) {
  QAccessibleActionInterface *actions = face ? face->actionInterface() : nullptr;
  if (!actions || !actions->actionNames().contains(action)) return false;
  actions->doAction(action);
  return true;
}

inline bool DoAccessibleAction(QObject *control, const QString &action) {
  return DoAccessibleAction(QAccessible::queryAccessibleInterface(control), action);
}

// The Toggle of a check box or a check-style button.
inline bool ToggleAsAssistiveTool(QObject *control) {
  return DoAccessibleAction(control, QAccessibleActionInterface::toggleAction());
}

// What assistive tools read as the control's name; empty when it has no interface.
inline QString SpokenText(QObject *control) {
  QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
  return face ? face->text(QAccessible::Name) : QString();
}
