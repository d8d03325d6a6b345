// Search limits, the millisecond clock and the stop flag.
#pragma once

#include <cstdint>

namespace quendle {

struct SearchLimits {
  std::int32_t depthLimit;
  std::int32_t moveTimeMs;
  std::uint32_t timeLimitActive;
};

inline constexpr SearchLimits DefaultLimits = {6, 10000, 1};
extern SearchLimits Limits;

extern std::uint32_t StopFlag;
extern double SearchStartMs;
// The same moment in microseconds, for the time check.
extern std::uint64_t SearchStartUs;

// Turns a whole "go" line into limits; whiteToMove chooses the clock.
SearchLimits ParseGoLimits(const char* line, bool whiteToMove);

// Whole milliseconds on a monotonic clock; the double form is the same value.
std::uint64_t NowMs();
double NowMsDouble();
// Microseconds on the same clock.
std::uint64_t NowUs();
// |a - b| truncated toward zero.
std::int32_t ElapsedMs(double a, double b);
// Notes the start of a search in SearchStartMs and SearchStartUs.
void StartSearchClock();
// True when the limits enforce a time and more than moveTimeMs has passed,
// counted in microseconds: the search ends as soon as its budget is spent,
// not at the next whole millisecond.
bool TimeIsUp(const SearchLimits& limits, std::uint64_t nowUs, std::uint64_t startUs);
// Sets StopFlag when the time of the current search is up.
void CheckTime();
// Counts one step of the search's work (a node, a poll, an evaluation for
// ordering) and runs CheckTime on every 8th: the clock is then read every
// few microseconds of search, at a cost too small to see.
void CheckTimeRegularly();

}  // namespace quendle
