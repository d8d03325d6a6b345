// Iterative deepening: one full-window search per depth, an "info" line per
// completed iteration, and the move of the last completed one.
#include "search/think.h"

#include <cstring>

#include "board/keys.h"
#include "board/make_move.h"
#include "io/output.h"
#include "movegen/movegen.h"
#include "platform/platform.h"
#include "search/engine_limits.h"
#include "search/ordering.h"
#include "search/quiesce.h"
#include "search/search.h"
#include "search/search_rules.h"

namespace quendle {

namespace {

inline constexpr int PvTextSize = 1024;

void SetBestMoveText(SearchState& s, Move move) { MoveToText(move, s.bestMoveText); }

double NowMs() { return static_cast<double>(MonotonicMs()); }

// The moves of row 0 worth showing, up to its recorded length: they end
// early at an empty slot or at the first move that is not legal after the
// ones before it, after a move that the search scored as a draw without
// looking further, a third repetition or its fifty-move count (the row can
// hold moves left over from other lines past any of these), and after a
// hundred plies without a capture or a pawn move, where a game ends.
struct ShownPv {
  Move moves[PvSlots];
  int count;
};

// The state's line of keys serves for the repetitions, as in the search,
// and is left as found.
void FindShownPv(SearchState& s, const Board& root, PositionKey rootKey, ShownPv& pv) {
  pv.count = 0;
  Board board = root;
  PositionKey key = rootKey;
  const std::int32_t lineCount = s.line.count;
  const int moves = s.pvLength[0] < PvSlots ? s.pvLength[0] : PvSlots;
  for (int i = 0; i < moves; ++i) {
    const Move move = s.pv[i];
    if (move == 0) break;
    const Move legal = FindLegalMove(board, move);
    if (legal == 0) break;
    MakeMove(board, legal, key);
    pv.moves[pv.count++] = move;
    if (s.line.count < GameHistorySize) HistoryPush(s.line, key);
    if (IsDrawAfterMove(s.line, board, key)) break;
    if (board.fiftyMoveCounter >= 100) break;
  }
  while (s.line.count > lineCount) HistoryPop(s.line);
}

// When the row was cut short the text ends in a blank.
void BuildPvText(const SearchState& s, const ShownPv& pv, char (&text)[PvTextSize]) {
  text[0] = '\0';
  std::size_t length = 0;
  const int moves = s.pvLength[0];
  for (int i = 0; i < pv.count; ++i) {
    char word[8];
    MoveToText(pv.moves[i], word);
    const std::size_t add = std::strlen(word);
    if (length + add + 2 > sizeof text) break;
    std::memcpy(text + length, word, add);
    length += add;
    if (i != moves - 1) text[length++] = ' ';
    text[length] = '\0';
  }
}

void SetPonderMoveText(SearchState& s, const ShownPv& pv) {
  s.ponderMoveText[0] = '\0';
  if (pv.count >= 2) MoveToText(pv.moves[1], s.ponderMoveText);
}

bool IsMateScore(std::int32_t score) {
  return score >= MateScore - LongestMate || score <= LongestMate - MateScore;
}

// Mating at ply p scores 10000 - p, being mated at ply p scores p - 10000.
std::int32_t MateInMoves(std::int32_t score) {
  return score > 0 ? (MateScore - score + 1) / 2 : -(MateScore + score) / 2;
}

std::int32_t ElapsedSinceStart(const SearchState& s) { return ElapsedMs(NowMs(), s.startMs); }

void PrintStandardIteration(const SearchState& s, int depth, std::int32_t score,
                            const char* pvText) {
  const std::int32_t ms = ElapsedSinceStart(s);
  const std::uint64_t nps = s.nodes * 1000 / static_cast<std::uint64_t>(ms > 0 ? ms : 1);
  const bool mate = IsMateScore(score);
  PrintFormatted("info depth %d time %d nodes %llu score %s %d nps %llu hashfull %d pv %s\n",
                 depth,
                 ms,
                 static_cast<unsigned long long>(s.nodes),
                 mate ? "mate" : "cp",
                 mate ? MateInMoves(score) : score,
                 static_cast<unsigned long long>(nps),
                 TTHashfull(*s.table),
                 pvText);
}

void PrintIteration(const SearchState& s, const ShownPv& pv, int depth, std::int32_t score,
                    SearchOutput output) {
  char pvText[PvTextSize];
  BuildPvText(s, pv, pvText);
  if (output == SearchOutput::StandardUci) {
    PrintStandardIteration(s, depth, score, pvText);
    return;
  }
  PrintFormatted("info depth %d time %d nodes %llu score cp %d pv %s\n",
                 depth,
                 ElapsedSinceStart(s),
                 static_cast<unsigned long long>(s.nodes),
                 score,
                 pvText);
}

// "go mate N": a mate in N moves or fewer ends the search. N is any count a
// 32-bit number holds, and only a mate score is a mate.
bool MateFound(const SearchLimits& limits, std::int32_t score) {
  return limits.mateLimit > 0 && score > 0 && IsMateScore(score) &&
         MateInMoves(score) <= limits.mateLimit;
}

// Everything but the quiescence poll count starts afresh.
void StartSearch(SearchState& s, TranspositionTable& table, const Game& game,
                 const SearchLimits& limits) {
  s.table = &table;
  s.limits = limits;
  s.bestMoveText[0] = '\0';
  s.ponderMoveText[0] = '\0';
  s.stop = false;
  s.singleReply = false;
  StartClock(s);
  ClearOrderingTables(s);
  ClearPrincipalVariation(s);
  TTClear(table);
  s.line.count = game.history.count;
  std::memcpy(s.line.keys,
              game.history.keys,
              sizeof(PositionKey) * static_cast<std::size_t>(game.history.count));
}

void RunIterations(SearchState& s, const Board& root, SearchOutput output) {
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
      ShownPv pv;
      FindShownPv(s, root, key, pv);
      if (output != SearchOutput::Silent) PrintIteration(s, pv, d, score, output);
      SetBestMoveText(s, s.pv[0]);
      SetPonderMoveText(s, pv);
      if (MateFound(s.limits, score)) break;
    }
    if (TimeIsUp(s.limits, MonotonicUs(), s.startUs)) break;
  }
}

// No completed iteration gave a move: the best move by the evaluation after
// it, or "0000" without a legal move.
void ChooseFallbackMove(SearchState& s, const Board& root) {
  MoveList list;
  list.count = 0;
  GenerateMoves(root, &list);
  KeepRootMoves(s.limits.rootMoves, list);
  if (list.count == 0) {
    std::strcpy(s.bestMoveText, "0000");
    return;
  }
  OrderByEvaluation(root, &list);
  SetBestMoveText(s, list.moves[0]);
  s.pv[0] = list.moves[0];
  s.pvLength[0] = 1;
}

void Decide(SearchState& s, const Board& root, SearchOutput output) {
  if (const char* reason = UnsupportedBoardReason(root)) {
    if (output != SearchOutput::Silent) {
      PrintFormatted("info string position not supported: %s\n", reason);
    }
    std::strcpy(s.bestMoveText, "0000");
    return;
  }
  RunIterations(s, root, output);
  if (s.bestMoveText[0] != '\0' && s.pv[0] != 0) return;
  s.ponderMoveText[0] = '\0';
  ChooseFallbackMove(s, root);
}

}  // namespace

const char* Think(SearchState& state, TranspositionTable& table, const Game& game,
                  const SearchLimits& limits, SearchOutput output) {
  StartSearch(state, table, game, limits);
  Decide(state, game.board, output);
  AwaitStop(state);
  return state.bestMoveText;
}

}  // namespace quendle
