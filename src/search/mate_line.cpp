// A mate search by plies left: "the side to move mates within n plies" and
// "the side to move is mated within n plies", each by trying moves until one
// answers. The mating side tries every move in its last two moves and only
// checks before them, which is how the lines the main search leaves
// unfinished end (the quiescence search mates with checks alone); the side
// being mated tries every move.
#include "search/mate_line.h"

#include "board/make_move.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"
#include "platform/platform.h"
#include "search/search_rules.h"

namespace quendle {

namespace {

// Up to this many plies left, the mating side tries its quiet moves too.
constexpr int AllMovesPlies = 3;
// How many of the line's last moves the small search may replace when the
// line does not lead to a mate as it stands.
constexpr int ReplacedPlies = 4;

// The answers found so far, by position and plies left: the same questions
// come back as the distance is tried ply by ply and move by move. A
// position's answer can depend on the line that reached it (a repetition);
// the line built from the answers is checked move by move at the end.
struct Answer {
  PositionKey key;
  std::int32_t plies;  // 0 for an empty slot
  bool yes;
};
constexpr int AnswerSlots = 4096;

struct MateSearch {
  GameHistory& line;
  const DrawRules& draws;
  const SearchLimits& limits;
  std::uint64_t startUs;
  long budget;
  Answer answers[AnswerSlots] = {};
};

// The clock is read every this many positions.
constexpr long ClockInterval = 64;

bool Spent(const MateSearch& m) { return m.budget <= 0; }

// plies + 1, so that an empty slot never matches.
Answer& AnswerSlot(MateSearch& m, PositionKey key, int plies) {
  return m.answers[(key ^ (static_cast<PositionKey>(plies) * PositionKey{0x9E3779B97F4A7C15})) %
                   AnswerSlots];
}

template <typename Find>
bool Remembered(MateSearch& m, PositionKey key, int plies, Find find) {
  Answer& slot = AnswerSlot(m, key, plies);
  if (slot.plies == plies + 1 && slot.key == key) return slot.yes;
  const bool yes = find();
  if (!Spent(m)) slot = {key, plies + 1, yes};
  return yes;
}

// The moves of the board, counted against the budget; false once it is
// spent, and every answer after that is thrown away.
bool Generate(MateSearch& m, const Board& board, MoveList& list) {
  if (Spent(m)) return false;
  --m.budget;
  if (m.budget % ClockInterval == 0 && TimeIsUp(m.limits, MonotonicUs(), m.startUs)) m.budget = 0;
  list.count = 0;
  GenerateMoves(board, &list);
  return true;
}

bool MatesWithin(MateSearch& m, const Board& board, PositionKey key, int plies);
bool MatedWithin(MateSearch& m, const Board& board, PositionKey key, int plies);

// The position after the move, its key on the line while `then` runs; a
// move the search scores as a draw answers false.
template <typename Then>
bool AfterMove(MateSearch& m, const Board& board, PositionKey key, Move move, Then then) {
  if (m.line.count >= GameHistorySize) return false;
  Board child;
  PositionKey childKey = key;
  MakeMove(board, move, child, childKey);
  HistoryPush(m.line, childKey);
  const bool result = !IsDrawAfterMove(m.draws, m.line, child, childKey) && then(child, childKey);
  HistoryPop(m.line);
  return result;
}

bool FindMated(MateSearch& m, const Board& board, PositionKey key, int plies) {
  MoveList list;
  if (!Generate(m, board, list)) return false;
  if (list.count == 0) return SideToMoveInCheck(board) != 0;
  if (plies < 2) return false;
  for (int i = 0; i < list.count; ++i) {
    const bool mated = AfterMove(m, board, key, list.moves[i], [&](const Board& c, PositionKey k) {
      return MatesWithin(m, c, k, plies - 1);
    });
    if (!mated) return false;
  }
  return !Spent(m);
}

// The checks, or the other moves, that mate within the plies.
bool TriesMoves(MateSearch& m, const Board& board, PositionKey key, const MoveList& list, int plies,
                bool checks) {
  for (int i = 0; i < list.count; ++i) {
    const Move move = list.moves[i];
    if (GivesCheck(move) != checks) continue;
    const bool mates = AfterMove(m, board, key, move, [&](const Board& c, PositionKey k) {
      return MatedWithin(m, c, k, plies - 1);
    });
    if (mates) return true;
    if (Spent(m)) return false;
  }
  return false;
}

// Checks first: every mate ends with one.
bool FindMates(MateSearch& m, const Board& board, PositionKey key, int plies) {
  MoveList list;
  if (!Generate(m, board, list)) return false;
  if (TriesMoves(m, board, key, list, plies, true)) return true;
  return plies > 1 && plies <= AllMovesPlies && TriesMoves(m, board, key, list, plies, false);
}

bool MatedWithin(MateSearch& m, const Board& board, PositionKey key, int plies) {
  return Remembered(m, key, plies, [&]() { return FindMated(m, board, key, plies); });
}

bool MatesWithin(MateSearch& m, const Board& board, PositionKey key, int plies) {
  if (plies < 1) return false;
  return Remembered(m, key, plies, [&]() { return FindMates(m, board, key, plies); });
}

// A mate exactly `plies` plies away for the side it concerns: odd when the
// side to move mates, even when it is mated.
bool MateIn(MateSearch& m, const Board& board, PositionKey key, int plies) {
  if (plies % 2 == 1) {
    return MatesWithin(m, board, key, plies) && !MatesWithin(m, board, key, plies - 2);
  }
  return MatedWithin(m, board, key, plies) && (plies < 2 || !MatedWithin(m, board, key, plies - 2));
}

// A move after which the mate is exactly one ply nearer, the line's own
// move first; 0 when none is (or the budget ran out).
Move NextMove(MateSearch& m, const Board& board, PositionKey key, int plies, Move preferred) {
  const auto keepsMate = [&](Move move) {
    return AfterMove(m, board, key, move, [&](const Board& c, PositionKey k) {
      return MateIn(m, c, k, plies - 1);
    });
  };
  if (preferred != 0 && keepsMate(preferred)) return Spent(m) ? 0 : preferred;
  MoveList list;
  if (!Generate(m, board, list)) return 0;
  for (int i = 0; i < list.count; ++i) {
    if (list.moves[i] == preferred) continue;
    if (keepsMate(list.moves[i])) return Spent(m) ? 0 : list.moves[i];
    if (Spent(m)) return 0;
  }
  return 0;
}

// Plays the line's first `kept` moves, their keys onto the line; false when
// one is not legal or draws.
bool PlayKept(const Move* moves, int kept, Board& board, PositionKey& key, GameHistory& line,
              const DrawRules& draws) {
  for (int i = 0; i < kept; ++i) {
    const Move legal = FindLegalMove(board, moves[i]);
    if (legal == 0 || line.count >= GameHistorySize) return false;
    MakeMove(board, legal, key);
    HistoryPush(line, key);
    if (IsDrawAfterMove(draws, line, board, key)) return false;
  }
  return true;
}

bool IsCheckmate(const Board& board) {
  return LegalMoves(board).count == 0 && SideToMoveInCheck(board) != 0;
}

// The line as it stands ends in checkmate after its `count` moves, with the
// root's side mating or mated as asked.
bool EndsInMate(const Board& root, PositionKey rootKey, GameHistory& line, const DrawRules& draws,
                bool rootMates, const Move* moves, int count) {
  if (count == 0 || (count % 2 == 1) != rootMates) return false;
  Board board = root;
  PositionKey key = rootKey;
  const std::int32_t lineCount = line.count;
  const bool played = PlayKept(moves, count, board, key, line, draws);
  while (line.count > lineCount) HistoryPop(line);
  return played && IsCheckmate(board);
}

// Replaces the moves from `kept` on with a mate of exactly `plies` plies in
// all, the line's own moves tried first; false, with the moves as they were,
// when the small search does not find one.
bool FindTail(MateSearch& m, const Board& root, PositionKey rootKey, int kept, int plies,
              Move* moves, int count) {
  const std::int32_t lineCount = m.line.count;
  Board board = root;
  PositionKey key = rootKey;
  Move tail[MateTailPlies];
  bool found = plies - kept <= MateTailPlies &&
               PlayKept(moves, kept, board, key, m.line, m.draws) &&
               MateIn(m, board, key, plies - kept);
  for (int i = kept; found && i < plies; ++i) {
    const Move preferred = i < count ? FindLegalMove(board, moves[i]) : 0;
    const Move move = NextMove(m, board, key, plies - i, preferred);
    found = move != 0 && m.line.count < GameHistorySize;
    if (!found) break;
    tail[i - kept] = move;
    MakeMove(board, move, key);
    HistoryPush(m.line, key);
  }
  found = found && !Spent(m) && IsCheckmate(board);
  while (m.line.count > lineCount) HistoryPop(m.line);
  if (found) {
    for (int i = kept; i < plies; ++i) moves[i] = tail[i - kept];
  }
  return found;
}

// The side to move after the line's first `kept` moves mates when the
// tail after them is odd.
bool TailFits(bool rootMates, int kept, int tail) {
  return ((kept % 2 == 0) == rootMates) == (tail % 2 == 1);
}

// The shortest tail first, after the line's own moves up to the search's
// distance, then after all the line's moves or all but its last few; the
// plies to the mate, or 0.
int ShortestTail(MateSearch& m, const Board& root, PositionKey rootKey, bool rootMates, int plies,
                 Move* moves, int count) {
  const int fewest = count - ReplacedPlies > 1 ? count - ReplacedPlies : 1;
  for (int tail = 1; tail <= MateTailPlies && !Spent(m); ++tail) {
    const int claimed = plies - tail;
    const bool claimFits = claimed >= 1 && claimed <= count && TailFits(rootMates, claimed, tail);
    if (claimFits && FindTail(m, root, rootKey, claimed, plies, moves, count)) return plies;
    for (int kept = count; kept >= fewest && !Spent(m); --kept) {
      if (kept == claimed || !TailFits(rootMates, kept, tail)) continue;
      if (FindTail(m, root, rootKey, kept, kept + tail, moves, count)) return kept + tail;
    }
  }
  return 0;
}

}  // namespace

int CompleteMateLine(const Board& root, PositionKey rootKey, GameHistory& line,
                     const DrawRules& draws, const SearchLimits& limits, std::uint64_t startUs,
                     bool rootMates, int plies, Move* moves, int& count) {
  const bool claimFits = (plies % 2 == 1) == rootMates;
  if (claimFits && count >= plies &&
      EndsInMate(root, rootKey, line, draws, rootMates, moves, plies)) {
    count = plies;
    return plies;
  }
  if (EndsInMate(root, rootKey, line, draws, rootMates, moves, count)) return count;
  MateSearch m{line, draws, limits, startUs, MateTailBudget};
  if (TimeIsUp(limits, MonotonicUs(), startUs)) m.budget = 0;
  const int found = ShortestTail(m, root, rootKey, rootMates, plies, moves, count);
  if (found > 0) {
    count = found;
  } else if (count >= plies) {
    count = plies > 1 ? plies - 1 : 0;
  }
  return found;
}

}  // namespace quendle
