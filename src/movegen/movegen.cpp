#include "movegen/movegen.h"

#include <initializer_list>

#include "board/make_move.h"
#include "movegen/attack_tables.h"
#include "movegen/attacks.h"
#include "movegen/pawn_attacks.h"
#include "movegen/rays.h"
#include "platform/invariants.h"

namespace quendle {

namespace {

// Legal moves are produced directly: the checks on the own king and the pins
// against it are worked out once per call, and so are the squares from which
// each piece kind would check the enemy king and the own pieces whose move
// would uncover a check. Only en-passant captures are played on a copy to
// decide them, as they remove a piece from beside the mover's path.

constexpr Move MoveWord(int from, int to, PieceCode piece) {
  return static_cast<Move>(from) | static_cast<Move>(to) << 6 | static_cast<Move>(piece) << 26;
}
constexpr Move CapturedBits(std::uint32_t code) { return static_cast<Move>(code) << 29; }
constexpr Move PromotionBits(PieceCode piece) {
  return MovePromotion | static_cast<Move>(piece) << 12;
}

constexpr int NoSquare = 64;

// Which of the legal moves a call appends. The selections keep the full
// list's order, as the list's users sort them stably.
enum class Selection { All, Captures, QuietChecks };

template <Selection S>
constexpr bool Wanted(Move move) {
  if constexpr (S == Selection::Captures) return IsCapture(move);
  if constexpr (S == Selection::QuietChecks) return !IsCapture(move) && GivesCheck(move);
  return true;
}

// Generate sets every field before the moves are generated. They have no
// defaults: a record cleared as a whole is cleared with a string
// instruction, slower to start than the fields are to write.
struct Generation {
  Generation(const Board& b, Move* first, Move* last) : board(b), next(first), end(last) {}
  const Board& board;
  Move* next;
  Move* end;
  int dropped;  // legal moves that found no room in the list
  Bitboard ours;
  Bitboard theirs;
  Bitboard occupied;
  int king;       // NoSquare when the side has none
  int theirKing;  // NoSquare when the opponent has none
  int checkers;
  Bitboard evasionTargets;  // where a move other than the king's may go
  Bitboard pinned;
  // Squares from which a piece of each kind would attack the enemy king.
  Bitboard pawnChecks, knightChecks, bishopChecks, rookChecks;
  // Own pieces that alone stand between an own slider and the enemy king.
  Bitboard discoverers;
};

template <Colour Us>
Bitboard Ours(const Generation& g, PieceCode kind) {
  return Pieces(g.board, Us, kind);
}
template <Colour Us>
Bitboard Theirs(const Generation& g, PieceCode kind) {
  return Pieces(g.board, Opponent(Us), kind);
}

// Appends a move the selection wants, or counts it as dropped when the list
// is full.
template <Selection S>
void EmitInto(Move*& next, Move* end, int& dropped, Move move) {
  if (!Wanted<S>(move)) return;
  if (next < end) {
    *next++ = move;
  } else {
    ++dropped;
  }
}

template <Selection S>
void Emit(Generation& g, Move move) {
  EmitInto<S>(g.next, g.end, g.dropped, move);
}

template <Colour Us>
constexpr Bitboard OurPawnsAttacking(int square) {
  return Us == White ? WhitePawnsAttacking(square) : BlackPawnsAttacking(square);
}
template <Colour Us>
constexpr Bitboard TheirPawnsAttacking(int square) {
  return Us == White ? BlackPawnsAttacking(square) : WhitePawnsAttacking(square);
}

// One side's attackers by how they reach a square; the pawns are those that
// attack the square already.
struct Attackers {
  Bitboard knights;
  Bitboard kings;
  Bitboard straight;  // rooks and queens
  Bitboard diagonal;  // bishops and queens
  Bitboard pawns;
};

[[gnu::always_inline]] inline bool AttackedBySets(int square, Bitboard occupied,
                                                  const Attackers& by) {
  return (KnightAttackTable[square] & by.knights) != 0 ||
         (KingAttackTable[square] & by.kings) != 0 ||
         (RookAttacks(square, occupied) & by.straight) != 0 ||
         (BishopAttacks(square, occupied) & by.diagonal) != 0 || by.pawns != 0;
}

template <Colour Us>
bool AttackedByThem(const Generation& g, int square, Bitboard occupied) {
  return AttackedBySets(square,
                        occupied,
                        {Theirs<Us>(g, Knight),
                         Theirs<Us>(g, King),
                         Theirs<Us>(g, Rook) | Theirs<Us>(g, Queen),
                         Theirs<Us>(g, Bishop) | Theirs<Us>(g, Queen),
                         TheirPawnsAttacking<Us>(square) & Theirs<Us>(g, Pawn)});
}

// Not PieceOn: the generator asks this for every target it emits, so it
// looks at the kinds in the order of how often each is taken, and a capture
// never finds a king on the boards it accepts. On those boards there is one
// piece on a square, so the order names the same kind as PieceOn, which
// cost the generator of a perft 10 % more instructions.
template <Colour Us>
std::uint32_t CapturedCode(const Generation& g, Bitboard target) {
  if ((g.theirs & target) == 0) return NoPiece;
  if (Theirs<Us>(g, Pawn) & target) return Pawn;
  if (Theirs<Us>(g, Knight) & target) return Knight;
  if (Theirs<Us>(g, Bishop) & target) return Bishop;
  if (Theirs<Us>(g, Rook) & target) return Rook;
  if (Theirs<Us>(g, Queen) & target) return Queen;
  return King;
}

template <Colour Us>
Move CaptureFlags(const Generation& g, Bitboard target) {
  const std::uint32_t code = CapturedCode<Us>(g, target);
  return code == NoPiece ? 0 : MoveCapture | CapturedBits(code);
}

bool Discovers(const Generation& g, int from, int to) {
  return (g.discoverers & SquareBit(from)) != 0 &&
         DirectionTable[g.theirKing][to] != DirectionTable[g.theirKing][from];
}

// The squares a piece other than the king may move to: out of check, and
// along the line to its king when it is pinned.
Bitboard AllowedTargets(const Generation& g, int from) {
  Bitboard allowed = g.evasionTargets;
  if (g.pinned & SquareBit(from)) allowed &= Ray(g.king, DirectionTable[g.king][from]);
  return allowed;
}

// The list's end is kept in a local for the loop: written through the
// record, every move stored would make the loop read it back.
template <Colour Us, Selection S>
void EmitTargets(Generation& g, int from, PieceCode piece, Bitboard targets, Bitboard checks) {
  const bool discovers = (g.discoverers & SquareBit(from)) != 0;
  Move* next = g.next;
  Move* const end = g.end;
  int dropped = 0;
  while (targets) {
    const int to = LowestSquare(targets);
    const Bitboard target = targets & (0 - targets);
    targets &= targets - 1;
    Move move = MoveWord(from, to, piece) | CaptureFlags<Us>(g, target);
    if ((checks & target) != 0 || (discovers && Discovers(g, from, to))) move |= MoveGivesCheck;
    EmitInto<S>(next, end, dropped, move);
  }
  g.next = next;
  g.dropped += dropped;
}

// Where the pawn loop's moves go: the list's next place and its end, in
// registers for the loop (through the record, every move stored would be
// followed by a store and a load of the record's field), written back after.
struct MoveSink {
  Move* next;
  Move* end;
  int dropped;
};

template <Selection S>
void Put(MoveSink& sink, Move move) {
  EmitInto<S>(sink.next, sink.end, sink.dropped, move);
}

// En passant removes a pawn beside the one that moves, which can open a line
// to the own king; it is played on a copy and kept when the king is safe. Its
// target square is empty, so the word names no captured piece. 0 when unsafe.
template <Colour Us>
[[gnu::noinline]] Move EnPassantIfSafe(const Generation& g, Move move) {
  Board copy;
  MakeMoveNoKey(g.board, move, copy);
  const int ownKing = LowestSquare(Pieces(copy, Us, King));
  const bool unsafe =
      Us == White ? SquareAttackedByBlack(copy, ownKing) : SquareAttackedByWhite(copy, ownKing);
  if (unsafe) return 0;
  move |= MoveCapture;
  const int enemyKing = LowestSquare(Pieces(copy, Opponent(Us), King));
  const bool checks =
      Us == White ? SquareAttackedByWhite(copy, enemyKing) : SquareAttackedByBlack(copy, enemyKing);
  if (checks) move |= MoveGivesCheck;
  return move;
}

// A push goes to an empty square, so only a capture asks what it takes.
// `discoverers` says whether any pawn may uncover a check, which few boards
// have: the others skip the test per move.
template <Colour Us, Selection S, bool Takes>
[[gnu::always_inline]] inline void EmitPawnMove(const Generation& g, MoveSink& sink, int from,
                                                int to, bool discoverers) {
  const Bitboard target = SquareBit(to);
  Move move = MoveWord(from, to, Pawn);
  if constexpr (Takes) move |= CaptureFlags<Us>(g, target);
  if ((g.pawnChecks & target) != 0 || (discoverers && Discovers(g, from, to))) {
    move |= MoveGivesCheck;
  }
  Put<S>(sink, move);
}

template <Colour Us, Selection S>
[[gnu::always_inline]] inline void EmitPromotions(const Generation& g, MoveSink& sink, int from,
                                                  int to) {
  const Bitboard target = SquareBit(to);
  const Move base = MoveWord(from, to, Pawn) | CaptureFlags<Us>(g, target);
  const bool discovers = Discovers(g, from, to);
  const Bitboard after = (g.occupied & ~SquareBit(from)) | target;
  const Bitboard enemyKing = Theirs<Us>(g, King) & (0 - Theirs<Us>(g, King));
  const Bitboard rookLines = RookAttacks(to, after);
  const Bitboard bishopLines = BishopAttacks(to, after);
  struct Promotion {
    PieceCode piece;
    Bitboard attacks;
  };
  const Promotion promotions[4] = {{Queen, rookLines | bishopLines},
                                   {Rook, rookLines},
                                   {Bishop, bishopLines},
                                   {Knight, KnightAttackTable[to]}};
  for (const Promotion& p : promotions) {
    Move move = base | PromotionBits(p.piece);
    if (discovers || (p.attacks & enemyKing) != 0) move |= MoveGivesCheck;
    Put<S>(sink, move);
  }
}

template <Colour Us, Selection S>
void TryEnPassant(const Generation& g, MoveSink& sink, int from, int to) {
  constexpr int Up = Us == White ? 8 : -8;
  // The target must be empty and the pawn to take must stand behind it.
  if ((g.occupied & SquareBit(to)) != 0 || (Theirs<Us>(g, Pawn) & SquareBit(to - Up)) == 0) return;
  const Move move = EnPassantIfSafe<Us>(g, MoveWord(from, to, Pawn) | MoveEnPassant);
  if (move != 0) Put<S>(sink, move);
}

// A set of squares moved by `steps` ranks (positive toward the side's far
// end) and `files` files.
template <Colour Us>
constexpr Bitboard Shifted(Bitboard squares, int steps, int files) {
  const int by = (Us == White ? 8 : -8) * steps + files;
  return by >= 0 ? squares << by : squares >> -by;
}

// The targets of all pawns at once, each set by the square a pawn reaches,
// only those where the pawn may go (out of check, along its pin).
struct PawnTargets {
  Bitboard pushes;
  Bitboard doublePushes;
  Bitboard east;  // captures toward the higher file
  Bitboard west;
  Bitboard enPassant;  // pawns beside the pawn that may be taken en passant
};

template <Colour Us, Selection S>
PawnTargets PawnTargetsOf(const Generation& g, Bitboard pawns) {
  constexpr bool Pushes = S != Selection::Captures;
  constexpr bool Takes = S != Selection::QuietChecks;
  constexpr Bitboard ThirdRank = Us == White ? Rank1Bits << 16 : Rank8Bits >> 16;
  constexpr Bitboard FifthRank = Us == White ? Rank1Bits << 32 : Rank8Bits >> 32;
  PawnTargets t{0, 0, 0, 0, 0};
  if constexpr (Pushes) {
    t.pushes = Shifted<Us>(pawns, 1, 0) & ~g.occupied;
    t.doublePushes = Shifted<Us>(t.pushes & ThirdRank, 1, 0) & ~g.occupied;
  }
  if constexpr (Takes) {
    t.east = Shifted<Us>(pawns & ~FileHBits, 1, 1) & g.theirs;
    t.west = Shifted<Us>(pawns & ~FileABits, 1, -1) & g.theirs;
    const int file = g.board.enPassantFile;
    if (file >= 0 && file <= 7) {
      const Bitboard beside =
          ((SquareBit(file) << 1) & ~FileABits) | ((SquareBit(file) >> 1) & ~FileHBits);
      t.enPassant = pawns & FifthRank & (beside * FileABits);
    }
  }
  // A double push needs the square it crosses empty, not a square it may
  // go to, so the sets are narrowed once all are found. En passant is
  // decided on a copy of the board.
  t.pushes &= g.evasionTargets;
  t.doublePushes &= g.evasionTargets;
  t.east &= g.evasionTargets;
  t.west &= g.evasionTargets;
  for (Bitboard pinned = pawns & g.pinned; pinned != 0; pinned &= pinned - 1) {
    const Bitboard pawn = pinned & (0 - pinned);
    const Bitboard off = ~Ray(g.king, DirectionTable[g.king][LowestSquare(pinned)]);
    t.pushes &= ~(Shifted<Us>(pawn, 1, 0) & off);
    t.doublePushes &= ~(Shifted<Us>(pawn, 2, 0) & off);
    t.east &= ~(Shifted<Us>(pawn & ~FileHBits, 1, 1) & off);
    t.west &= ~(Shifted<Us>(pawn & ~FileABits, 1, -1) & off);
  }
  return t;
}

// The targets are found for all pawns at once; the moves are emitted per
// pawn, lowest square first: promotions only from the last rank but one;
// otherwise en passant, the push, the double push, then the captures; toward
// the higher file first. Pawns with nowhere to go are not visited.
template <Colour Us, Selection S>
void GeneratePawnMoves(Generation& g) {
  constexpr int Up = Us == White ? 8 : -8;
  constexpr Bitboard LastRankButOne = Us == White ? Rank8Bits >> 8 : Rank1Bits << 8;
  // A pawn on its promotion rank has nowhere to go.
  const Bitboard pawns = Ours<Us>(g, Pawn) & ~(Us == White ? Rank8Bits : Rank1Bits);
  const PawnTargets t = PawnTargetsOf<Us, S>(g, pawns);
  // The same targets, each set by the square the pawn starts from, so that
  // no square off the board is ever named.
  const Bitboard pushers = Shifted<Us>(t.pushes, -1, 0);
  const Bitboard doublePushers = Shifted<Us>(t.doublePushes, -2, 0);
  const Bitboard eastTakers = Shifted<Us>(t.east, -1, -1);
  const Bitboard westTakers = Shifted<Us>(t.west, -1, 1);
  Bitboard movers = pushers | doublePushers | eastTakers | westTakers | t.enPassant;
  const bool discoverers = (movers & g.discoverers) != 0;
  MoveSink sink{g.next, g.end, 0};
  while (movers) {
    const int from = LowestSquare(movers);
    const Bitboard fromBit = movers & (0 - movers);
    movers &= movers - 1;
    const int push = from + Up;
    if (fromBit & LastRankButOne) {
      if (pushers & fromBit) EmitPromotions<Us, S>(g, sink, from, push);
      if (eastTakers & fromBit) EmitPromotions<Us, S>(g, sink, from, push + 1);
      if (westTakers & fromBit) EmitPromotions<Us, S>(g, sink, from, push - 1);
      continue;
    }
    if (t.enPassant & fromBit) {
      // The file beside the pawn's own is on the board: the candidates stand
      // next to the en-passant file.
      const int enPassantFile = g.board.enPassantFile;
      if (enPassantFile == FileOf(from) + 1) TryEnPassant<Us, S>(g, sink, from, push + 1);
      if (enPassantFile == FileOf(from) - 1) TryEnPassant<Us, S>(g, sink, from, push - 1);
    }
    if (pushers & fromBit) EmitPawnMove<Us, S, false>(g, sink, from, push, discoverers);
    if (doublePushers & fromBit) EmitPawnMove<Us, S, false>(g, sink, from, push + Up, discoverers);
    if (eastTakers & fromBit) EmitPawnMove<Us, S, true>(g, sink, from, push + 1, discoverers);
    if (westTakers & fromBit) EmitPawnMove<Us, S, true>(g, sink, from, push - 1, discoverers);
  }
  g.next = sink.next;
  g.dropped += sink.dropped;
}

template <PieceCode Piece>
Bitboard PieceAttacks(int square, Bitboard occupied) {
  if constexpr (Piece == Knight) {
    return KnightAttackTable[square];
  } else if constexpr (Piece == Bishop) {
    return BishopAttacks(square, occupied);
  } else if constexpr (Piece == Rook) {
    return RookAttacks(square, occupied);
  } else {
    return QueenAttacks(square, occupied);
  }
}

// The targets of a selection among a piece's legal targets: enemy pieces for
// captures; for quiet checks the empty squares that check, or all of them
// when the piece uncovers a check wherever it leaves its line.
template <Selection S>
Bitboard SelectedTargets(const Generation& g, int from, Bitboard targets, Bitboard checks) {
  if constexpr (S == Selection::Captures) return targets & g.theirs;
  if constexpr (S == Selection::QuietChecks) {
    targets &= ~g.theirs;
    return (g.discoverers & SquareBit(from)) != 0 ? targets : targets & checks;
  }
  return targets;
}

template <Colour Us, PieceCode Piece, Selection S>
void GeneratePieceMoves(Generation& g, Bitboard pieces, Bitboard checks) {
  if (g.checkers > 1) return;
  while (pieces) {
    const int from = LowestSquare(pieces);
    pieces &= pieces - 1;
    const Bitboard targets =
        PieceAttacks<Piece>(from, g.occupied) & ~g.ours & AllowedTargets(g, from);
    EmitTargets<Us, S>(g, from, Piece, SelectedTargets<S>(g, from, targets, checks), checks);
  }
}

struct CastlingSide {
  int rookFrom;
  int rookTo;
  int kingTo;
  Bitboard mustBeEmpty;
  int safe[3];  // the king's square, the square it crosses and where it lands
  // The squares from which an enemy piece of each kind, on an empty board,
  // would reach one of `safe`, knights and pawns exactly.
  Bitboard knightReach;
  Bitboard straightLines;
  Bitboard diagonalLines;
};

template <Colour Us>
constexpr CastlingSide MakeCastlingSide(int rookFrom, int rookTo, int kingTo, Bitboard mustBeEmpty,
                                        int king, int crossed) {
  CastlingSide side{rookFrom, rookTo, kingTo, mustBeEmpty, {king, crossed, kingTo}, 0, 0, 0};
  for (const int square : side.safe) {
    side.knightReach |= KnightAttackTable[square];
    side.straightLines |= StraightLines(square);
    side.diagonalLines |= DiagonalLines(square);
  }
  return side;
}

// Whether the enemy king stands attacked once the king and the rook have
// moved; as for any move, only the lowest of several enemy kings counts.
template <Colour Us>
bool CastlingChecks(const Generation& g, const CastlingSide& side) {
  const Bitboard enemyKings = Theirs<Us>(g, King);
  if (enemyKings == 0) return false;
  const int k = LowestSquare(enemyKings);
  const Bitboard rookMove = SquareBit(side.rookFrom) | SquareBit(side.rookTo);
  const Bitboard kingTo = SquareBit(side.kingTo);
  const Bitboard occupied = g.occupied ^ SquareBit(side.safe[0]) ^ kingTo ^ rookMove;
  const Bitboard queens = Ours<Us>(g, Queen);
  return AttackedBySets(k,
                        occupied,
                        {Ours<Us>(g, Knight),
                         kingTo,
                         (Ours<Us>(g, Rook) ^ rookMove) | queens,
                         Ours<Us>(g, Bishop) | queens,
                         OurPawnsAttacking<Us>(k) & Ours<Us>(g, Pawn)});
}

// Whether the opponent attacks one of the squares the king stands on, crosses
// or lands on. Each kind of attacker is looked for on the three at once; the
// sliders' lines are only looked up when one stands on a line through them.
template <Colour Us>
bool PathAttacked(const Generation& g, const CastlingSide& side) {
  Bitboard kingReach = 0;
  Bitboard pawnReach = 0;
  for (const int square : side.safe) {
    kingReach |= KingAttackTable[square];
    pawnReach |= TheirPawnsAttacking<Us>(square);
  }
  if ((side.knightReach & Theirs<Us>(g, Knight)) != 0 || (kingReach & Theirs<Us>(g, King)) != 0 ||
      (pawnReach & Theirs<Us>(g, Pawn)) != 0) {
    return true;
  }
  const Bitboard straight = Theirs<Us>(g, Rook) | Theirs<Us>(g, Queen);
  if ((side.straightLines & straight) != 0) {
    for (const int square : side.safe) {
      if ((RookAttacks(square, g.occupied) & straight) != 0) return true;
    }
  }
  const Bitboard diagonal = Theirs<Us>(g, Bishop) | Theirs<Us>(g, Queen);
  if ((side.diagonalLines & diagonal) != 0) {
    for (const int square : side.safe) {
      if ((BishopAttacks(square, g.occupied) & diagonal) != 0) return true;
    }
  }
  return false;
}

// Castling is decided on the board as it stands: every line through the
// king's landing square that the move changes is closed by the rook before
// and after, so the three squares found safe keep the king safe.
template <Colour Us, Selection S>
[[gnu::noinline]] void TryCastling(Generation& g, const CastlingSide& side) {
  if (PathAttacked<Us>(g, side)) return;
  Move move = MoveWord(side.safe[0], side.kingTo, King);
  if (CastlingChecks<Us>(g, side)) move |= MoveGivesCheck;
  Emit<S>(g, move);
}

// The two ways to castle of each side, short first.
template <Colour Us>
struct CastlingSides {
  static constexpr int Base = Us == White ? 0 : 56;
  static constexpr CastlingSide Short = MakeCastlingSide<Us>(
      Base + 7, Base + 5, Base + 6, SquareBit(Base + 5) | SquareBit(Base + 6), Base + 4, Base + 5);
  // The rook crosses b1 (b8); the king does not, so it may be attacked.
  static constexpr CastlingSide Long = MakeCastlingSide<Us>(
      Base, Base + 3, Base + 2, SquareBit(Base + 1) | SquareBit(Base + 2) | SquareBit(Base + 3),
      Base + 4, Base + 3);
};

// The cheap tests, which most boards with a right fail, before the attacks:
// the rook on its corner and the squares between empty.
template <Colour Us>
bool CastlingPathOpen(const Generation& g, const CastlingSide& side) {
  return (Ours<Us>(g, Rook) & SquareBit(side.rookFrom)) != 0 &&
         (g.occupied & side.mustBeEmpty) == 0;
}

// The squares from `a` to `b` on one rank, both included.
constexpr Bitboard RankSpan(int a, int b) {
  const int low = a < b ? a : b;
  const int high = a < b ? b : a;
  return (SquareBit(high) << 1) - SquareBit(low);
}

// One castling move under a Chess960 right, the king on `king` and the rook
// on `rook`. Every square the king or the rook passes or lands on is empty
// but for the two of them, and no square of the king's path, from where it
// stands to where it lands, is attacked once both are lifted: a rook
// between an enemy slider and the king's path shields nothing after the
// move.
template <Colour Us, Selection S>
void TryChess960Castling(Generation& g, int king, int rook, int kingTo, int rookTo) {
  const Bitboard pair = SquareBit(king) | SquareBit(rook);
  const Bitboard path = RankSpan(king, kingTo);
  if ((g.occupied & (path | RankSpan(rook, rookTo)) & ~pair) != 0) return;
  const Bitboard lifted = g.occupied & ~pair;
  for (Bitboard squares = path; squares != 0; squares &= squares - 1) {
    if (AttackedByThem<Us>(g, LowestSquare(squares), lifted)) return;
  }
  Move move = MoveWord(king, rook, King) | MoveChess960Castling;
  const Bitboard enemyKings = Theirs<Us>(g, King);
  if (enemyKings != 0) {
    const int k = LowestSquare(enemyKings);
    const Bitboard rooks = (Ours<Us>(g, Rook) & ~SquareBit(rook)) | SquareBit(rookTo);
    const Bitboard queens = Ours<Us>(g, Queen);
    const bool checks = AttackedBySets(k,
                                       lifted | SquareBit(kingTo) | SquareBit(rookTo),
                                       {Ours<Us>(g, Knight),
                                        SquareBit(kingTo),
                                        rooks | queens,
                                        Ours<Us>(g, Bishop) | queens,
                                        OurPawnsAttacking<Us>(k) & Ours<Us>(g, Pawn)});
    if (checks) move |= MoveGivesCheck;
  }
  Emit<S>(g, move);
}

// The castling of a side with a Chess960 right and its king not in check,
// short first as in standard chess. The king stands on its first rank (a
// right goes when it moves); a right whose rook is not on its file, or not
// on its wing, gives nothing.
template <Colour Us, Selection S>
[[gnu::noinline]] void GenerateChess960Castling(Generation& g, std::uint8_t shortRight,
                                                std::uint8_t longRight) {
  constexpr int Base = CastlingSides<Us>::Base;
  const int king = g.king;
  if (king == NoSquare || king - Base < 0 || king - Base > 7) return;
  const Bitboard rooks = Ours<Us>(g, Rook);
  if (shortRight != 0) {
    const int rook = Base + RookFileOfRight(shortRight, 7);
    if (rook > king && (rooks & SquareBit(rook)) != 0) {
      TryChess960Castling<Us, S>(g, king, rook, Base + 6, Base + 5);
    }
  }
  if (longRight != 0) {
    const int rook = Base + RookFileOfRight(longRight, 0);
    if (rook < king && (rooks & SquareBit(rook)) != 0) {
      TryChess960Castling<Us, S>(g, king, rook, Base + 2, Base + 3);
    }
  }
}

// Castling never captures.
template <Colour Us, Selection S>
void GenerateCastling(Generation& g) {
  if constexpr (S == Selection::Captures) return;
  using Sides = CastlingSides<Us>;
  const Board& b = g.board;
  const std::uint8_t shortRight = Us == White ? b.whiteShortCastle : b.blackShortCastle;
  const std::uint8_t longRight = Us == White ? b.whiteLongCastle : b.blackLongCastle;
  const auto rights = static_cast<std::uint8_t>(shortRight | longRight);
  // A king in check stands on an attacked square.
  if (rights == 0 || g.checkers != 0) return;
  if (IsChess960Right(rights)) {
    GenerateChess960Castling<Us, S>(g, shortRight, longRight);
    return;
  }
  if (Ours<Us>(g, King) != SquareBit(Sides::Base + 4)) return;
  if (shortRight && CastlingPathOpen<Us>(g, Sides::Short)) TryCastling<Us, S>(g, Sides::Short);
  if (longRight && CastlingPathOpen<Us>(g, Sides::Long)) TryCastling<Us, S>(g, Sides::Long);
}

template <Colour Us, Selection S>
void GenerateKingMoves(Generation& g) {
  if (g.king == NoSquare) return;
  const int from = g.king;
  const Bitboard withoutKing = g.occupied & ~SquareBit(from);
  // A king step checks only by uncovering a check.
  Bitboard targets = SelectedTargets<S>(g, from, KingAttackTable[from] & ~g.ours, 0);
  const bool discovers = (g.discoverers & SquareBit(from)) != 0;
  while (targets) {
    const int to = LowestSquare(targets);
    const Bitboard target = targets & (0 - targets);
    targets &= targets - 1;
    if (AttackedByThem<Us>(g, to, withoutKing)) continue;
    Move move = MoveWord(from, to, King) | CaptureFlags<Us>(g, target);
    if (discovers && Discovers(g, from, to)) move |= MoveGivesCheck;
    Emit<S>(g, move);
  }
  GenerateCastling<Us, S>(g);
}

// Pieces of `candidates` that are the only piece between `square` and one of
// the sliders on a common line. Every slider on a line of the empty board
// is looked at; one with a piece other than a candidate between names none.
Bitboard LoneBlockers(int square, Bitboard straightSliders, Bitboard diagonalSliders,
                      Bitboard occupied, Bitboard candidates) {
  Bitboard snipers =
      (StraightLines(square) & straightSliders) | (DiagonalLines(square) & diagonalSliders);
  Bitboard blockers = 0;
  while (snipers) {
    const int sniper = LowestSquare(snipers);
    snipers &= snipers - 1;
    const Bitboard between = Between(square, sniper) & occupied;
    if (between != 0 && (between & (between - 1)) == 0) blockers |= between & candidates;
  }
  return blockers;
}

template <Colour Us>
void FindChecksAndPins(Generation& g) {
  g.evasionTargets = ~Bitboard{0};
  g.checkers = 0;
  g.pinned = 0;
  if (g.king == NoSquare) return;
  const int k = g.king;
  const Bitboard straight = Theirs<Us>(g, Rook) | Theirs<Us>(g, Queen);
  const Bitboard diagonal = Theirs<Us>(g, Bishop) | Theirs<Us>(g, Queen);
  const Bitboard checkers = (KnightAttackTable[k] & Theirs<Us>(g, Knight)) |
                            (TheirPawnsAttacking<Us>(k) & Theirs<Us>(g, Pawn)) |
                            (RookAttacks(k, g.occupied) & straight) |
                            (BishopAttacks(k, g.occupied) & diagonal);
  g.checkers = PopCount(checkers);
  if (g.checkers == 1) {
    const int checker = LowestSquare(checkers);
    const bool slider = ((straight | diagonal) & checkers) != 0;
    g.evasionTargets = slider ? Between(k, checker) | checkers : checkers;
  } else if (g.checkers > 1) {
    g.evasionTargets = 0;
  }
  g.pinned = LoneBlockers(k, straight, diagonal, g.occupied, g.ours);
}

template <Colour Us>
void FindCheckingSquares(Generation& g) {
  if (g.theirKing == NoSquare) {
    g.pawnChecks = g.knightChecks = g.bishopChecks = g.rookChecks = g.discoverers = 0;
    return;
  }
  const int k = g.theirKing;
  g.pawnChecks = OurPawnsAttacking<Us>(k);
  g.knightChecks = KnightAttackTable[k];
  g.bishopChecks = BishopAttacks(k, g.occupied);
  g.rookChecks = RookAttacks(k, g.occupied);
  g.discoverers = LoneBlockers(k,
                               Ours<Us>(g, Rook) | Ours<Us>(g, Queen),
                               Ours<Us>(g, Bishop) | Ours<Us>(g, Queen),
                               g.occupied,
                               g.ours);
}

template <Colour Us, Selection S>
int Generate(const Board& board, MoveList* list) {
  int start = list->count;
  if (start < 0) start = 0;
  if (start > MaxMoves) start = MaxMoves;
  Generation g{board, list->moves + start, list->moves + MaxMoves};
  g.dropped = 0;
  g.ours = AllPieces(board, Us);
  g.theirs = AllPieces(board, Opponent(Us));
  g.occupied = g.ours | g.theirs;
  g.king = LowestSquare(Ours<Us>(g, King));
  g.theirKing = LowestSquare(Theirs<Us>(g, King));
  FindChecksAndPins<Us>(g);
  FindCheckingSquares<Us>(g);

  GeneratePawnMoves<Us, S>(g);
  GeneratePieceMoves<Us, Rook, S>(g, Ours<Us>(g, Rook), g.rookChecks);
  GeneratePieceMoves<Us, Knight, S>(g, Ours<Us>(g, Knight) & ~g.pinned, g.knightChecks);
  GeneratePieceMoves<Us, Bishop, S>(g, Ours<Us>(g, Bishop), g.bishopChecks);
  GeneratePieceMoves<Us, Queen, S>(g, Ours<Us>(g, Queen), g.rookChecks | g.bishopChecks);
  GenerateKingMoves<Us, S>(g);
  list->count = static_cast<std::int32_t>(g.next - list->moves);
  if constexpr (InvariantChecks) {
    CheckInvariant(list->count >= start && list->count <= MaxMoves, "a move count the list holds");
  }
  return g.dropped;
}

template <Selection S>
int GenerateSelection(const Board& board, MoveList* list) {
  return board.whiteToMove ? Generate<White, S>(board, list) : Generate<Black, S>(board, list);
}

int GenerateCountingOverflow(const Board& board, MoveList* list) {
  return GenerateSelection<Selection::All>(board, list);
}

// More legal moves than any piece kind can have from any square, for the side
// to move: 27 for a queen, 14 a rook, 13 a bishop, 8 a knight, 10 the king
// with castling, 12 a pawn that promotes and 4 any other pawn.
int MoveCountBound(const Board& board) {
  const Colour us = SideToMove(board);
  const Bitboard pawns = Pieces(board, us, Pawn);
  const Bitboard promoting = pawns & (us == White ? 0x00FF000000000000ULL : 0xFF00ULL);
  return 27 * PopCount(Pieces(board, us, Queen)) + 14 * PopCount(Pieces(board, us, Rook)) +
         13 * PopCount(Pieces(board, us, Bishop)) + 8 * PopCount(Pieces(board, us, Knight)) + 10 +
         12 * PopCount(promoting) + 4 * PopCount(pawns & ~promoting);
}

// A selection on its own equals the full list filtered, unless the full list
// would overflow and drop moves; such boards (only hand-made ones have that
// many pieces) take the full list and filter it.
template <Selection S>
void GenerateSelected(const Board& board, MoveList* list) {
  const int start = list->count < 0 ? 0 : (list->count > MaxMoves ? MaxMoves : list->count);
  if (start + MoveCountBound(board) <= MaxMoves) {
    GenerateSelection<S>(board, list);
    return;
  }
  MoveList all;
  all.count = start;
  GenerateMoves(board, &all);
  int kept = start;
  for (int i = start; i < all.count; ++i) {
    if (Wanted<S>(all.moves[i])) list->moves[kept++] = all.moves[i];
  }
  list->count = kept;
}

}  // namespace

void GenerateMoves(const Board& board, MoveList* list) { GenerateCountingOverflow(board, list); }

MoveList LegalMoves(const Board& board) {
  MoveList list;
  list.count = 0;
  GenerateMoves(board, &list);
  return list;
}

void GenerateCaptures(const Board& board, MoveList* list) {
  GenerateSelected<Selection::Captures>(board, list);
}

void GenerateQuietChecks(const Board& board, MoveList* list) {
  GenerateSelected<Selection::QuietChecks>(board, list);
}

const char* UnsupportedBoardReason(const Board& board) {
  MoveList list;
  return UnsupportedBoardReason(board, list);
}

const char* UnsupportedBoardReason(const Board& board, MoveList& legalMoves) {
  if (board.whiteKing == 0) return "no white king";
  if (board.blackKing == 0) return "no black king";
  if (PopCount(board.whiteKing) > 1) return "more than one white king";
  if (PopCount(board.blackKing) > 1) return "more than one black king";
  if (((board.whitePawns | board.blackPawns) & (Rank1Bits | Rank8Bits)) != 0) {
    return "pawn on a back rank";
  }
  Bitboard seen = 0;
  for (const Colour colour : {White, Black}) {
    for (const PieceCode kind : PieceKinds) {
      const Bitboard set = Pieces(board, colour, kind);
      if (seen & set) return "two pieces on one square";
      seen |= set;
    }
  }
  const bool sideNotToMoveInCheck =
      board.whiteToMove ? BlackKingInCheck(board) : WhiteKingInCheck(board);
  if (sideNotToMoveInCheck) return "side not to move is in check";
  legalMoves.count = 0;
  if (GenerateCountingOverflow(board, &legalMoves) > 0) return "too many moves";
  return nullptr;
}

Move FindMoveInList(const MoveList& list, Move move) {
  for (int i = 0; i < list.count; ++i) {
    if (SameMove(list.moves[i], move)) return list.moves[i];
  }
  return 0;
}

Move FindLegalMove(const Board& board, Move move) {
  return FindMoveInList(LegalMoves(board), move);
}

}  // namespace quendle
