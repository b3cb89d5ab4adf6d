#include "CommandLine.h"

#include <climits>
#include <cmath>
#include <stdexcept>

namespace cr::app {
namespace {

double ParseDouble(const std::string& flag, const std::string& v, bool positive) {
  size_t used = 0;
  double d = 0;
  try {
    d = std::stod(v, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // "inf" parses as a number, but a run that long never ends.
  if (used != v.size() || v.empty() || !std::isfinite(d) || (positive ? !(d > 0) : d < 0))
    throw std::invalid_argument(flag + " needs a " + (positive ? "positive" : "non-negative") + " number, got \"" + v + "\"");
  return d;
}

long ParseLong(const std::string& flag, const std::string& v, long min, long max = LONG_MAX) {
  size_t used = 0;
  long n = 0;
  try {
    n = std::stol(v, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != v.size() || v.empty() || n < min || n > max) {
    const std::string range = max == LONG_MAX ? "of at least " + std::to_string(min)
                                              : "from " + std::to_string(min) + " to " + std::to_string(max);
    throw std::invalid_argument(flag + " needs a whole number " + range + ", got \"" + v + "\"");
  }
  return n;
}

}  // namespace

const char* UsageText() {
  return "usage: cellrally [--headless] [--seconds S | --frames N] [--fixed-dt DT] [--seed N]\n"
         "                 [--data-dir DIR] [--assets DIR] [--scene PATH] [--script FILE]\n"
         "                 [--dump FILE] [--level N] [--fps] [--window WxH] [--mute]\n"
         "                 [--screenshot FILE --at SECONDS] [--help]\n";
}

RunOptions ParseCommandLine(const std::vector<std::string>& args) {
  RunOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
      return args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--seconds") {
      o.seconds = ParseDouble(a, value(), true);
    } else if (a == "--frames") {
      o.frames = ParseLong(a, value(), 1, INT_MAX);
    } else if (a == "--fixed-dt") {
      o.fixedDt = ParseDouble(a, value(), true);
    } else if (a == "--seed") {
      o.seed = static_cast<unsigned long>(ParseLong(a, value(), 0));
    } else if (a == "--data-dir") {
      o.dataDir = value();
    } else if (a == "--assets") {
      o.assetsDir = value();
    } else if (a == "--scene") {
      o.scene = value();
    } else if (a == "--script") {
      o.script = value();
    } else if (a == "--dump") {
      o.dump = value();
    } else if (a == "--level") {
      // The counter goes up by one on each advance, so it has to stay below the int limit.
      o.level = int(ParseLong(a, value(), 0, INT_MAX - 1));
    } else if (a == "--fps") {
      o.fps = true;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--window") {
      const std::string& v = value();
      const size_t x = v.find('x');
      if (x == std::string::npos) throw std::invalid_argument("--window needs WIDTHxHEIGHT, got \"" + v + "\"");
      o.windowWidth = int(ParseLong(a, v.substr(0, x), 64, 16384));
      o.windowHeight = int(ParseLong(a, v.substr(x + 1), 64, 16384));
    } else if (a == "--screenshot") {
      o.screenshot = value();
    } else if (a == "--at") {
      o.screenshotAt = ParseDouble(a, value(), false);
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      throw std::invalid_argument("unknown option \"" + a + "\"");
    }
  }
  if (o.seconds && o.frames) throw std::invalid_argument("--seconds and --frames cannot be used together");
  return o;
}

}  // namespace cr::app
