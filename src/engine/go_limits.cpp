// The "go" command's words turned into search limits.
#include "engine/go_limits.h"

#include <cstring>
#include <string_view>

#include "engine/position.h"
#include "io/output.h"
#include "io/tokenizer.h"
#include "movegen/movegen.h"
#include "search/engine_limits.h"
#include "search/time_manager.h"

namespace quendle {

namespace {

constexpr int MinBudgetMs = 20;
constexpr int ClockReserveMs = 10;
constexpr std::size_t GoLineLength = 4095;  // only the line's first characters are read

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
};

void ReadKeyword(GoWords& words, std::string_view keyword, int value) {
  auto is = [keyword](std::string_view name) { return keyword == name; };
  if (is("depth")) {
    if (value <= 0) return;
    words.depthGiven = true;
    words.depth = value;
  } else if (is("movetime")) {
    if (value <= 0) return;
    words.moveTimeGiven = true;
    words.moveTime = value;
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

bool IsKeyword(std::string_view token) {
  for (const char* name : GoKeywords) {
    if (token == name) return true;
  }
  return false;
}

constexpr const char* StrictKeywords[] = {"infinite", "ponder", "nodes", "mate", "searchmoves"};

bool IsStrictKeyword(std::string_view token) {
  for (const char* name : StrictKeywords) {
    if (token == name) return true;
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

// The default protocol's caps on the depth and the move time given.
GoWords WithDefaultCaps(GoWords words) {
  if (words.depth > DefaultMaxDepth) words.depth = DefaultMaxDepth;
  if (words.moveTimeGiven && words.moveTime > DefaultMaxMoveTimeMs) {
    words.moveTime = DefaultMaxMoveTimeMs;
  }
  return words;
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

// The words of the line after "go"; false when the line has no first word
// at all.
bool StartGoLine(Tokens& go, const char* line) {
  go = TokensOf(line != nullptr ? std::string_view(line, ::strnlen(line, GoLineLength)) : "");
  return !NextToken(go).empty();
}

GoWords ReadGoWords(Tokens& go) {
  GoWords words;
  for (std::string_view token = NextToken(go); !token.empty(); token = NextToken(go)) {
    if (!IsKeyword(token)) continue;
    const std::string_view value = NextToken(go);
    if (value.empty()) break;
    ReadKeyword(words, token, LeadingNumber(value));
  }
  return words;
}

// The moves after "searchmoves", read against the board as they come: a
// token that is not a legal move there is reported and left out, and a move
// given twice counts once. On a board the generator cannot take they are
// skipped without a word.
struct RootMoveReader {
  const Board& board;
  bool examined = false;
  bool usable = false;
  MoveList legal{};
  MoveList chosen{};
};

void ReadRootMove(RootMoveReader& reader, std::string_view token) {
  if (!reader.examined) {
    reader.examined = true;
    reader.usable = UnsupportedBoardReason(reader.board, reader.legal) == nullptr;
  }
  if (!reader.usable) return;
  const Move move = SpellsMove(token) ? FindMoveInList(reader.legal, TextToMove(token)) : 0;
  MoveList& chosen = reader.chosen;
  if (move == 0) {
    PrintFormatted("info string searchmoves: %.*s is not a legal move here\n",
                   static_cast<int>(token.size()),
                   token.data());
  } else if (FindMoveInList(chosen, move) == 0) {
    chosen.moves[chosen.count++] = move;
  }
}

// As ReadGoWords, with the words only standard UCI has. A value refused
// still uses its token up, as for every keyword; "searchmoves" takes the
// tokens up to the next keyword.
GoWords ReadStrictGoWords(Tokens& go, RootMoveReader& roots) {
  GoWords words;
  for (std::string_view token = NextToken(go); !token.empty(); token = NextToken(go)) {
    if (token == "searchmoves") {
      while (!PeekToken(go).empty() && !IsStrictKeyword(PeekToken(go))) {
        ReadRootMove(roots, NextToken(go));
      }
    } else if (token == "infinite") {
      words.infinite = true;
    } else if (token == "ponder") {
      words.ponder = true;
    } else if (IsStrictKeyword(token)) {
      const std::string_view value = NextToken(go);
      if (value.empty()) break;
      const int number = LeadingNumber(value);
      if (token == "nodes") {
        if (number > 0) words.nodes = number;
      } else if (token == "mate") {
        if (number > 0) words.mate = number;
      } else {
        ReadKeyword(words, token, number);
      }
    }
  }
  return words;
}

SearchLimits LimitsFromWords(const GoWords& given, bool whiteToMove) {
  const GoWords words = WithDefaultCaps(given);
  if (words.clockGiven && !words.moveTimeGiven) {
    const int time = whiteToMove ? words.wtime : words.btime;
    const int inc = whiteToMove ? words.winc : words.binc;
    if (time > 0) {
      const int budget = ClockBudget(time, inc, words.movesToGo);
      if (words.depthGiven) return {words.depth, 0, false};
      return {DefaultMaxDepth, budget, true};
    }
  }
  return FinalLimits(words);
}

// Standard UCI: a depth up to the deepest ply, a move time as given, and a
// clock shared out by the time manager, with the move overhead.
SearchLimits StrictLimitsFromWords(const GoWords& words, bool whiteToMove, int overheadMs) {
  const int depth = words.depth < MaxPly ? words.depth : MaxPly;
  if (words.clockGiven && !words.moveTimeGiven) {
    const int time = whiteToMove ? words.wtime : words.btime;
    const int inc = whiteToMove ? words.winc : words.binc;
    if (time > 0) {
      if (words.depthGiven) return {depth, 0, false};
      const ClockPlan plan = PlanClock({time, inc, words.movesToGo, overheadMs});
      SearchLimits limits{MaxPly, plan.maximumMs, true};
      limits.optimumMs = plan.optimumMs;
      return limits;
    }
  }
  if (words.depthGiven && !words.moveTimeGiven) return {depth, 0, false};
  if (words.moveTimeGiven) return {words.depthGiven ? depth : MaxPly, words.moveTime, true};
  return FinalLimits(WithDefaultCaps(words));
}

bool TimeGiven(const GoWords& words, bool whiteToMove) {
  return words.moveTimeGiven || (words.clockGiven && (whiteToMove ? words.wtime : words.btime) > 0);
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
    limits.ponderOptimumMs = limits.optimumMs;
    limits.ponderTimeLimitActive = limits.timeLimitActive;
    limits.timeLimitActive = false;
  }
}

}  // namespace

SearchLimits ParseGoLimits(const char* line, bool whiteToMove) {
  Tokens go;
  if (!StartGoLine(go, line)) return DefaultLimits;
  return LimitsFromWords(ReadGoWords(go), whiteToMove);
}

SearchLimits ParseStrictGoLimits(const char* line, const Board& board, int moveOverheadMs) {
  Tokens go;
  if (!StartGoLine(go, line)) return DefaultLimits;
  const bool whiteToMove = board.whiteToMove != 0;
  RootMoveReader roots{board};
  const GoWords words = ReadStrictGoWords(go, roots);
  SearchLimits limits = StrictLimitsFromWords(words, whiteToMove, moveOverheadMs);
  limits.rootMoves = roots.chosen;
  limits.nodeLimit = static_cast<std::uint64_t>(words.nodes);
  limits.mateLimit = words.mate;
  // A node or mate limit, or "infinite", searches as deep as the engine
  // goes, and untimed unless a time is given too.
  if (words.nodes > 0 || words.mate > 0 || words.infinite) {
    if (!words.depthGiven) limits.depthLimit = MaxPly;
    if (!TimeGiven(words, whiteToMove)) {
      limits.moveTimeMs = 0;
      limits.timeLimitActive = false;
    }
  }
  HoldForStop(words, limits);
  return limits;
}

}  // namespace quendle
