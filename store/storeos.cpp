/*
 * Keeps one process-wide clock pointer that is never null, because installing nullptr selects the
 * built-in system clock.
 */
#include "store/storeos.h"

namespace {

CStoreClock g_systemClock;
CStoreClock* g_clock = &g_systemClock;

}  // namespace

CStoreClock& GetStoreClock() { return *g_clock; }

CStoreClock* SetStoreClock(CStoreClock* clock)
{
    CStoreClock* previous = g_clock;
    g_clock = clock ? clock : &g_systemClock;
    // The built-in clock is reported as nullptr, so passing the result back restores the former
    // state.
    return previous == &g_systemClock ? nullptr : previous;
}
