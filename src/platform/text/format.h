#pragma once
// Shorter include path for the text formats.
#include "platform/text/format/format.h"
