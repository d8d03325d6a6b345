// The "go" command's words turned into search limits.
#include "engine/go_limits.h"

#include <climits>
#include <cstring>
#include <vector>

#include "engine/position.h"
#include "io/output.h"
#include "movegen/movegen.h"
#include "search/engine_limits.h"

namespace quendle {

namespace {

constexpr int MinBudgetMs = 20;
constexpr int ClockReserveMs = 10;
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
  // The words of standard UCI, read only with --strict.
  bool infinite = false;
  bool ponder = false;
  int nodes = 0;
  int mate = 0;
  std::vector<const char*> searchMoves;
};

void ReadKeyword(GoWords& words, const char* keyword, int value) {
  auto is = [keyword](const char* name) { return std::strcmp(keyword, name) == 0; };
  if (is("depth")) {
    if (value <= 0) return;
    words.depthGiven = true;
    words.depth = value < DefaultMaxDepth ? value : DefaultMaxDepth;
  } else if (is("movetime")) {
    if (value <= 0) return;
    words.moveTimeGiven = true;
    words.moveTime = value < DefaultMaxMoveTimeMs ? value : DefaultMaxMoveTimeMs;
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

constexpr const char* StrictKeywords[] = {"infinite", "ponder", "nodes", "mate", "searchmoves"};

bool IsStrictKeyword(const char* token) {
  for (const char* name : StrictKeywords) {
    if (std::strcmp(token, name) == 0) return true;
  }
  return IsKeyword(token);
}

// The share of the remaining clock for this move. In 64 bits: the clock
// values may be as large as an int holds. The budget always leaves 10 ms of
// the clock for reading the reply and the pipe's delays; the 20 ms floor
// applies only where it leaves them, and a clock of 10 ms or less gets the
// shortest search there is.
int ClockBudget(long long time, long long inc, int movesToGo) {
  if (time <= ClockReserveMs) return 1;
  long long budget = time / (movesToGo > 0 ? movesToGo : 30) + (inc * 8) / 10;
  if (budget < MinBudgetMs) budget = MinBudgetMs;
  if (budget > DefaultMaxMoveTimeMs) budget = DefaultMaxMoveTimeMs;
  if (budget > time - ClockReserveMs) budget = time - ClockReserveMs;
  return static_cast<int>(budget);
}

SearchLimits FinalLimits(const GoWords& words) {
  SearchLimits limits{words.depth, words.moveTime, true};
  if (words.depthGiven && !words.moveTimeGiven) {
    limits.moveTimeMs = 0;
    limits.timeLimitActive = 0;
  } else if (words.moveTimeGiven && !words.depthGiven) {
    limits.depthLimit = DefaultMaxDepth;
  } else if (!words.depthGiven && !words.moveTimeGiven &&
             limits.moveTimeMs > DefaultMaxMoveTimeMs) {
    limits.moveTimeMs = DefaultMaxMoveTimeMs;
  }
  return limits;
}

}  // namespace

namespace {

struct GoLine {
  char copy[GoLineCopy + 1];
  char* cursor;
};

// False when the line has no first word at all.
bool StartGoLine(GoLine& go, const char* line) {
  std::strncpy(go.copy, line != nullptr ? line : "", GoLineCopy);
  go.copy[GoLineCopy] = '\0';
  go.cursor = go.copy;
  return NextToken(go.cursor) != nullptr;
}

GoWords ReadGoWords(GoLine& go) {
  GoWords words;
  while (const char* token = NextToken(go.cursor)) {
    if (!IsKeyword(token)) continue;
    const char* value = NextToken(go.cursor);
    if (value == nullptr) break;
    ReadKeyword(words, token, ReadNumber(value));
  }
  return words;
}

// As ReadGoWords, with the words only standard UCI has. A value refused
// still uses its token up, as for every keyword; "searchmoves" takes the
// tokens up to the next keyword.
GoWords ReadStrictGoWords(GoLine& go) {
  GoWords words;
  const char* token = NextToken(go.cursor);
  while (token != nullptr) {
    if (std::strcmp(token, "searchmoves") == 0) {
      while ((token = NextToken(go.cursor)) != nullptr && !IsStrictKeyword(token)) {
        words.searchMoves.push_back(token);
      }
      continue;
    }
    if (std::strcmp(token, "infinite") == 0) {
      words.infinite = true;
    } else if (std::strcmp(token, "ponder") == 0) {
      words.ponder = true;
    } else if (IsStrictKeyword(token)) {
      const char* value = NextToken(go.cursor);
      if (value == nullptr) break;
      const int number = ReadNumber(value);
      if (std::strcmp(token, "nodes") == 0) {
        if (number > 0) words.nodes = number;
      } else if (std::strcmp(token, "mate") == 0) {
        if (number > 0) words.mate = number;
      } else {
        ReadKeyword(words, token, number);
      }
    }
    token = NextToken(go.cursor);
  }
  return words;
}

// The clock of the side to move less the overhead; a clock with time left
// keeps at least 1 ms, so that it is still a clock.
int ClockTime(const GoWords& words, bool whiteToMove, int overheadMs) {
  const int time = whiteToMove ? words.wtime : words.btime;
  if (time <= 0 || overheadMs <= 0) return time;
  return time > overheadMs ? time - overheadMs : 1;
}

SearchLimits LimitsFromWords(const GoWords& words, bool whiteToMove, int overheadMs) {
  if (words.clockGiven && !words.moveTimeGiven) {
    const int time = ClockTime(words, whiteToMove, overheadMs);
    const int inc = whiteToMove ? words.winc : words.binc;
    if (time > 0) {
      const int budget = ClockBudget(time, inc, words.movesToGo);
      if (words.depthGiven) return {words.depth, 0, false};
      return {DefaultMaxDepth, budget, true};
    }
  }
  return FinalLimits(words);
}

bool TimeGiven(const GoWords& words, bool whiteToMove) {
  return words.moveTimeGiven || (words.clockGiven && (whiteToMove ? words.wtime : words.btime) > 0);
}

void ReadRootMoves(const GoWords& words, const Board& board, MoveList& rootMoves) {
  rootMoves.count = 0;
  MoveList legal;
  if (words.searchMoves.empty() || UnsupportedBoardReason(board, legal) != nullptr) return;
  for (const char* token : words.searchMoves) {
    const Move move = SpellsMove(token) ? FindMoveInList(legal, TextToMove(token)) : 0;
    if (move == 0) {
      PrintFormatted("info string searchmoves: %s is not a legal move here\n", token);
    } else if (FindMoveInList(rootMoves, move) == 0) {
      rootMoves.moves[rootMoves.count++] = move;
    }
  }
}

// "infinite" and "ponder" hold the bestmove until "stop" (or "ponderhit");
// a ponder search keeps its clock for the ponderhit.
void HoldForStop(const GoWords& words, SearchLimits& limits) {
  if (words.infinite) {
    limits.untilStop = true;
    limits.moveTimeMs = 0;
    limits.timeLimitActive = false;
  } else if (words.ponder) {
    limits.untilStop = true;
    limits.pondering = true;
    limits.ponderMoveTimeMs = limits.moveTimeMs;
    limits.ponderTimeLimitActive = limits.timeLimitActive;
    limits.timeLimitActive = false;
  }
}

}  // namespace

SearchLimits ParseGoLimits(const char* line, bool whiteToMove) {
  GoLine go;
  if (!StartGoLine(go, line)) return DefaultLimits;
  return LimitsFromWords(ReadGoWords(go), whiteToMove, 0);
}

SearchLimits ParseStrictGoLimits(const char* line, const Board& board, int moveOverheadMs) {
  GoLine go;
  if (!StartGoLine(go, line)) return DefaultLimits;
  const bool whiteToMove = board.whiteToMove != 0;
  const GoWords words = ReadStrictGoWords(go);
  SearchLimits limits = LimitsFromWords(words, whiteToMove, moveOverheadMs);
  limits.nodeLimit = static_cast<std::uint64_t>(words.nodes);
  limits.mateLimit = words.mate;
  // A node or mate limit, or "infinite", searches as deep as the engine
  // goes, and untimed unless a time is given too.
  if (words.nodes > 0 || words.mate > 0 || words.infinite) {
    if (!words.depthGiven) limits.depthLimit = DefaultMaxDepth;
    if (!TimeGiven(words, whiteToMove)) {
      limits.moveTimeMs = 0;
      limits.timeLimitActive = false;
    }
  }
  HoldForStop(words, limits);
  ReadRootMoves(words, board, limits.rootMoves);
  return limits;
}

}  // namespace quendle
