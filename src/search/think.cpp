// Iterative deepening: one full-window search per depth, an "info" line per
// completed iteration, and the move of the last completed one.
#include "search/think.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "board/keys.h"
#include "board/make_move.h"
#include "io/output.h"
#include "movegen/movegen.h"
#include "platform/platform.h"
#include "search/engine_limits.h"
#include "search/mate_line.h"
#include "search/ordering.h"
#include "search/quiesce.h"
#include "search/search.h"
#include "search/search_rules.h"
#include "search/strength.h"
#include "search/wdl.h"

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
    if (IsDrawAfterMove(s.draws, s.line, board, key)) break;
    if (board.fiftyMoveCounter >= 100) break;
  }
  while (s.line.count > lineCount) HistoryPop(s.line);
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
    TTEntry entry;
    if (!TTProbe(*s.table, key, &entry) || entry.move == 0) break;
    const Move legal = FindLegalMove(board, entry.move);
    if (legal == 0) break;
    play(legal);
    if (IsDrawAfterMove(s.draws, s.line, board, key)) break;
    pv.moves[pv.count++] = legal;
  }
  while (s.line.count > lineCount) HistoryPop(s.line);
}

// The moves' words, each followed by a blank but the one at `unspaced`; the
// text ends before a word that would not fit.
void BuildMovesText(const Move* moves, int count, int unspaced, char (&text)[PvTextSize]) {
  text[0] = '\0';
  std::size_t length = 0;
  for (int i = 0; i < count; ++i) {
    char word[8];
    MoveToText(moves[i], word);
    const std::size_t add = std::strlen(word);
    if (length + add + 2 > sizeof text) break;
    std::memcpy(text + length, word, add);
    length += add;
    if (i != unspaced) text[length++] = ' ';
    text[length] = '\0';
  }
}

// When the row was cut short the text ends in a blank.
void BuildPvText(const SearchState& s, const ShownPv& pv, char (&text)[PvTextSize]) {
  BuildMovesText(pv.moves, pv.count, s.pvLength[0] - 1, text);
}

// Standard UCI: the moves joined by single blanks.
void BuildLineText(const RootLine& line, char (&text)[PvTextSize]) {
  BuildMovesText(line.moves, line.count, line.count - 1, text);
}

void SetPonderMoveText(SearchState& s, const Move* moves, int count) {
  s.ponderMoveText[0] = '\0';
  if (count >= 2) MoveToText(moves[1], s.ponderMoveText);
}

// Mating at ply p scores 10000 - p, being mated at ply p scores p - 10000.
std::int32_t MateInMoves(std::int32_t score) {
  return score > 0 ? (MateScore - score + 1) / 2 : -(MateScore + score) / 2;
}

// The plies from the root to the mate a score gives; 0 for other scores and
// for a root that is mated already.
int PliesToMate(std::int32_t score) {
  if (!IsMateScore(score)) return 0;
  return score > 0 ? MateScore - score : MateScore + score;
}

std::int32_t ElapsedSinceStart(const SearchState& s) { return ElapsedMs(NowMs(), s.startMs); }

// "UCI_ShowWDL": " wdl W D L" after the score, at the move number of the
// root counted from the position the game was set up from; empty without it.
void BuildWdlText(const SearchState& s, std::int32_t score, char (&text)[32]) {
  text[0] = '\0';
  if (!s.limits.showWdl) return;
  const Wdl wdl = WdlOfScore(score, (s.draws.firstAfterRoot - 1) / 2 + 1);
  std::snprintf(text, sizeof text, " wdl %d %d %d", wdl.win, wdl.draw, wdl.loss);
}

void PrintStandardLine(const SearchState& s, int depth, int number, const RootLine& line) {
  char pvText[PvTextSize];
  BuildLineText(line, pvText);
  const std::int32_t ms = ElapsedSinceStart(s);
  const std::uint64_t nps = s.nodes * 1000 / static_cast<std::uint64_t>(ms > 0 ? ms : 1);
  const std::int32_t score = line.reported;
  const bool mate = IsMateScore(score) && line.mateShown;
  char wdlText[32];
  BuildWdlText(s, score, wdlText);
  PrintFormatted(
      "info depth %d seldepth %d multipv %d score %s %d%s nodes %llu nps %llu hashfull %d time "
      "%d pv %s\n",
      depth,
      s.selectiveDepth > depth ? s.selectiveDepth : depth,
      number,
      mate ? "mate" : "cp",
      mate ? MateInMoves(score) : score,
      wdlText,
      static_cast<unsigned long long>(s.nodes),
      static_cast<unsigned long long>(nps),
      TTHashfull(*s.table),
      ms,
      pvText);
}

void PrintIteration(const SearchState& s, const ShownPv& pv, int depth, std::int32_t score) {
  char pvText[PvTextSize];
  BuildPvText(s, pv, pvText);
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
                 const SearchLimits& limits, SearchOutput output) {
  s.table = &table;
  s.limits = limits;
  LimitForStrength(s.limits);
  s.bestMoveText[0] = '\0';
  s.ponderMoveText[0] = '\0';
  s.stop = false;
  s.singleReply = false;
  s.standardUci = output == SearchOutput::StandardUci || output == SearchOutput::StandardUciSilent;
  s.showsCurrentMove = output == SearchOutput::StandardUci;
  s.excludedRootMoves.count = 0;
  StartClock(s);
  ClearOrderingTables(s);
  ClearPrincipalVariation(s);
  // Standard UCI keeps what the table learnt ("ucinewgame" and "Clear Hash"
  // empty it); the default protocol starts every search from an empty one.
  if (!s.standardUci) TTClear(table);
  s.line.count = game.history.count;
  s.draws = {s.standardUci, game.history.count};
  std::memcpy(s.line.keys,
              game.history.keys,
              sizeof(PositionKey) * static_cast<std::size_t>(game.history.count));
}

// The default protocol's iteration: one line, its score as the root chose
// its move.
void RunPlainIterations(SearchState& s, const Board& root, SearchOutput output) {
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
      if (output != SearchOutput::Silent) PrintIteration(s, pv, d, score);
      SetBestMoveText(s, s.pv[0]);
      SetPonderMoveText(s, pv.moves, pv.count);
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

// One iteration of standard UCI: each line with the first moves of the
// better ones left out. False when a stop cut it short: nothing of it is
// shown or kept as the move.
bool SearchLines(SearchState& s, const Board& root, PositionKey key, int depth, int lines,
                 SearchOutput output) {
  s.selectiveDepth = 0;
  s.excludedRootMoves.count = 0;
  for (int k = 0; k < lines; ++k) {
    if (lines > 1 && depth > 1) StartLine(s, s.lines[k]);
    const std::int32_t score = Search(s, root, depth, -InfiniteScore, InfiniteScore, key, -1);
    if (s.singleReply || s.stop) break;
    KeepLine(s, root, key, depth, score, s.lines[k]);
    if (s.lines[k].count == 0) break;  // no legal move: one line, empty
    s.excludedRootMoves.moves[s.excludedRootMoves.count++] = s.lines[k].moves[0];
  }
  s.excludedRootMoves.count = 0;
  if (s.singleReply || s.stop) return false;
  SortLines(s.lines, lines);
  if (output == SearchOutput::StandardUci) {
    // A search at a chosen strength looks at more lines than it shows.
    const int shown = std::min(lines, s.limits.multiPv);
    for (int k = 0; k < shown; ++k) PrintStandardLine(s, depth, k + 1, s.lines[k]);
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
void PlayAtStrength(SearchState& s, const CompletedLines& kept, PositionKey key,
                    SearchOutput output) {
  if (kept.count <= 1) return;
  std::int32_t scores[KeptLines];
  for (int k = 0; k < kept.count; ++k) scores[k] = kept.lines[k].score;
  const int noise = PlanStrength(s.limits.strengthElo).noiseCp;
  const int chosen = ChooseLine(scores, kept.count, noise, key ^ s.startUs);
  const RootLine& line = kept.lines[chosen];
  if (chosen == 0 || line.count == 0) return;
  SetBestMoveText(s, line.moves[0]);
  SetPonderMoveText(s, line.moves, line.count);
  s.selectiveDepth = kept.selectiveDepth;  // the search is over: its line's own
  if (output == SearchOutput::StandardUci) PrintStandardLine(s, kept.depth, 1, line);
}

void RunStandardIterations(SearchState& s, const Board& root, SearchOutput output) {
  const int maxDepth = s.limits.depthLimit < MaxPly ? s.limits.depthLimit : MaxPly;
  s.iterationDepth = maxDepth;
  const PositionKey key = ComputeKey(root);
  const int lines = LinesToSearch(s, root);
  if (LegalMoves(root).count == 1) ShortenForSingleReply(s.limits);
  s.nodes = 0;
  CompletedLines kept;
  for (int d = 1; d <= maxDepth; ++d) {
    s.iterationDepth = d;
    if (SearchLines(s, root, key, d, lines, output)) {
      if (s.limits.strengthElo > 0) KeepCompletedLines(s, d, lines, kept);
      const RootLine& best = s.lines[0];
      SetBestMoveText(s, best.count > 0 ? best.moves[0] : 0);
      SetPonderMoveText(s, best.moves, best.count);
      if (best.mateShown && MateFound(s.limits, best.reported)) break;
    } else if (s.singleReply) {
      SetBestMoveText(s, s.pv[0]);
      break;
    }
    if (TimeIsUp(s.limits, MonotonicUs(), s.startUs)) break;
    if (OptimumPassed(s.limits, MonotonicUs(), s.startUs)) break;
  }
  if (s.limits.strengthElo > 0 && !s.singleReply) PlayAtStrength(s, kept, key, output);
}

void RunIterations(SearchState& s, const Board& root, SearchOutput output) {
  if (s.standardUci) {
    RunStandardIterations(s, root, output);
  } else {
    RunPlainIterations(s, root, output);
  }
}

// No completed iteration gave a move: the best move by the evaluation after
// it, or "0000" without a legal move.
void ChooseFallbackMove(SearchState& s, const Board& root) {
  MoveList list = LegalMoves(root);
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
    if (output == SearchOutput::Plain || output == SearchOutput::StandardUci) {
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
  StartSearch(state, table, game, limits, output);
  Decide(state, game.board, output);
  AwaitStop(state);
  return state.bestMoveText;
}

}  // namespace quendle
