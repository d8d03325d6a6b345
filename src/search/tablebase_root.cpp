#include "search/tablebase_root.h"

#include <algorithm>
#include <bit>

#include "board/make_move.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"

namespace quendle {

namespace {

// A win kept within the fifty-move rule outranks every other result, the
// nearest its zeroing move first: the search is left no move that wastes
// a ply, since one it wasted could repeat the position or run out the
// rule's count before the win is had. A later win ranks by its distance
// too, a loss by its length, a draw at 0.
constexpr int WithinRuleRank = 1 << 20;
constexpr int LaterWinRank = WithinRuleRank / 2;

// The last ply the rule allows a zeroing move to come at, from a counter
// of 0, less the one ply the tables' rounding may cost.
constexpr int LastZeroingPly = 99;

bool IsZeroing(Move move) { return IsCapture(move) || MovingPiece(move) == Pawn; }

bool HasCastlingRights(const Board& board) {
  return board.whiteLongCastle || board.whiteShortCastle || board.blackLongCastle ||
         board.blackShortCastle;
}

bool IsCheckmate(const Board& board) {
  return SideToMoveInCheck(board) && LegalMoves(board).count == 0;
}

struct MoveRank {
  bool ok = false;
  int rank = 0;
  TbWdl wdl = TbWdl::Unknown;
};

TbWdl Negated(TbWdl wdl) { return static_cast<TbWdl>(-WdlValue(wdl)); }

// The mover's DTZ after the move: a zeroing move's from the WDL it leads
// to, any other's one ply more than the reply's.
bool MoverDtz(const Tablebases& tablebases, const Board& child, Move move, int& dtz,
              std::uint64_t& probes) {
  ++probes;
  if (IsCheckmate(child)) {
    dtz = 1;
    return true;
  }
  if (IsZeroing(move)) {
    const TbWdl reply = ProbeWdl(tablebases, child);
    if (reply == TbWdl::Unknown) return false;
    constexpr int BeforeZeroing[5] = {-1, -101, 0, 101, 1};  // by the mover's WDL, -2 to 2
    dtz = BeforeZeroing[2 - WdlValue(reply)];
    return true;
  }
  const TbDtz reply = ProbeDtz(tablebases, child);
  if (!reply.found) return false;
  dtz = reply.plies == 0 ? 0 : reply.plies > 0 ? -reply.plies - 1 : -reply.plies + 1;
  return true;
}

MoveRank RankByDtz(int dtz, bool zeroing, int fiftyMoveCounter, bool rule50) {
  const int counter = zeroing ? 0 : fiftyMoveCounter;
  const int distance = counter + (dtz < 0 ? -dtz : dtz);
  if (dtz > 0) {
    const bool within = zeroing ? dtz <= 100 : distance <= LastZeroingPly;
    if (within) return {true, WithinRuleRank - dtz, TbWdl::Win};
    return {true, std::max(1, LaterWinRank - distance), rule50 ? TbWdl::CursedWin : TbWdl::Win};
  }
  if (dtz < 0) {
    const bool saved = zeroing ? dtz < -100 : distance > 100;
    const TbWdl wdl = saved && rule50 ? TbWdl::BlessedLoss : TbWdl::Loss;
    return {true, std::min(-1, distance - WithinRuleRank), wdl};
  }
  return {true, 0, TbWdl::Draw};
}

MoveRank RankByWdl(TbWdl moverWdl, bool rule50) {
  if (!rule50 && moverWdl == TbWdl::CursedWin) moverWdl = TbWdl::Win;
  if (!rule50 && moverWdl == TbWdl::BlessedLoss) moverWdl = TbWdl::Loss;
  return {true, WdlValue(moverWdl), moverWdl};
}

MoveRank RankOne(const Tablebases& tablebases, const Board& root, Move move, bool byDtz,
                 const TablebaseSettings& settings, std::uint64_t& probes) {
  Board child;
  MakeMoveNoKey(root, move, child);
  if (byDtz) {
    int dtz = 0;
    if (!MoverDtz(tablebases, child, move, dtz, probes)) return {};
    return RankByDtz(dtz, IsZeroing(move), root.fiftyMoveCounter, settings.rule50);
  }
  ++probes;
  if (IsCheckmate(child)) return RankByWdl(TbWdl::Win, settings.rule50);
  const TbWdl reply = ProbeWdl(tablebases, child);
  if (reply == TbWdl::Unknown) return {};
  return RankByWdl(Negated(reply), settings.rule50);
}

// Ranks every move one way; false when one of them cannot be probed so.
bool RankAll(const Tablebases& tablebases, const Board& root, const MoveList& moves, bool byDtz,
             const TablebaseSettings& settings, RootTablebaseResult& result, MoveRank* ranks) {
  for (int i = 0; i < moves.count; ++i) {
    ranks[i] = RankOne(tablebases, root, moves.moves[i], byDtz, settings, result.probes);
    if (!ranks[i].ok) return false;
  }
  return true;
}

}  // namespace

bool ShouldProbe(const Tablebases& tablebases, const TablebaseSettings& settings,
                 const Board& board, int depthLeft) {
  const int limit = std::min(settings.probeLimit, tablebases.largest);
  const int pieces = std::popcount(Occupied(board));
  return board.fiftyMoveCounter == 0 && !HasCastlingRights(board) && pieces <= limit &&
         (pieces < limit || depthLeft >= settings.probeDepth);
}

TablebaseNodeValue ProbeSearchNode(const Tablebases& tablebases, const TablebaseSettings& settings,
                                   const Board& board, int depthLeft, int ply,
                                   TablebaseHits& hits) {
  TablebaseNodeValue value;
  if (!ShouldProbe(tablebases, settings, board, depthLeft)) return value;
  const TbWdl wdl = ProbeWdl(tablebases, board);
  if (wdl == TbWdl::Unknown) return value;
  CountTablebaseHit(hits);
  value.found = true;
  value.wdl = wdl;
  value.score = TablebaseScore(wdl, ply, settings.rule50);
  value.bound = value.score >= LowestTablebaseWin    ? TablebaseBound::Lower
                : value.score <= -LowestTablebaseWin ? TablebaseBound::Upper
                                                     : TablebaseBound::Exact;
  return value;
}

RootTablebaseResult RankRootMoves(const Tablebases& tablebases, const Board& root,
                                  const MoveList& moves, const TablebaseSettings& settings) {
  RootTablebaseResult result;
  result.keep = moves;
  const int limit = std::min(settings.probeLimit, tablebases.largest);
  if (moves.count == 0 || HasCastlingRights(root) || std::popcount(Occupied(root)) > limit) {
    return result;
  }
  MoveRank ranks[MaxMoves];
  result.byDtz = RankAll(tablebases, root, moves, true, settings, result, ranks);
  if (!result.byDtz && !RankAll(tablebases, root, moves, false, settings, result, ranks)) {
    return result;
  }
  int best = ranks[0].rank;
  TbWdl bestWdl = ranks[0].wdl;
  for (int i = 1; i < moves.count; ++i) {
    if (ranks[i].rank > best) {
      best = ranks[i].rank;
      bestWdl = ranks[i].wdl;
    }
  }
  result.keep.count = 0;
  for (int i = 0; i < moves.count; ++i) {
    if (ranks[i].rank == best) result.keep.moves[result.keep.count++] = moves.moves[i];
  }
  result.ranked = true;
  result.wdl = bestWdl;
  result.score = TablebaseScore(bestWdl, 0, settings.rule50);
  return result;
}

}  // namespace quendle
