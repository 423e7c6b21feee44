#pragma once
// Writes a finished file so that a failure never leaves a half-written
// target: the bytes go to a temporary file beside the target, every write
// and the close are checked, and only then the target is replaced. On any
// failure the old target is as it was and the temporary file is removed.

#include <string>

#include "fw/platform.h"

// False on failure; *error (when given) receives the OS error code.
bool WritePdfFileReplacing(const char* path, const std::string& data, DWORD* error = nullptr);
