#pragma once
// The engine's math types at once, for code that works with several of them: each has a header
// of its own, which says its conventions.

#include "platform/mathf.h"
#include "platform/matrix4x4.h"
#include "platform/quaternion.h"
#include "platform/vector2.h"
#include "platform/vector3.h"
#include "platform/vector4.h"
