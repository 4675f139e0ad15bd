#include "timeline/recording.h"

#include <cmath>
#include <stdexcept>

namespace timeline {

BytesPerSecond::BytesPerSecond(double bytes_per_second) : value_(bytes_per_second) {
  // A fault of the caller's, never of the user's: the command line refuses such a speed as it
  // is read (cli/flag_values.h), and every other speed is our own constant.
  if (!(bytes_per_second > 0) || !std::isfinite(bytes_per_second)) {
    throw std::invalid_argument("the console speed must be above 0 bytes a second");
  }
}

}  // namespace timeline
