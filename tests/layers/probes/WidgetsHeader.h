#pragma once
// A window class by its module folder, which Qt Core's include root holds.
#include <QtWidgets/QWidget>
