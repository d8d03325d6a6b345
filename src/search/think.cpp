// Iterative deepening: one full-window search per depth, an "info" line per
// completed iteration, and the move of the last completed one.
#include "search/think.h"

#include <cstring>

#include "board/keys.h"
#include "board/make_move.h"
#include "io/output.h"
#include "movegen/movegen.h"
#include "platform/platform.h"
#include "search/ordering.h"
#include "search/quiesce.h"
#include "search/search.h"

namespace quendle {

namespace {

inline constexpr int PvTextSize = 1024;

void SetBestMoveText(SearchState& s, Move move) { MoveToText(move, s.bestMoveText); }

double NowMs() { return static_cast<double>(MonotonicMs()); }

// Row 0 up to its recorded length, ending early at an empty slot or at the
// first move that is not legal after the ones before it (the row can hold
// moves left over from other lines); either way the text then ends in a
// blank.
void BuildPvText(const SearchState& s, const Board& root, char (&text)[PvTextSize]) {
  text[0] = '\0';
  std::size_t length = 0;
  Board board = root;
  const int moves = s.pvLength[0];
  for (int i = 0; i < moves; ++i) {
    const Move move = s.pv[i];
    if (move == 0) break;
    const Move legal = FindLegalMove(board, move);
    if (legal == 0) break;
    MakeMoveNoKey(board, legal);
    char word[8];
    MoveToText(move, word);
    const std::size_t add = std::strlen(word);
    if (length + add + 2 > sizeof text) break;
    std::memcpy(text + length, word, add);
    length += add;
    if (i != moves - 1) text[length++] = ' ';
    text[length] = '\0';
  }
}

std::int32_t ElapsedSinceStart(const SearchState& s) { return ElapsedMs(NowMs(), s.startMs); }

void PrintIteration(const SearchState& s, const Board& root, int depth, std::int32_t score) {
  char pvText[PvTextSize];
  BuildPvText(s, root, pvText);
  PrintFormatted("info depth %d time %d nodes %llu score cp %d pv %s\n",
                 depth,
                 ElapsedSinceStart(s),
                 static_cast<unsigned long long>(s.nodes),
                 score,
                 pvText);
}

// Everything but the quiescence poll count starts afresh.
void StartSearch(SearchState& s, TranspositionTable& table, const Game& game,
                 const SearchLimits& limits) {
  s.table = &table;
  s.limits = limits;
  s.bestMoveText[0] = '\0';
  s.stop = false;
  s.singleReply = false;
  s.startMs = NowMs();
  ClearOrderingTables(s);
  ClearPrincipalVariation(s);
  TTClear(table);
  s.line.count = game.history.count;
  std::memcpy(s.line.keys,
              game.history.keys,
              sizeof(PositionKey) * static_cast<std::size_t>(game.history.count));
}

void RunIterations(SearchState& s, const Board& root, bool printInfo) {
  const int maxDepth = s.limits.depthLimit;
  s.iterationDepth = maxDepth;
  const PositionKey key = ComputeKey(root);
  s.nodes = 0;
  for (int d = 1; d <= maxDepth; ++d) {
    s.iterationDepth = d;
    const std::int32_t score = Search(s, root, d, -InfiniteScore, InfiniteScore, key, -1);
    if (s.singleReply) {
      SetBestMoveText(s, s.pv[0]);
      break;
    }
    if (!s.stop) {
      if (printInfo) PrintIteration(s, root, d, score);
      SetBestMoveText(s, s.pv[0]);
    }
    if (s.limits.timeLimitActive && ElapsedSinceStart(s) > s.limits.moveTimeMs) break;
  }
}

// No completed iteration gave a move: the best move by the evaluation after
// it, or "0000" without a legal move.
void ChooseFallbackMove(SearchState& s, const Board& root) {
  MoveList list;
  list.count = 0;
  GenerateMoves(root, &list);
  if (list.count == 0) {
    std::strcpy(s.bestMoveText, "0000");
    return;
  }
  OrderByEvaluation(root, &list);
  SetBestMoveText(s, list.moves[0]);
  s.pv[0] = list.moves[0];
  s.pvLength[0] = 1;
}

}  // namespace

const char* Think(SearchState& state, TranspositionTable& table, const Game& game,
                  const SearchLimits& limits, bool printInfo) {
  StartSearch(state, table, game, limits);
  if (const char* reason = UnsupportedBoardReason(game.board)) {
    if (printInfo) PrintFormatted("info string position not supported: %s\n", reason);
    std::strcpy(state.bestMoveText, "0000");
    return state.bestMoveText;
  }
  RunIterations(state, game.board, printInfo);
  if (state.bestMoveText[0] != '\0' && state.pv[0] != 0) return state.bestMoveText;
  ChooseFallbackMove(state, game.board);
  return state.bestMoveText;
}

}  // namespace quendle
