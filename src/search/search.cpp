// The main search: negamax principal variation search over Board copies,
// with the transposition table, null move, frontier futility, late move
// reductions, check and passed-pawn extensions, draw detection and
// mate-distance pruning.
#include "search/search.h"

#include "board/keys.h"
#include "board/make_move.h"
#include "engine/input.h"
#include "engine/limits.h"
#include "eval/evaluate.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"
#include "search/ordering.h"
#include "search/quiesce.h"
#include "search/search_rules.h"
#include "search/search_tables.h"
#include "search/tt.h"

namespace quendle {

std::uint64_t NodeCount = 0;
std::int32_t IterationDepth = 0;
std::uint32_t SingleReply = 0;

namespace {

inline constexpr std::int32_t MateScore = 10000;
inline constexpr std::uint64_t PollInterval = 2048;  // nodes between input polls

inline constexpr std::int32_t ReverseFutilityMargin[3] = {0, 89, 179};
inline constexpr std::int32_t FutilityMargin[3] = {0, 139, 259};
inline constexpr int FutilityFirstSkipped[3] = {0, 2, 4};

struct NodeRules {
  bool inCheck;
  bool endgame;
  bool lateMoveReductions;
  bool futility;  // quiet moves from futilityFrom on are skipped
  int futilityFrom;
  bool checkExtension;
  bool development;  // root only: the development adjustment applies
};

std::uint8_t BoundOf(std::int32_t score, std::int32_t alpha0, std::int32_t beta0) {
  if (score <= alpha0) return BoundUpper;
  if (score < beta0) return BoundExact;
  return BoundLower;
}

void StoreResult(PositionKey key, std::int32_t score, std::int32_t alpha0, std::int32_t beta0,
                 int depth, Move move) {
  TTStore(key,
          static_cast<std::int16_t>(score),
          BoundOf(score, alpha0, beta0),
          static_cast<std::uint8_t>(depth),
          move);
}

void UpdatePrincipalVariation(int p, Move move) {
  PvSlot(p, p) = move;
  // A length never exceeds one past the deepest updating ply plus one, so
  // both rows stay inside the table.
  int end = PvLength[p + 1];
  if (end > PvRowLength + 1) end = PvRowLength + 1;
  for (int j = p + 1; j < end; ++j) PvSlot(p, j) = PvSlot(p + 1, j);
  PvLength[p] = PvLength[p + 1];
}

// Only the plies of the iteration update the tables; the bound on the table
// size matters only for a depth limit beyond the engine's own.
bool UpdatesTables(int p) { return p <= IterationDepth && p < CountPlies; }

void CountQuietSuccess(std::int32_t (&counts)[CountPlies][64][64], int p, Move move) {
  if (IsQuiet(move)) ++counts[p][FromSquare(move)][ToSquare(move)];
}

// Null move at an inner node: true when passing the turn still fails high.
bool NullMoveCutsOff(const Board& board, int depth, std::int32_t b, PositionKey key, int p) {
  const int reduction = depth > 5 ? 3 : 2;
  Board copy = board;
  PositionKey nullKey = key;
  MakeNullMove(copy, nullKey);
  const std::int32_t s = -Search(copy, depth - 1 - reduction, -b, 1 - b, nullKey, p);
  return s >= b;
}

std::int32_t SearchChild(const Board& child, PositionKey childKey, int index, int newDepth,
                         bool reducible, std::int32_t a, std::int32_t b, int p) {
  if (newDepth < 0) newDepth = 0;
  if (index == 0) return -Search(child, newDepth, -b, -a, childKey, p);
  if (reducible) {
    const int reduced = newDepth - 1 > 0 ? newDepth - 1 : 0;
    const std::int32_t s = -Search(child, reduced, -a - 1, -a, childKey, p);
    if (s <= a) return s;
  }
  std::int32_t s = -Search(child, newDepth, -a - 1, -a, childKey, p);
  if (a < s && s < b) s = -Search(child, newDepth, -b, -a, childKey, p);
  return s;
}

std::int32_t SearchMove(const Board& board, Move move, int index, int newDepth, bool reducible,
                        std::int32_t a, std::int32_t b, PositionKey key, int p) {
  Board child = board;
  PositionKey childKey = key;
  MakeMove(child, move, childKey);
  const bool pushed = History.count < GameHistorySize;
  if (pushed) HistoryPush(childKey);
  const std::int32_t s = IsDrawAfterMove(child, childKey)
                             ? 0
                             : SearchChild(child, childKey, index, newDepth, reducible, a, b, p);
  if (pushed) HistoryPop();
  return s;
}

std::int32_t SearchMoves(const Board& board, const MoveList& list, const NodeRules& rules,
                         int depth, std::int32_t a, std::int32_t b, std::int32_t alpha0,
                         std::int32_t beta0, PositionKey key, int p) {
  std::int32_t best = -InfiniteScore;
  Move bestMove = 0;
  for (int i = 0; i < list.count; ++i) {
    if (StopFlag) return 0;
    const Move move = list.moves[i];
    const bool checkExtends = rules.checkExtension && GivesCheck(move);
    int newDepth;
    bool reducible;
    if (rules.endgame && IsPassedPawnPush(board, move)) {
      newDepth = depth + (checkExtends ? 1 : 0);
      reducible = false;
    } else {
      newDepth = depth - 1 + (checkExtends ? 1 : 0);
      if (rules.futility && i >= rules.futilityFrom && IsQuiet(move)) continue;
      reducible = rules.lateMoveReductions && i >= 3 && IsQuiet(move);
    }
    std::int32_t s = SearchMove(board, move, i, newDepth, reducible, a, b, key, p);
    if (rules.development) s += DevelopmentAdjustment(board, move);
    if (s > best) {
      best = s;
      bestMove = move;
    }
    if (best >= b) {
      if (UpdatesTables(p)) {
        CountQuietSuccess(CutoffCounts, p, move);
        UpdatePrincipalVariation(p, move);
      }
      break;
    }
    if (best > a) {
      a = best;
      if (UpdatesTables(p)) {
        CountQuietSuccess(AlphaRaiseCounts, p, move);
        UpdatePrincipalVariation(p, move);
      }
    }
  }
  StoreResult(key, best, alpha0, beta0, depth, bestMove);
  return best;
}

}  // namespace

std::int32_t Search(const Board& board, int depth, std::int32_t alpha, std::int32_t beta,
                    PositionKey key, int parentPly) {
  const int p = parentPly + 1;
  if (StopFlag) return 0;
  // Plies beyond the table only arise through extensions; they never update
  // the principal variation, so their length needs no slot.
  if (p < PvRows) PvLength[p] = p + 1;
  ++NodeCount;
  const bool development = p == 0 && StillInInitialSetup(board);
  CheckTimeRegularly();
  if (NodeCount % PollInterval == PollInterval - 1) PollInput();

  // Mate-distance window.
  if (alpha < p - MateScore) alpha = p - MateScore;
  if (beta > MateScore - 1 - p) beta = MateScore - 1 - p;
  if (alpha >= beta) return alpha;
  const std::int32_t alpha0 = alpha, beta0 = beta;
  std::int32_t a = alpha, b = beta;

  TTEntry entry;
  if (TTProbe(key, &entry) && entry.depth >= depth) {
    const std::int32_t s = entry.score;
    if (entry.bound == BoundExact) return s;
    if (entry.bound == BoundLower) a = alpha0 > s ? alpha0 : s;
    if (entry.bound == BoundUpper) b = beta0 < s ? beta0 : s;
    if (a >= b) return s;
  }

  NodeRules rules{};
  rules.inCheck = SideToMoveInCheck(board) != 0;
  if (depth <= 0) {
    const std::int32_t q = Quiesce(board, rules.inCheck ? 6 : 4, a, b);
    StoreResult(key, q, alpha0, beta0, 0, 0);
    return q;
  }
  rules.endgame = depth >= 2 && TotalMaterial(board) <= EndgameMaterial;
  rules.development = development;

  std::int32_t e = 0;
  if (depth >= 3 && p > 0) {
    if (!rules.inCheck) {
      if (b <= MateScore - 1 && HasPieces(board) && NullMoveCutsOff(board, depth, b, key, p)) {
        return b;
      }
      rules.lateMoveReductions = true;
    }
  } else if (p > 0 && !rules.inCheck && b <= MateScore - 1 && HasPieces(board)) {
    e = EvaluateForSideToMove(board);
    if (e - ReverseFutilityMargin[depth] > b) return e;
    rules.futility = true;  // decided against the window once the moves are ordered
  }

  MoveList list;
  list.count = 0;
  GenerateMoves(board, &list);
  if (list.count == 0) {
    const std::int32_t s = rules.inCheck ? p - MateScore : 0;
    StoreResult(key, s, alpha0, beta0, depth, 0);
    return s;
  }
  if (p == 0 && list.count == 1) {
    SingleReply = 1;
    PvTable[0] = list.moves[0];
    StoreResult(key, 0, alpha0, beta0, depth, 0);
    return 0;
  }

  if (depth == 1) {
    OrderByEvaluation(board, &list);
  } else {
    OrderMoves(p, board, &list, key);
  }
  if (rules.futility) {
    rules.futility = e + FutilityMargin[depth] < a;
    rules.futilityFrom = FutilityFirstSkipped[depth];
  }
  rules.checkExtension = depth <= 3 && !rules.inCheck;
  return SearchMoves(board, list, rules, depth, a, b, alpha0, beta0, key, p);
}

}  // namespace quendle
