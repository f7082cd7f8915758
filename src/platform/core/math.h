#pragma once
// The shared value types in one include.

#include "platform/core/box3.h"
#include "platform/core/color.h"
#include "platform/core/quat.h"
#include "platform/core/vec.h"
