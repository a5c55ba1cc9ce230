#pragma once
// The shape kinds belong to the rules; the pieces reach them under their old name.
#include "model/Shapes.h"
