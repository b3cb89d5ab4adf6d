/*
 * Reads the arguments in one pass from left to right, then checks the flags against each other. A
 * flag with a value takes the next argument through `value()`, which moves the loop index on, and
 * passes it to a checker that returns the parsed value or throws std::invalid_argument naming the
 * flag. Checks between flags wait until the loop is done, so the order of the flags doesn't
 * matter. A flag given twice keeps its last value, and the first error ends the reading.
 */
#include "CommandLine.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace cr::app {
namespace {

// For error messages: whole numbers below 1e15 are written out, so 1e6 gives "1000000" where %g
// would give "1e+06". Others get the six significant digits of %g, so 1e-4 gives "0.0001".
std::string NumberText(double d) {
  char buf[32];
  if (d == std::floor(d) && std::abs(d) < 1e15)
    std::snprintf(buf, sizeof buf, "%.0f", d);
  else
    std::snprintf(buf, sizeof buf, "%g", d);
  return buf;
}

// Strictly decimal, as written on a command line: no hexadecimal ("0x10"), no blanks,
// no "inf" or "nan" (a run that long never ends), nothing after the number. Within
// [min, max] too, where min stands for "above 0" when `positive`.
double ParseDouble(const std::string& flag, const std::string& v, bool positive, double min, double max) {
  double d = 0;
  const char* end = v.data() + v.size();
  // from_chars ignores the locale. For "12s" it succeeds and stops at the 's', so only `ptr !=
  // end` catches the rest; "1e999" comes back as out of range in `ec`.
  const auto [ptr, ec] = std::from_chars(v.data(), end, d, std::chars_format::general);
  if (ec != std::errc() || ptr != end || !std::isfinite(d) || (positive ? !(d > 0) : d < 0))
    throw std::invalid_argument(flag + " needs a " + (positive ? "positive" : "non-negative") + " number, got \"" +
                                v + "\"");
  if (d < min || d > max)
    throw std::invalid_argument(flag + " needs a number from " + NumberText(min) + " to " + NumberText(max) +
                                ", got \"" + v + "\"");
  return d;
}

// Both bounds are inclusive. A number too long for a long fails through `ec` and gets the same
// message as one outside the range, such as "from 1 to 2147483647" for --frames 0.
long ParseLong(const std::string& flag, const std::string& v, long min, long max = LONG_MAX) {
  long n = 0;
  const char* end = v.data() + v.size();
  const auto [ptr, ec] = std::from_chars(v.data(), end, n);
  if (ec != std::errc() || ptr != end || n < min || n > max) {
    const std::string range = max == LONG_MAX ? "of at least " + std::to_string(min)
                                              : "from " + std::to_string(min) + " to " + std::to_string(max);
    throw std::invalid_argument(flag + " needs a whole number " + range + ", got \"" + v + "\"");
  }
  return n;
}

// A file or folder name: an empty one would quietly mean "none" or "the default".
const std::string& NonEmpty(const std::string& flag, const std::string& v) {
  if (v.empty()) throw std::invalid_argument(flag + " needs a name, got \"\"");
  return v;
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
  bool atGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
      // Moving `i` here makes the loop carry on after the value. The value may itself begin with
      // "--": it is not compared with the flags.
      return args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--seconds") {
      o.seconds = ParseDouble(a, value(), true, 0, MaxRunSeconds);
    } else if (a == "--frames") {
      // The headless run casts the count to int, so it is capped at INT_MAX here.
      o.frames = ParseLong(a, value(), 1, INT_MAX);
    } else if (a == "--fixed-dt") {
      o.fixedDt = ParseDouble(a, value(), true, MinFixedDt, MaxFixedDt);
    } else if (a == "--seed") {
      // The minimum of 0 keeps the cast to unsigned from wrapping.
      o.seed = static_cast<unsigned long>(ParseLong(a, value(), 0));
    } else if (a == "--data-dir") {
      o.dataDir = NonEmpty(a, value());
    } else if (a == "--assets") {
      o.assetsDir = NonEmpty(a, value());
    } else if (a == "--scene") {
      o.scene = NonEmpty(a, value());
    } else if (a == "--script") {
      o.script = NonEmpty(a, value());
    } else if (a == "--dump") {
      o.dump = NonEmpty(a, value());
    } else if (a == "--level") {
      // The counter goes up by one on each advance, so it has to stay below the int limit.
      o.level = int(ParseLong(a, value(), 0, INT_MAX - 1));
    } else if (a == "--fps") {
      o.fps = true;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--window") {
      const std::string& v = value();
      // Splits at the first 'x': "540x960" gives 540 and 960. In "640x480x2" the height part is
      // "480x2", which ParseLong refuses, as it does an empty side.
      const size_t x = v.find('x');
      if (x == std::string::npos) throw std::invalid_argument("--window needs WIDTHxHEIGHT, got \"" + v + "\"");
      o.windowWidth = int(ParseLong(a, v.substr(0, x), 64, 16384));
      o.windowHeight = int(ParseLong(a, v.substr(x + 1), 64, 16384));
    } else if (a == "--screenshot") {
      o.screenshot = NonEmpty(a, value());
    } else if (a == "--at") {
      o.screenshotAt = ParseDouble(a, value(), false, 0, MaxRunSeconds);
      // `screenshotAt` can't show whether the flag was given, since 0 is both its default and a
      // valid time.
      atGiven = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      throw std::invalid_argument("unknown option \"" + a + "\"");
    }
  }
  if (o.seconds && o.frames) throw std::invalid_argument("--seconds and --frames cannot be used together");
  if (atGiven && o.screenshot.empty()) throw std::invalid_argument("--at needs --screenshot FILE");
  if (!o.screenshot.empty()) {
    // A picture that cannot be taken is an error now, not a run that ends without one.
    if (o.headless) throw std::invalid_argument("--screenshot draws in a window, so it cannot be used with --headless");
    // The same fallback as WindowRun uses, so the end worked out here is the end of the real run.
    const double frameTime = o.fixedDt > 0 ? o.fixedDt : ScreenshotFrameTime;
    // --frames 60 without --fixed-dt ends at 60 * 1/60 = 1 s, so --at 1 is accepted and --at 2
    // refused. With neither limit there is no end to compare with.
    const std::optional<double> end = o.seconds ? o.seconds : o.frames ? std::optional(double(*o.frames) * frameTime)
                                                                      : std::nullopt;
    if (end && o.screenshotAt > *end + 1e-9) {
      throw std::invalid_argument("--at " + NumberText(o.screenshotAt) + " is after the end of the run at " +
                                  NumberText(*end) + " s, so no picture would be taken");
    }
  }
  return o;
}

}  // namespace cr::app
