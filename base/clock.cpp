/*
 * Supplies the clock that answers "now": GetClock returns the installed one or, while the pointer
 * is null, the constant system clock, which converts time() through LocalTimeFromUnix.
 */
#include "base/clock.h"

#include <atomic>
#include <ctime>

namespace {

class CSystemClock : public CClock {
public:
    BOOL GetLocalNow(LocalDateTime* now) const override
    {
        return LocalTimeFromUnix(static_cast<LONGLONG>(std::time(nullptr)), now);
    }
};

const CSystemClock g_systemClock;
std::atomic<const CClock*> g_clock{nullptr};

}  // namespace

const CClock& GetClock()
{
    const CClock* clock = g_clock.load();
    return clock ? *clock : g_systemClock;
}

void SetClockForTest(const CClock* clock) { g_clock.store(clock); }
