#pragma once
#include <string>

namespace zumlo {

// The shortest text that reads back as the same float ("0.1", "2.5", "100").
std::string ShortestFloatText(float value);
// The same through printf, for C++ libraries without a floating-point to_chars (the web's).
std::string ShortestFloatTextByPrintf(float value);

}  // namespace zumlo
