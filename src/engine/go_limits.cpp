// The "go" command's words turned into search limits.
#include "engine/go_limits.h"

#include <climits>
#include <cstring>

namespace quendle {

namespace {

constexpr int MaxDepth = 12;
constexpr int MaxMoveTimeMs = 5500;
constexpr int MinBudgetMs = 20;
constexpr std::size_t GoLineCopy = 4095;

// The decimal number a token starts with, as atoi reads it (leading
// white space, a sign, digits; 0 when there are none), but clamped to the
// int range instead of overflowing.
int ReadNumber(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

// Splits at blanks only, like every command line.
char* NextToken(char*& cursor) {
  while (*cursor == ' ') ++cursor;
  if (*cursor == '\0') return nullptr;
  char* start = cursor;
  while (*cursor != '\0' && *cursor != ' ') ++cursor;
  if (*cursor == ' ') *cursor++ = '\0';
  return start;
}

struct GoWords {
  bool depthGiven = false;
  bool moveTimeGiven = false;
  bool clockGiven = false;
  int depth = DefaultLimits.depthLimit;
  int moveTime = DefaultLimits.moveTimeMs;
  int wtime = -1;
  int btime = -1;
  int winc = 0;
  int binc = 0;
  int movesToGo = 0;
};

void ReadKeyword(GoWords& words, const char* keyword, int value) {
  auto is = [keyword](const char* name) { return std::strcmp(keyword, name) == 0; };
  if (is("depth")) {
    if (value <= 0) return;
    words.depthGiven = true;
    words.depth = value < MaxDepth ? value : MaxDepth;
  } else if (is("movetime")) {
    if (value <= 0) return;
    words.moveTimeGiven = true;
    words.moveTime = value < MaxMoveTimeMs ? value : MaxMoveTimeMs;
  } else if (is("movestogo")) {
    if (value < 1) return;
    words.clockGiven = true;
    words.movesToGo = value;
  } else {
    int* target = is("wtime")   ? &words.wtime
                  : is("btime") ? &words.btime
                  : is("winc")  ? &words.winc
                  : is("binc")  ? &words.binc
                                : nullptr;
    if (target == nullptr || value < 0) return;
    words.clockGiven = true;
    *target = value;
  }
}

constexpr const char* GoKeywords[] = {
    "depth", "movetime", "wtime", "btime", "winc", "binc", "movestogo"};

bool IsKeyword(const char* token) {
  for (const char* name : GoKeywords) {
    if (std::strcmp(token, name) == 0) return true;
  }
  return false;
}

// The share of the remaining clock for this move. In 64 bits: the clock
// values may be as large as an int holds.
int ClockBudget(long long time, long long inc, int movesToGo) {
  long long budget = time / (movesToGo > 0 ? movesToGo : 30) + (inc * 8) / 10;
  if (budget < MinBudgetMs) budget = MinBudgetMs;
  if (budget >= time - 9) budget = time - 10;
  if (budget > MaxMoveTimeMs) budget = MaxMoveTimeMs;
  if (budget < MinBudgetMs) budget = MinBudgetMs;
  return static_cast<int>(budget);
}

SearchLimits FinalLimits(const GoWords& words) {
  SearchLimits limits{words.depth, words.moveTime, 1};
  if (words.depthGiven && !words.moveTimeGiven) {
    limits.moveTimeMs = 0;
    limits.timeLimitActive = 0;
  } else if (words.moveTimeGiven && !words.depthGiven) {
    limits.depthLimit = MaxDepth;
  } else if (!words.depthGiven && !words.moveTimeGiven && limits.moveTimeMs > MaxMoveTimeMs) {
    limits.moveTimeMs = MaxMoveTimeMs;
  }
  return limits;
}

}  // namespace

SearchLimits ParseGoLimits(const char* line, bool whiteToMove) {
  char copy[GoLineCopy + 1];
  std::strncpy(copy, line != nullptr ? line : "", GoLineCopy);
  copy[GoLineCopy] = '\0';
  char* cursor = copy;
  if (NextToken(cursor) == nullptr) return DefaultLimits;

  GoWords words;
  while (const char* token = NextToken(cursor)) {
    if (!IsKeyword(token)) continue;
    const char* value = NextToken(cursor);
    if (value == nullptr) break;
    ReadKeyword(words, token, ReadNumber(value));
  }

  if (words.clockGiven && !words.moveTimeGiven) {
    const int time = whiteToMove ? words.wtime : words.btime;
    const int inc = whiteToMove ? words.winc : words.binc;
    if (time > 0) {
      const int budget = ClockBudget(time, inc, words.movesToGo);
      if (words.depthGiven) return {words.depth, 0, 0};
      return {MaxDepth, budget, 1};
    }
  }
  return FinalLimits(words);
}

}  // namespace quendle
