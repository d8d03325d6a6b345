// Iterative deepening: one full-window search per depth, an "info" line per
// completed iteration, and the move of the last completed one.
#include "search/think.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "board/keys.h"
#include "board/make_move.h"
#include "movegen/movegen.h"
#include "platform/platform.h"
#include "search/engine_limits.h"
#include "search/mate_line.h"
#include "search/move_picker.h"
#include "search/ordering.h"
#include "search/quiesce.h"
#include "search/search.h"
#include "search/search_rules.h"
#include "search/selective_search.h"
#include "search/strength.h"
#include "search/tablebases.h"
#include "search/tt_buckets.h"
#include "search/wdl.h"
#include "search/worker_pool.h"

namespace quendle {

namespace {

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
    if (IsDrawAfterMove(s.draws, s.line, board, key)) break;
    if (board.fiftyMoveCounter >= 100) break;
  }
  while (s.line.count > lineCount) HistoryPop(s.line);
}

// The legal move the table holds for the board, 0 for none.
Move TableMoveAt(SearchState& s, const Board& board, PositionKey key) {
  if (s.rules.selectiveSearch) {
    BucketHit hit;
    if (!BucketProbe(*s.table, key, &hit)) return 0;
    return FindTableMove(LegalMoves(board), hit.move);
  }
  TTEntry entry;
  if (!TTProbe(*s.table, key, &entry) || entry.move == 0) return 0;
  return FindLegalMove(board, entry.move);
}

int Hashfull(const SearchState& s) {
  return s.rules.selectiveSearch ? BucketHashfull(*s.table) : TTHashfull(*s.table);
}

// Standard UCI: a pv shorter than its iteration goes on with the moves the
// table holds for the positions it reaches, as long as each is legal there
// and leads to no position the search would score as a draw.
void CompleteFromTable(SearchState& s, const Board& root, PositionKey rootKey, int depth,
                       ShownPv& pv) {
  Board board = root;
  PositionKey key = rootKey;
  const std::int32_t lineCount = s.line.count;
  auto play = [&s, &board, &key](Move move) {
    MakeMove(board, move, key);
    if (s.line.count < GameHistorySize) HistoryPush(s.line, key);
  };
  for (int i = 0; i < pv.count; ++i) play(FindLegalMove(board, pv.moves[i]));
  const bool endedByDraw = pv.count > 0 && IsDrawAfterMove(s.draws, s.line, board, key);
  while (!endedByDraw && pv.count < depth && pv.count < LongestLine &&
         board.fiftyMoveCounter < 100) {
    const Move legal = TableMoveAt(s, board, key);
    if (legal == 0) break;
    play(legal);
    if (IsDrawAfterMove(s.draws, s.line, board, key)) break;
    pv.moves[pv.count++] = legal;
  }
  while (s.line.count > lineCount) HistoryPop(s.line);
}

void SetPonderMove(SearchState& s, const Move* moves, int count) {
  s.ponderMove = count >= 2 ? moves[1] : 0;
}

// The plies from the root to the mate a score gives; 0 for other scores and
// for a root that is mated already.
int PliesToMate(std::int32_t score) {
  if (!IsMateScore(score)) return 0;
  return score > 0 ? MateScore - score : MateScore + score;
}

std::int32_t ElapsedSinceStart(const SearchState& s) { return ElapsedMs(NowMs(), s.startMs); }

void ReportLine(const SearchState& s, int depth, int number, const RootLine& line) {
  const std::int32_t score = line.reported;
  IterationReport report{depth,
                         s.selectiveDepth > depth ? s.selectiveDepth : depth,
                         number,
                         score,
                         IsMateScore(score) && line.mateShown,
                         TotalNodes(s),
                         ElapsedSinceStart(s),
                         Hashfull(s),
                         line.moves,
                         line.count,
                         false};
  // With tables, the probes of the root's ranking and of the search.
  if (s.limits.tablebases != nullptr && s.limits.tablebases->largest > 0) {
    report.showsTbHits = true;
    report.tbHits = s.limits.rootTablebaseProbes + TotalTablebaseHits(s);
  }
  // "UCI_ShowWDL": at the move number of the root, counted from the
  // position the game was set up from.
  if (s.limits.showWdl) {
    report.showsWdl = true;
    report.wdl = WdlOfScore(score, (s.draws.firstAfterRoot - 1) / 2 + 1);
  }
  s.reporter->iteration(report);
}

void ReportIteration(const SearchState& s, const ShownPv& pv, int depth, std::int32_t score) {
  const IterationReport report{depth,
                               depth,
                               1,
                               score,
                               false,
                               s.nodes.load(std::memory_order_relaxed),
                               ElapsedSinceStart(s),
                               0,
                               pv.moves,
                               pv.count,
                               pv.count != s.pvLength[0]};
  s.reporter->iteration(report);
}

bool Reports(const SearchState& s) {
  return s.reporter != nullptr && s.reporter->iteration != nullptr;
}

// "go mate N": a mate in N moves or fewer ends the search. N is any count a
// 32-bit number holds, and only a mate score is a mate.
bool MateFound(const SearchLimits& limits, std::int32_t score) {
  return limits.mateLimit > 0 && score > 0 && IsMateScore(score) &&
         MateInMoves(score) <= limits.mateLimit;
}

// Everything but the quiescence poll count and the stop flag starts
// afresh: the main worker clears its flag before any helper starts.
void StartSearch(SearchState& s, TranspositionTable& table, const Game& game,
                 const SearchLimits& limits, const SearchRules& rules,
                 const SearchReporter* reporter) {
  s.table = &table;
  s.limits = limits;
  s.rules = rules;
  s.bestMove = 0;
  s.ponderMove = 0;
  LimitForStrength(s.limits);
  s.singleReply = false;
  s.reporter = reporter;
  s.showsCurrentMove = reporter != nullptr && reporter->currentMove != nullptr;
  s.excludedRootMoves.count = 0;
  s.tablebaseHits.count.store(0, std::memory_order_relaxed);
  StartClock(s);
  ClearOrderingTables(s);
  ClearPrincipalVariation(s);
  if (!rules.keepsTable) TTClear(table);
  if (rules.selectiveSearch) PrepareSelectiveSearch(s, table);
  s.line.count = game.history.count;
  s.draws = {rules.standardDraws, game.history.count};
  std::memcpy(s.line.keys,
              game.history.keys,
              sizeof(PositionKey) * static_cast<std::size_t>(game.history.count));
}

// The default protocol's iteration: one line, its score as the root chose
// its move.
void RunPlainIterations(SearchState& s, const Board& root) {
  const int maxDepth = s.limits.depthLimit;
  s.iterationDepth = maxDepth;
  const PositionKey key = ComputeKey(root);
  s.nodes = 0;
  for (int d = 1; d <= maxDepth; ++d) {
    s.iterationDepth = d;
    const std::int32_t score = Search(s, root, d, -InfiniteScore, InfiniteScore, key, -1);
    if (s.singleReply) {
      s.bestMove = s.pv[0];
      break;
    }
    if (!Stopped(s)) {
      ShownPv pv;
      FindShownPv(s, root, key, pv);
      if (Reports(s)) ReportIteration(s, pv, d, score);
      s.bestMove = s.pv[0];
      SetPonderMove(s, pv.moves, pv.count);
      if (MateFound(s.limits, score)) break;
    }
    if (TimeIsUp(s.limits, MonotonicUs(), s.startUs)) break;
  }
}

// The lines a standard UCI iteration searches: MultiPV, but no more than
// the root has moves to begin them with.
int LinesToSearch(const SearchState& s, const Board& root) {
  MoveList list = LegalMoves(root);
  KeepRootMoves(s.limits.rootMoves, list);
  return std::max(1, std::min({StrengthLines(s.limits), MaxMultiPv, list.count}));
}

// Line k of a MultiPV iteration starts from the k-th line of the iteration
// before, so that its principal-variation moves come first.
void StartLine(SearchState& s, const RootLine& previous) {
  for (int i = 0; i < previous.count; ++i) s.pv[i] = previous.moves[i];
  s.pvLength[0] = previous.count;
}

void KeepLine(SearchState& s, const Board& root, PositionKey key, int depth, std::int32_t score,
              RootLine& line) {
  ShownPv pv;
  FindShownPv(s, root, key, pv);
  // A root whose every move the search scored as a draw without looking
  // further (the fifty-move count) leaves the row's length at 0 but still
  // has its best move.
  if (pv.count == 0 && s.pv[0] != 0) {
    const Move best = FindLegalMove(root, s.pv[0]);
    if (best != 0) pv.moves[pv.count++] = best;
  }
  // A mate's line goes on from the table as far as the mate.
  const int matePlies = PliesToMate(s.rootScore);
  CompleteFromTable(s, root, key, depth > matePlies ? depth : matePlies, pv);
  line.reported = s.rootScore;
  line.mateShown = false;
  if (matePlies > 0) {
    const bool rootMates = s.rootScore > 0;
    const int shown = CompleteMateLine(
        root, key, s.line, s.draws, s.limits, s.startUs, rootMates, matePlies, pv.moves, pv.count);
    if (shown > 0) line.reported = rootMates ? MateScore - shown : shown - MateScore;
    line.mateShown = shown > 0;
  } else {
    line.mateShown = IsMateScore(s.rootScore);  // the root is mated already
  }
  line.count = pv.count < LongestLine ? pv.count : LongestLine;
  for (int i = 0; i < line.count; ++i) line.moves[i] = pv.moves[i];
  line.score = score;
}

// Best first, as the root chose them; equal scores keep the order searched.
void SortLines(RootLine* lines, int count) {
  for (int i = 1; i < count; ++i) {
    const RootLine line = lines[i];
    int j = i;
    for (; j > 0 && lines[j - 1].score < line.score; --j) lines[j] = lines[j - 1];
    lines[j] = line;
  }
}

// The selective search's window around the line's score of the iteration
// before, widened on the side it fails until the score falls inside.
inline constexpr int AspirationDepth = 4;
inline constexpr std::int32_t AspirationWindow = 15;
inline constexpr std::int32_t AspirationLimit = 1000;

std::int32_t AspirationSearch(SearchState& s, const Board& root, PositionKey key, int depth,
                              std::int32_t previous, Move first) {
  if (depth < AspirationDepth || IsMateScore(previous)) {
    return SelectiveSearchRoot(s, root, key, depth, -InfiniteScore, InfiniteScore, first);
  }
  std::int32_t delta = AspirationWindow;
  std::int32_t alpha = previous - delta, beta = previous + delta;
  for (;;) {
    const std::int32_t score = SelectiveSearchRoot(s, root, key, depth, alpha, beta, first);
    if (Stopped(s) || (score > alpha && score < beta)) return score;
    if (score <= alpha) {
      beta = (alpha + beta) / 2;
      alpha = score - delta;
    } else {
      beta = score + delta;
      if (s.pvLength[0] > 0 && s.pv[0] != 0) first = s.pv[0];
    }
    delta += delta / 2;
    if (delta > AspirationLimit) {
      alpha = -InfiniteScore;
      beta = InfiniteScore;
    }
  }
}

// The score of one line: the plain search's full window, or the selective
// search's aspiration from the line's own score of the iteration before.
std::int32_t SearchLine(SearchState& s, const Board& root, PositionKey key, int depth, int k) {
  if (!s.rules.selectiveSearch)
    return Search(s, root, depth, -InfiniteScore, InfiniteScore, key, -1);
  const RootLine& previous = s.lines[k];
  const bool known = depth > 1 && previous.count > 0;
  return AspirationSearch(
      s, root, key, depth, known ? previous.score : 0, known ? previous.moves[0] : 0);
}

// One iteration of standard UCI: each line with the first moves of the
// better ones left out. False when a stop cut it short: nothing of it is
// shown or kept as the move.
bool SearchLines(SearchState& s, const Board& root, PositionKey key, int depth, int lines) {
  s.selectiveDepth = 0;
  s.excludedRootMoves.count = 0;
  for (int k = 0; k < lines; ++k) {
    if (lines > 1 && depth > 1) StartLine(s, s.lines[k]);
    const std::int32_t score = SearchLine(s, root, key, depth, k);
    if (s.singleReply || Stopped(s)) break;
    KeepLine(s, root, key, depth, score, s.lines[k]);
    if (s.lines[k].count == 0) break;  // no legal move: one line, empty
    s.excludedRootMoves.moves[s.excludedRootMoves.count++] = s.lines[k].moves[0];
  }
  s.excludedRootMoves.count = 0;
  if (s.singleReply || Stopped(s)) return false;
  SortLines(s.lines, lines);
  if (Reports(s)) {
    // A search at a chosen strength looks at more lines than it shows.
    const int shown = std::min(lines, s.limits.multiPv);
    for (int k = 0; k < shown; ++k) ReportLine(s, depth, k + 1, s.lines[k]);
  }
  return true;
}

// "UCI_LimitStrength": the lines of the last completed iteration, which a
// stopped one leaves half overwritten in the state.
inline constexpr int KeptLines = 8;
static_assert(KeptLines <= MaxMultiPv);

struct CompletedLines {
  RootLine lines[KeptLines];
  int count = 0;
  int depth = 0;
  std::int32_t selectiveDepth = 0;
};

void KeepCompletedLines(const SearchState& s, int depth, int lines, CompletedLines& kept) {
  kept.count = std::min(lines, KeptLines);
  kept.depth = depth;
  kept.selectiveDepth = s.selectiveDepth;
  for (int k = 0; k < kept.count; ++k) kept.lines[k] = s.lines[k];
}

// Plays the line the rating chooses; when it is not the best, its own info
// line, with its true score, follows the iteration's as its last word.
void PlayAtStrength(SearchState& s, const CompletedLines& kept, PositionKey key) {
  if (kept.count <= 1) return;
  std::int32_t scores[KeptLines];
  for (int k = 0; k < kept.count; ++k) scores[k] = kept.lines[k].score;
  const int noise = PlanStrength(s.limits.strengthElo).noiseCp;
  const int chosen = ChooseLine(scores, kept.count, noise, key ^ s.startUs);
  const RootLine& line = kept.lines[chosen];
  if (chosen == 0 || line.count == 0) return;
  s.bestMove = line.moves[0];
  SetPonderMove(s, line.moves, line.count);
  s.selectiveDepth = kept.selectiveDepth;  // the search is over: its line's own
  if (Reports(s)) ReportLine(s, kept.depth, 1, line);
}

// The selective search's time use: how the best move and its score moved
// over the iterations so far.
struct IterationTrend {
  Move best = 0;
  int stableIterations = 0;  // completed iterations since the best move last changed
  std::int32_t score = 0;
  std::int32_t fall = 0;  // how far the score fell in the last iteration
  int iterations = 0;
};

void NoteIteration(IterationTrend& trend, const RootLine& line) {
  const Move best = line.count > 0 ? line.moves[0] : 0;
  trend.stableIterations = best == trend.best ? trend.stableIterations + 1 : 0;
  trend.fall = trend.iterations > 0 ? trend.score - line.score : 0;
  trend.best = best;
  trend.score = line.score;
  ++trend.iterations;
}

// The optimum, scaled: a best move that has held for several iterations
// ends the search sooner, a new one or a falling score lets it run longer.
// The hard limit stays as it is.
bool ScaledOptimumPassed(const SearchLimits& limits, const IterationTrend& trend,
                         std::uint64_t nowUs, std::uint64_t startUs) {
  if (!limits.timeLimitActive || limits.optimumMs <= 0) return false;
  constexpr int StabilityPercent[6] = {240, 190, 160, 140, 125, 110};
  const int stable = trend.stableIterations < 5 ? trend.stableIterations : 5;
  std::int64_t percent = StabilityPercent[stable];
  if (trend.fall > 0) {
    const std::int32_t fall = trend.fall < 100 ? trend.fall : 100;
    percent = percent * (100 + fall) / 100;
  }
  const std::uint64_t scaledUs =
      static_cast<std::uint64_t>(limits.optimumMs) * 10U * static_cast<std::uint64_t>(percent);
  return nowUs - startUs >= scaledUs;
}

void RunStandardIterations(SearchState& s, const Board& root) {
  const int maxDepth = s.limits.depthLimit < MaxPly ? s.limits.depthLimit : MaxPly;
  s.iterationDepth = maxDepth;
  const PositionKey key = ComputeKey(root);
  const int lines = LinesToSearch(s, root);
  if (LegalMoves(root).count == 1) ShortenForSingleReply(s.limits);
  s.nodes = 0;
  CompletedLines kept;
  IterationTrend trend;
  for (int d = 1; d <= maxDepth && !Stopped(s); ++d) {
    if (SkipsDepth(s.helperIndex, d)) continue;
    s.iterationDepth = d;
    if (SearchLines(s, root, key, d, lines)) {
      if (s.limits.strengthElo > 0) KeepCompletedLines(s, d, lines, kept);
      const RootLine& best = s.lines[0];
      s.bestMove = best.count > 0 ? best.moves[0] : 0;
      SetPonderMove(s, best.moves, best.count);
      if (best.mateShown && MateFound(s.limits, best.reported)) break;
    } else if (s.singleReply) {
      s.bestMove = s.pv[0];
      break;
    }
    if (TimeIsUp(s.limits, MonotonicUs(), s.startUs)) break;
    if (s.rules.selectiveSearch) {
      NoteIteration(trend, s.lines[0]);
      if (ScaledOptimumPassed(s.limits, trend, MonotonicUs(), s.startUs)) break;
    } else if (OptimumPassed(s.limits, MonotonicUs(), s.startUs)) {
      break;
    }
  }
  if (s.limits.strengthElo > 0 && !s.singleReply) PlayAtStrength(s, kept, key);
}

void RunIterations(SearchState& s, const Board& root) {
  if (s.rules.standardIterations) {
    RunStandardIterations(s, root);
  } else {
    RunPlainIterations(s, root);
  }
}

// No completed iteration gave a move: the best move by the evaluation after
// it, or "0000" without a legal move.
void ChooseFallbackMove(SearchState& s, const Board& root) {
  MoveList list = LegalMoves(root);
  KeepRootMoves(s.limits.rootMoves, list);
  if (list.count == 0) {
    s.bestMove = 0;
    return;
  }
  OrderByEvaluation(root, &list);
  s.bestMove = list.moves[0];
  s.pv[0] = list.moves[0];
  s.pvLength[0] = 1;
}

void Decide(SearchState& s, const Board& root) {
  if (const char* reason = UnsupportedBoardReason(root)) {
    if (s.reporter != nullptr && s.reporter->unsupported != nullptr)
      s.reporter->unsupported(reason);
    s.bestMove = 0;
    return;
  }
  RunIterations(s, root);
  if (s.bestMove != 0 && s.pv[0] != 0) return;
  s.ponderMove = 0;
  ChooseFallbackMove(s, root);
}

// A helper's limits: the main worker's depth and root moves, one line, and
// nothing that would end it early; the main worker's stop ends it.
SearchLimits HelperLimits(const SearchLimits& limits) {
  SearchLimits helper = limits;
  helper.moveTimeMs = 0;
  helper.timeLimitActive = false;
  helper.nodeLimit = 0;
  helper.mateLimit = 0;
  helper.untilStop = false;
  helper.pondering = false;
  helper.ponderTimeLimitActive = false;
  helper.optimumMs = 0;
  helper.multiPv = 1;
  return helper;
}

}  // namespace

bool SkipsDepth(int helperIndex, int depth) {
  if (helperIndex <= 0) return false;
  // Helper i, in a cycle of 20: runs of 1 to 4 depths searched, then as
  // many skipped, each helper's runs starting at another phase.
  constexpr int RunLength[20] = {1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4};
  constexpr int RunPhase[20] = {0, 1, 0, 1, 2, 3, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 6, 7};
  const int i = (helperIndex - 1) % 20;
  return ((depth + RunPhase[i]) / RunLength[i]) % 2 != 0;
}

void HelpSearch(SearchState& helper, const SearchJob& job) {
  StartSearch(helper, *job.table, *job.game, HelperLimits(job.limits), job.rules, nullptr);
  helper.stopSignal = job.stop;
  helper.pollsInput = false;
  if (UnsupportedBoardReason(job.game->board) != nullptr) return;
  RunIterations(helper, job.game->board);
}

SearchResult Think(SearchState& state, TranspositionTable& table, const Game& game,
                   const SearchLimits& limits, const SearchRules& rules,
                   const SearchReporter* reporter, WorkerPool* pool) {
  state.stop.store(false, std::memory_order_relaxed);
  if (rules.selectiveSearch) BucketNewSearch(table);
  StartSearch(state, table, game, limits, rules, reporter);
  // Helpers only share a table that the search keeps: a search that
  // empties its table first runs alone.
  // A search at a chosen strength runs alone too: its node budget and its
  // choice of lines are the main worker's.
  const bool helped =
      pool != nullptr && HelperCount(*pool) > 0 && rules.keepsTable && limits.strengthElo == 0;
  state.helperCount = 0;
  if (helped) {
    state.helpers = HelperStates(*pool);
    state.helperCount = HelperCount(*pool);
    StartHelpers(*pool, SearchJob{&table, &game, limits, rules, &state.stop});
  }
  Decide(state, game.board);
  AwaitStop(state);
  if (helped) {
    Stop(state);
    WaitForHelpers(*pool);
  }
  state.helperCount = 0;
  return {state.bestMove, state.ponderMove};
}

}  // namespace quendle
