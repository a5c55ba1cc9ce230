#pragma once
#include <string>

namespace zumlo::sdl {

// Links the window may hand to the desktop: web addresses only (http or https, a host, no spaces or
// control characters). Anything else could start arbitrary programs through the desktop's handlers.
bool IsOpenableURL(const std::string& url);

// A desktop has no store app: the store's own link to an app's page ("market://details?<query>") becomes the
// store's web page with the same query. Every other link comes back as it is.
std::string DesktopLink(const std::string& url);

// The link as it may appear in one log line: control characters replaced and long ones cut.
std::string LoggableURL(const std::string& url);

}  // namespace zumlo::sdl
