#pragma once
// The local wall clock the timers read. Tests replace its source to move time; by default it
// is the machine's local time.
#include <functional>

#include "platform/text/format/date_time.h"

namespace bb {

class WallClock {
  public:
    using Source = std::function<DateTime()>;

    static DateTime Now();
    // An empty source restores the machine's clock.
    static void SetSource(Source source);
};

}  // namespace bb
