#include "engine/perft.h"

#include "board/make_move.h"
#include "engine/diagnostics.h"
#include "io/input.h"
#include "io/output.h"
#include "io/tokenizer.h"
#include "movegen/movegen.h"
#include "platform/invariants.h"
#include "platform/platform.h"

namespace quendle {

namespace {

inline void CheckMovePlayed(const Board& child) {
  if constexpr (InvariantChecks) {
    CheckInvariant(IsWellFormed(child), "a generated move leaves a well-formed board");
  }
}

}  // namespace

// Every leaf is reached by playing its last move; nothing is counted in bulk
// and no subtree is remembered.
std::uint64_t Perft(const Board& board, int depth) {
  if (depth <= 0) return 1;
  MoveList list;
  list.count = 0;
  GenerateMoves(board, &list);
  std::uint64_t total = 0;
  Board child;
  if (depth == 1) {
    // The leaf moves are still played, one by one; only the call that would
    // return 1 for each of them is saved.
    for (int i = 0; i < list.count; ++i) {
      MakeMoveNoKey(board, list.moves[i], child);
      CheckMovePlayed(child);
      ++total;
    }
    return total;
  }
  for (int i = 0; i < list.count; ++i) {
    MakeMoveNoKey(board, list.moves[i], child);
    CheckMovePlayed(child);
    total += Perft(child, depth - 1);
  }
  return total;
}

namespace {

// Standard UCI's perft looks at the input between subtrees this shallow,
// each a millisecond or so of counting, so that "stop" and "quit" end a
// count that could run for hours (a typo such as "perft 20").
inline constexpr int UnwatchedDepth = 3;

struct PerftWatch {
  bool watches;
  bool stopped = false;
};

bool StopSeen(PerftWatch& watch) {
  if (watch.watches && !watch.stopped && EndsSearch(PollInput())) watch.stopped = true;
  return watch.stopped;
}

// The count, or a part of it once a stop has been seen.
std::uint64_t WatchedPerft(const Board& board, int depth, PerftWatch& watch) {
  if (!watch.watches || depth <= UnwatchedDepth) return StopSeen(watch) ? 0 : Perft(board, depth);
  const MoveList list = LegalMoves(board);
  std::uint64_t total = 0;
  Board child;
  for (int i = 0; i < list.count && !watch.stopped; ++i) {
    MakeMoveNoKey(board, list.moves[i], child);
    CheckMovePlayed(child);
    total += WatchedPerft(child, depth - 1, watch);
  }
  return total;
}

// Each root move's count as it completes; a stopped count prints no more.
std::uint64_t PerftDivide(const Board& board, int depth, PerftWatch& watch) {
  const MoveList list = LegalMoves(board);
  std::uint64_t total = 0;
  char text[8];
  for (int i = 0; i < list.count; ++i) {
    Board child;
    MakeMoveNoKey(board, list.moves[i], child);
    const std::uint64_t count = WatchedPerft(child, depth - 1, watch);
    if (watch.stopped) break;
    MoveToText(list.moves[i], text);
    if (depth <= 1) {
      PrintFormatted("%s\r\n", text);
    } else {
      PrintFormatted("%s: %llu\r\n", text, static_cast<unsigned long long>(count));
    }
    total += count;
  }
  return total;
}

// The depth word's value as atoi reads it, held within +-1000: a board
// without moves answers any depth at once, and prints the depth it read.
int DepthValue(std::string_view word) {
  const int value = LeadingNumber(word);
  if (value > 1000) return 1000;
  if (value < -1000) return -1000;
  return value;
}

}  // namespace

void PerftCommand(const Board& board, std::string_view rest, PerftInput input) {
  Tokens tokens = TokensOf(rest);
  const std::string_view word = NextToken(tokens);
  if (word.empty()) return;
  const int depth = DepthValue(word);
  if (depth < 0) return;
  if (RefuseUnsupportedBoard(board)) return;
  const std::uint64_t start = MonotonicMs();
  PerftWatch watch{input == PerftInput::Watched};
  const std::uint64_t total = depth == 0 ? 1 : PerftDivide(board, depth, watch);
  if (watch.stopped) {
    WriteLine("info string perft stopped before its end: no total");
    return;
  }
  PrintFormatted("%d=%llu\n", depth, static_cast<unsigned long long>(total));
  PrintFormatted("elapsed time: %llu ms\n", static_cast<unsigned long long>(MonotonicMs() - start));
}

}  // namespace quendle
