#include "guikit/screen_scale.h"

#include <cstdlib>
#include <sstream>

namespace guikit {

namespace {
constexpr double kBaseDpi = 96.0;
}

double xft_scale_percent(const std::string& resources) {
  // One resource a line, "name:<blanks>value"; the last of a name counts, as in
  // the resource manager's own reading.
  std::istringstream lines(resources);
  double dpi = 0.0;
  for (std::string line; std::getline(lines, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos || line.compare(0, colon, "Xft.dpi") != 0) continue;
    const std::string value = line.substr(colon + 1);
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    if (end != value.c_str() && v > 0.0) dpi = v;
  }
  return dpi > 0.0 ? dpi * 100.0 / kBaseDpi : 0.0;
}

double gdk_scale_percent(const char* text) {
  if (text == nullptr || *text == '\0') return 0.0;
  char* end = nullptr;
  const long factor = std::strtol(text, &end, 10);
  return *end == '\0' && factor >= 1 ? factor * 100.0 : 0.0;
}

}  // namespace guikit
