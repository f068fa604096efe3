#pragma once
// A header of the link by its bare name: the line does not show its layer.
#include "Link.h"
