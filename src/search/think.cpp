// Iterative deepening: one full-window search per depth, an "info" line per
// completed iteration, and the move of the last completed one.
#include "search/think.h"

#include <cstring>

#include "board/keys.h"
#include "board/make_move.h"
#include "engine/limits.h"
#include "engine/output.h"
#include "movegen/movegen.h"
#include "search/ordering.h"
#include "search/quiesce.h"
#include "search/search.h"
#include "search/search_rules.h"
#include "search/search_tables.h"
#include "search/tt.h"

namespace quendle {

char BestMoveText[BestMoveTextSize];

namespace {

void SetBestMoveText(Move move) { MoveToText(move, BestMoveText); }

// Row 0 up to its recorded length, ending early at an empty slot, at the
// first move that is not legal after the ones before it, or after the first
// move that the search scored as a draw by repetition or the fifty-move rule
// without searching on (the row can hold moves left over from other lines
// past any of these); a line cut short ends in a blank. The moves' keys go
// onto the game history as the search put them there, and come off again.
void BuildPvText() {
  PvText[0] = '\0';
  std::size_t length = 0;
  Board board = CurrentBoard;
  PositionKey key = ComputeKey(CurrentBoard);
  int pushed = 0;
  const int moves = PvLength[0];
  for (int i = 0; i < moves; ++i) {
    const Move move = PvTable[i];
    if (move == 0) break;
    const Move legal = FindLegalMove(board, move);
    if (legal == 0) break;
    MakeMove(board, legal, key);
    if (History.count < GameHistorySize) {
      HistoryPush(key);
      ++pushed;
    }
    char text[8];
    MoveToText(move, text);
    const std::size_t add = std::strlen(text);
    if (length + add + 2 > sizeof PvText) break;
    std::memcpy(PvText + length, text, add);
    length += add;
    if (i != moves - 1) PvText[length++] = ' ';
    PvText[length] = '\0';
    if (IsDrawAfterMove(board, key)) break;
  }
  for (; pushed > 0; --pushed) HistoryPop();
}

std::int32_t ElapsedSinceStart() { return ElapsedMs(NowMsDouble(), SearchStartMs); }

void PrintIteration(int depth, std::int32_t score) {
  BuildPvText();
  PrintFormatted("info depth %d time %d nodes %llu score cp %d pv %s\n",
                 depth,
                 ElapsedSinceStart(),
                 static_cast<unsigned long long>(NodeCount),
                 score,
                 PvText);
}

void ClearSearchState() {
  BestMoveText[0] = '\0';
  StopFlag = 0;
  SingleReply = 0;
  StartSearchClock();
  ClearOrderingTables();
  ClearPrincipalVariation();
  TTClear();
}

void RunIterations(bool printInfo) {
  const int maxDepth = Limits.depthLimit;
  IterationDepth = maxDepth;
  const PositionKey key = ComputeKey(CurrentBoard);
  NodeCount = 0;
  for (int d = 1; d <= maxDepth; ++d) {
    IterationDepth = d;
    const std::int32_t score = Search(CurrentBoard, d, -InfiniteScore, InfiniteScore, key, -1);
    if (SingleReply) {
      SetBestMoveText(PvTable[0]);
      break;
    }
    if (!StopFlag) {
      if (printInfo) PrintIteration(d, score);
      SetBestMoveText(PvTable[0]);
    }
    if (TimeIsUp(Limits, NowUs(), SearchStartUs)) break;
  }
}

// No completed iteration gave a move: the best move by the evaluation after
// it, or "0000" without a legal move.
void ChooseFallbackMove() {
  MoveList list;
  list.count = 0;
  GenerateMoves(CurrentBoard, &list);
  if (list.count == 0) {
    std::strcpy(BestMoveText, "0000");
    return;
  }
  OrderByEvaluation(CurrentBoard, &list);
  SetBestMoveText(list.moves[0]);
  PvTable[0] = list.moves[0];
  PvLength[0] = 1;
}

}  // namespace

const char* ThinkWith(bool printInfo) {
  ClearSearchState();
  if (const char* reason = UnsupportedBoardReason(CurrentBoard)) {
    if (printInfo) PrintFormatted("info string position not supported: %s\n", reason);
    std::strcpy(BestMoveText, "0000");
    return BestMoveText;
  }
  RunIterations(printInfo);
  if (BestMoveText[0] != '\0' && PvTable[0] != 0) return BestMoveText;
  ChooseFallbackMove();
  return BestMoveText;
}

const char* Think() { return ThinkWith(true); }

}  // namespace quendle
