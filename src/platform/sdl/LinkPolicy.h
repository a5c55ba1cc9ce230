#pragma once
#include <string>

namespace zumlo::sdl {

// Links the window may hand to the desktop: web addresses only (http or https, a host, no spaces or
// control characters). Anything else could start arbitrary programs through the desktop's handlers.
bool IsOpenableURL(const std::string& url);

// The link as it may appear in one log line: control characters replaced and long ones cut.
std::string LoggableURL(const std::string& url);

}  // namespace zumlo::sdl
