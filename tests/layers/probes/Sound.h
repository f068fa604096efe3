#pragma once
// What the link's core may include.
#include "devicelink/core/Link.h"
#include "devicelink/frame/Frame.h"
#include "platform/core/MessageBox.h"
#include <QtCore/QString>
#include <vector>
