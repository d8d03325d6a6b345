#include "board/make_move.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "board/keys.h"

namespace quendle {

namespace {

// The castling rights are handled as the one 32-bit word their four bytes
// make; this is the mask of the flag at `offset` in it.
constexpr std::size_t RightsOffset = offsetof(Board, whiteLongCastle);
constexpr std::uint32_t RightMask(std::size_t offset) {
  const std::size_t index = offset - RightsOffset;
  const std::size_t shift = std::endian::native == std::endian::little ? index : 3 - index;
  return 0xFFu << (8 * shift);
}

std::uint32_t CastlingRights(const Board& b) {
  std::uint32_t rights;
  std::memcpy(&rights, reinterpret_cast<const unsigned char*>(&b) + RightsOffset, sizeof rights);
  return rights;
}

// What differs between the colours, resolved at compile time so that one
// body of code plays moves for both.
template <Colour Us>
struct ColourTraits {
  static constexpr std::uint32_t LongRight =
      RightMask(Us == White ? offsetof(Board, whiteLongCastle) : offsetof(Board, blackLongCastle));
  static constexpr std::uint32_t ShortRight = RightMask(
      Us == White ? offsetof(Board, whiteShortCastle) : offsetof(Board, blackShortCastle));
  static constexpr int Base = Us == White ? 0 : 56;  // a1 or a8
  static constexpr int Forward = Us == White ? 8 : -8;
  static constexpr int RelativeRank(int square) {
    return Us == White ? RankOf(square) : 7 - RankOf(square);
  }
};

template <Colour C>
Bitboard& Occupancy(Board& b) {
  return C == White ? b.whitePieces : b.blackPieces;
}

// The key work is compiled away entirely for the key-less move maker.
template <bool WithKey>
struct KeyUpdate {
  PositionKey* key;  // unused, and may be null, without the key
  void Toggle(int index) const {
    if constexpr (WithKey) *key ^= ZobristKeys[index];
  }
  void TogglePiece(int row, int square) const { Toggle(64 * row + square); }
};

// The move is played from `before` into `b`, a copy of it or the same Board.
// Whatever the move has not changed yet is read from `before`: when `b` is a
// fresh copy, its wide stores are still on their way to memory, and a read
// that spans two of them has to wait for both. Each value is read where it is
// first needed rather than all at the start: a board played in place may be
// the board written, so a read cannot be moved above a store, and values
// read early stay in registers that the rest of the move is short of.
//
// Colour and kind are template arguments so that the set and its key row
// are fixed at compile time on this hot path. Each set is moved at most once
// per move, so it is read from `before`; so is the mover's occupancy, which
// only the rook of a castling move changes a second time.
template <Colour C, PieceCode Kind, bool WithKey>
void MovePiece(const Board& before, Board& b, int from, int to, const KeyUpdate<WithKey>& keys) {
  const Bitboard moved = ~SquareBit(from);
  Pieces(b, C, Kind) = (Pieces(before, C, Kind) & moved) | SquareBit(to);
  Occupancy<C>(b) = (AllPieces(before, C) & moved) | SquareBit(to);
  keys.TogglePiece(KeyRowOf(C, Kind), from);
  keys.TogglePiece(KeyRowOf(C, Kind), to);
}

// Replaces the pawn that has just arrived on `to` by the promotion piece; a
// promotion code that names no piece leaves the square empty. The sets are
// worked out again from `before`, so that nothing of the pawn's move has to
// be kept for this rare case; played in place, `before` holds the pawn's
// move already, which leaves the same sets.
template <Colour Us, bool WithKey>
void Promote(const Board& before, Board& b, std::uint32_t piece, int from, int to,
             const KeyUpdate<WithKey>& keys) {
  Pieces(b, Us, Pawn) = Pieces(before, Us, Pawn) & ~(SquareBit(from) | SquareBit(to));
  keys.TogglePiece(KeyRowOf(Us, Pawn), to);
  if (piece != Rook && piece != Bishop && piece != Knight && piece != Queen) {
    Occupancy<Us>(b) = AllPieces(before, Us) & ~(SquareBit(from) | SquareBit(to));
    return;
  }
  const PieceCode kind = static_cast<PieceCode>(piece);
  Pieces(b, Us, kind) = Pieces(before, Us, kind) | SquareBit(to);
  keys.TogglePiece(KeyRowOf(Us, kind), to);
}

// The rook of a castling move, when it stands on its corner; the king has
// moved already, so the occupancy is the one in `b`.
template <Colour Us, bool WithKey>
void MoveCastlingRook(const Board& before, Board& b, int kingTo, const KeyUpdate<WithKey>& keys) {
  using Our = ColourTraits<Us>;
  int rookFrom = -1;
  int rookTo = -1;
  if (kingTo == Our::Base + 2) {
    rookFrom = Our::Base;
    rookTo = Our::Base + 3;
  } else if (kingTo == Our::Base + 6) {
    rookFrom = Our::Base + 7;
    rookTo = Our::Base + 5;
  }
  if (rookFrom < 0 || (Pieces(before, Us, Rook) & SquareBit(rookFrom)) == 0) return;
  Pieces(b, Us, Rook) = (Pieces(before, Us, Rook) & ~SquareBit(rookFrom)) | SquareBit(rookTo);
  Occupancy<Us>(b) = (Occupancy<Us>(b) & ~SquareBit(rookFrom)) | SquareBit(rookTo);
  keys.TogglePiece(KeyRowOf(Us, Rook), rookFrom);
  keys.TogglePiece(KeyRowOf(Us, Rook), rookTo);
}

template <Colour C, PieceCode Kind, bool WithKey>
void Take(const Board& before, Board& b, int square, const KeyUpdate<WithKey>& keys) {
  const Bitboard set = Pieces(before, C, Kind);
  if constexpr (WithKey) {
    if (set & SquareBit(square)) {
      Pieces(b, C, Kind) = set & ~SquareBit(square);
      keys.TogglePiece(KeyRowOf(C, Kind), square);
    }
  } else {
    Pieces(b, C, Kind) = set & ~SquareBit(square);
  }
}

// Removes whatever the opponent has on `square` except a king, from its sets
// and its occupancy, and returns the castling rights the capture takes.
template <Colour Them, bool WithKey>
std::uint32_t RemoveCaptured(const Board& before, Board& b, int square,
                             const KeyUpdate<WithKey>& keys) {
  using Their = ColourTraits<Them>;
  Take<Them, Pawn>(before, b, square, keys);
  Take<Them, Rook>(before, b, square, keys);
  Take<Them, Knight>(before, b, square, keys);
  Take<Them, Bishop>(before, b, square, keys);
  Take<Them, Queen>(before, b, square, keys);
  Occupancy<Them>(b) = AllPieces(before, Them) & (~SquareBit(square) | Pieces(before, Them, King));
  // A capture on a corner takes the right to castle with the rook from there.
  if (square == Their::Base) return Their::LongRight;
  if (square == Their::Base + 7) return Their::ShortRight;
  return 0;
}

// Of the castling rights the move takes, those `before` holds, each with its
// key entry taken out.
template <bool WithKey>
std::uint32_t KeyedRightsLost(const Board& before, std::uint32_t lost,
                              const KeyUpdate<WithKey>& keys) {
  const std::uint32_t gone = CastlingRights(before) & lost;
  if (gone != 0) {
    if (gone & ColourTraits<White>::LongRight) keys.Toggle(WhiteLongCastleKey);
    if (gone & ColourTraits<White>::ShortRight) keys.Toggle(WhiteShortCastleKey);
    if (gone & ColourTraits<Black>::LongRight) keys.Toggle(BlackLongCastleKey);
    if (gone & ColourTraits<Black>::ShortRight) keys.Toggle(BlackShortCastleKey);
  }
  return gone;
}

// True when an enemy pawn stands directly beside `square` on its rank.
bool EnemyPawnBeside(Bitboard enemyPawns, int square) {
  const Bitboard bit = SquareBit(square);
  return ((((bit >> 1) & ~FileHBits) | ((bit << 1) & ~FileABits)) & enemyPawns) != 0;
}

struct PawnResult {
  int captureSquare;
  int newEnPassantFile;
};

// The ranks are read from the move word: bits 3-5 hold the from-square's,
// bits 9-11 the to-square's.
constexpr Move FromRank = 7u << 3;
constexpr Move BothRanks = FromRank | 7u << 9;

// The en-passant file a pawn's move leaves: its file after a double step
// from its second rank (only where an enemy pawn stands beside it, unless
// every double step sets it), else -1.
template <Colour Us, bool WithKey, bool AlwaysSetEnPassant>
[[gnu::always_inline]] inline int EnPassantFileAfter(const Board& before, Move move,
                                                     const KeyUpdate<WithKey>& keys) {
  constexpr Move DoubleStep =
      static_cast<Move>(Us == White ? 1 : 6) << 3 | static_cast<Move>(Us == White ? 3 : 4) << 9;
  if ((move & BothRanks) != DoubleStep) return -1;
  if (!AlwaysSetEnPassant && !EnemyPawnBeside(Pieces(before, Opponent(Us), Pawn), ToSquare(move))) {
    return -1;
  }
  const int file = FileOf(FromSquare(move));
  keys.Toggle(EnPassantKey + file);
  return file;
}

template <Colour Us, bool WithKey, bool AlwaysSetEnPassant>
PawnResult PlayPawn(const Board& before, Board& b, Move move, const KeyUpdate<WithKey>& keys) {
  using Our = ColourTraits<Us>;
  constexpr Colour Them = Opponent(Us);
  const int from = FromSquare(move);
  const int to = ToSquare(move);
  PawnResult result{to, -1};
  MovePiece<Us, Pawn>(before, b, from, to, keys);
  constexpr Move FifthRank = static_cast<Move>(Us == White ? 4 : 3) << 3;
  // A diagonal step onto an empty square of the en-passant file takes the
  // pawn behind it; onto an enemy piece it is an ordinary capture.
  if ((move & FromRank) == FifthRank && FileOf(from) != FileOf(to) &&
      FileOf(to) == before.enPassantFile && (AllPieces(before, Them) & SquareBit(to)) == 0) {
    result.captureSquare = to - Our::Forward;
  }
  result.newEnPassantFile = EnPassantFileAfter<Us, WithKey, AlwaysSetEnPassant>(before, move, keys);
  const std::uint32_t promotion = PromotionPiece(move);
  if (promotion != 0) Promote<Us>(before, b, promotion, from, to, keys);
  return result;
}

// Whether the mover has a piece of the kind on the square.
template <Colour Us, PieceCode Kind>
bool StandsOn(const Board& b, Bitboard bit) {
  return (Pieces(b, Us, Kind) & bit) != 0;
}

// The fields from the castling rights on, as the Board lays them out. They
// are written as one word: narrow stores cost more than one wide one, and
// the copy move makers leave these bytes to this store alone.
constexpr std::size_t TailOffset = RightsOffset;
struct Tail {
  std::uint32_t rights;
  std::uint8_t fiftyMoveCounter;
  std::int8_t enPassantFile;
  std::uint8_t whiteToMove;
  std::uint8_t padding;
};
static_assert(offsetof(Board, fiftyMoveCounter) == TailOffset + offsetof(Tail, fiftyMoveCounter));
static_assert(offsetof(Board, enPassantFile) == TailOffset + offsetof(Tail, enPassantFile));
static_assert(offsetof(Board, whiteToMove) == TailOffset + offsetof(Tail, whiteToMove));
static_assert(offsetof(Board, blackShortCastle) < TailOffset + sizeof(std::uint32_t));
static_assert(sizeof(Board) == TailOffset + sizeof(Tail));

// The tail after a move by `Us`, put together in a register as the one
// 64-bit word it is in memory (built as a record it goes through the stack a
// byte at a time): the rights of `before` without those lost, the counter
// reset or counted on, the new en-passant file and the other side to move.
template <Colour Us>
std::uint64_t NextTail(const Board& before, std::uint32_t lostRights, bool resetsCounter,
                       int newFile) {
  // White moves on a board whose side to move is not 0, Black on one whose
  // side to move is 0; after either, the other side is to move, as 1 or 0.
  const std::uint8_t side = Us == Black ? 1 : 0;
  const auto enPassantFile = static_cast<std::uint8_t>(newFile);
  std::uint64_t word;
  std::memcpy(&word, reinterpret_cast<const unsigned char*>(&before) + TailOffset, sizeof word);
  if constexpr (std::endian::native == std::endian::little) {
    constexpr int FiftyShift = 8 * offsetof(Tail, fiftyMoveCounter);
    // The counter is counted on in place; a carry out of its byte goes into
    // the en-passant file's, which is replaced.
    const std::uint64_t fifty =
        resetsCounter ? 0 : (word + (std::uint64_t{1} << FiftyShift)) & (0xFFull << FiftyShift);
    return (word & ~std::uint64_t{lostRights} & 0xFFFFFFFFull) | fifty |
           std::uint64_t{enPassantFile} << (8 * offsetof(Tail, enPassantFile)) |
           std::uint64_t{side} << (8 * offsetof(Tail, whiteToMove));
  } else {
    Tail tail;
    std::memcpy(&tail, &word, sizeof tail);
    tail.rights &= ~lostRights;
    tail.fiftyMoveCounter =
        resetsCounter ? 0 : static_cast<std::uint8_t>(tail.fiftyMoveCounter + 1);
    tail.enPassantFile = static_cast<std::int8_t>(enPassantFile);
    tail.whiteToMove = side;
    tail.padding = 0;
    std::memcpy(&word, &tail, sizeof tail);
    return word;
  }
}

inline void WriteTail(Board& b, std::uint64_t word) {
  std::memcpy(reinterpret_cast<unsigned char*>(&b) + TailOffset, &word, sizeof word);
}
static_assert(sizeof(Tail) == sizeof(std::uint64_t));

// Everything before the tail; the tail is written once the move is known.
// The head goes in 32-byte pieces, which the compiler moves with one vector
// load and store each where the processor has them (left to itself it
// chose 16-byte ones for a Zen 3).
using HeadPiece = unsigned char __attribute__((vector_size(32)));
inline void CopyHead(const Board& from, Board& to) {
  constexpr std::size_t Pieces32 = TailOffset / sizeof(HeadPiece);
  const auto* source = reinterpret_cast<const unsigned char*>(&from);
  auto* target = reinterpret_cast<unsigned char*>(&to);
  for (std::size_t i = 0; i < Pieces32; ++i) {
    HeadPiece piece;
    std::memcpy(&piece, source + i * sizeof piece, sizeof piece);
    std::memcpy(target + i * sizeof piece, &piece, sizeof piece);
  }
  constexpr std::size_t Done = Pieces32 * sizeof(HeadPiece);
  std::memcpy(target + Done, source + Done, TailOffset - Done);
}

// One kind's move, whole: the mover's set, castling rights, the capture and
// the tail. Each kind has its own body, entered by a jump from the move
// makers, so that the body for the common moves stays small; its arguments
// come in the order of the copy move maker's, so that the jump moves none.
template <Colour Us, PieceCode Kind, bool WithKey, bool AlwaysSetEnPassant>
[[gnu::noinline]] void PlayKind(const Board& before, Move move, Board& b, PositionKey* key) {
  using Our = ColourTraits<Us>;
  const KeyUpdate<WithKey> keys{key};
  const int from = FromSquare(move);
  const int to = ToSquare(move);
  bool oldFileInKey = false;
  if constexpr (WithKey) oldFileInKey = EnPassantInKey(before);

  constexpr bool resetsCounter = Kind == Pawn;
  int captureSquare = to;
  int newFile = -1;
  std::uint32_t lostRights = 0;
  if constexpr (Kind == Pawn) {
    const PawnResult pawn = PlayPawn<Us, WithKey, AlwaysSetEnPassant>(before, b, move, keys);
    captureSquare = pawn.captureSquare;
    newFile = pawn.newEnPassantFile;
  } else if constexpr (Kind == Rook) {
    MovePiece<Us, Rook>(before, b, from, to, keys);
    if (from == Our::Base) lostRights = Our::LongRight;
    if (from == Our::Base + 7) lostRights = Our::ShortRight;
  } else if constexpr (Kind == King) {
    MovePiece<Us, King>(before, b, from, to, keys);
    if (from - to == 2 || to - from == 2) MoveCastlingRook<Us>(before, b, to, keys);
    lostRights = Our::LongRight | Our::ShortRight;
  } else if constexpr (Kind != NoPiece) {
    MovePiece<Us, Kind>(before, b, from, to, keys);
  }

  // The tail is finished on each side of the capture test, so that a move
  // without a capture has what it takes as constants.
  const auto finish = [&](std::uint32_t lost, bool resets) {
    keys.Toggle(WhiteToMoveKey);
    if (oldFileInKey) keys.Toggle(EnPassantKey + before.enPassantFile);
    if constexpr (WithKey) lost = KeyedRightsLost(before, lost, keys);
    WriteTail(b, NextTail<Us>(before, lost, resets, newFile));
  };
  // The mover's pieces have not touched the opponent's occupancy.
  if (AllPieces(before, Opponent(Us)) & SquareBit(captureSquare)) {
    finish(lostRights | RemoveCaptured<Opponent(Us)>(before, b, captureSquare, keys), true);
  } else {
    finish(lostRights, resetsCounter);
  }
}

// A pawn's move along its file onto a square without an enemy piece, and
// without a promotion code: the move a perft plays most. It takes nothing,
// promotes nothing and changes no castling right, so only the pawn, its
// side's occupancy and the tail change; PlayKind plays such a move the same.
template <Colour Us>
bool IsPlainPush(const Board& before, Move move) {
  return FileOf(FromSquare(move)) == FileOf(ToSquare(move)) && PromotionPiece(move) == 0 &&
         (AllPieces(before, Opponent(Us)) & SquareBit(ToSquare(move))) == 0;
}

template <Colour Us, bool WithKey, bool AlwaysSetEnPassant>
[[gnu::noinline]] void PlayPlainPush(const Board& before, Move move, Board& b, PositionKey* key) {
  const KeyUpdate<WithKey> keys{key};
  bool oldFileInKey = false;
  if constexpr (WithKey) oldFileInKey = EnPassantInKey(before);
  MovePiece<Us, Pawn>(before, b, FromSquare(move), ToSquare(move), keys);
  const int newFile = EnPassantFileAfter<Us, WithKey, AlwaysSetEnPassant>(before, move, keys);
  keys.Toggle(WhiteToMoveKey);
  if (oldFileInKey) keys.Toggle(EnPassantKey + before.enPassantFile);
  WriteTail(b, NextTail<Us>(before, 0, true, newFile));
}

// A word that names no kind, or the wrong one, moves the piece found on its
// from-square; kept out of line so that the common case stays small.
template <Colour Us, bool WithKey, bool AlwaysSetEnPassant>
[[gnu::noinline]] void PlayFound(const Board& before, Move move, Board& b, PositionKey* key) {
  switch (PieceOn(before, Us, FromSquare(move))) {
    case Pawn: return PlayKind<Us, Pawn, WithKey, AlwaysSetEnPassant>(before, move, b, key);
    case Rook: return PlayKind<Us, Rook, WithKey, AlwaysSetEnPassant>(before, move, b, key);
    case Knight: return PlayKind<Us, Knight, WithKey, AlwaysSetEnPassant>(before, move, b, key);
    case Bishop: return PlayKind<Us, Bishop, WithKey, AlwaysSetEnPassant>(before, move, b, key);
    case King: return PlayKind<Us, King, WithKey, AlwaysSetEnPassant>(before, move, b, key);
    case Queen: return PlayKind<Us, Queen, WithKey, AlwaysSetEnPassant>(before, move, b, key);
    case NoPiece: break;
  }
  PlayKind<Us, NoPiece, WithKey, AlwaysSetEnPassant>(before, move, b, key);
}

// The kind the move word names is tried first, one test after another in
// the order of how often each kind moves: a generated move names its kind,
// and a chain of tests that each go one way for a run of moves is predicted
// better than one jump with six targets.
template <Colour Us, bool WithKey, bool AlwaysSetEnPassant>
void PlayAs(const Board& before, Move move, Board& b, PositionKey* key) {
  const std::uint32_t named = MovingPiece(move);
  const Bitboard fromBit = SquareBit(FromSquare(move));
  if (named == Pawn && StandsOn<Us, Pawn>(before, fromBit)) {
    if (IsPlainPush<Us>(before, move)) {
      return PlayPlainPush<Us, WithKey, AlwaysSetEnPassant>(before, move, b, key);
    }
    return PlayKind<Us, Pawn, WithKey, AlwaysSetEnPassant>(before, move, b, key);
  }
  if (named == Knight && StandsOn<Us, Knight>(before, fromBit)) {
    return PlayKind<Us, Knight, WithKey, AlwaysSetEnPassant>(before, move, b, key);
  }
  if (named == Bishop && StandsOn<Us, Bishop>(before, fromBit)) {
    return PlayKind<Us, Bishop, WithKey, AlwaysSetEnPassant>(before, move, b, key);
  }
  if (named == Rook && StandsOn<Us, Rook>(before, fromBit)) {
    return PlayKind<Us, Rook, WithKey, AlwaysSetEnPassant>(before, move, b, key);
  }
  if (named == Queen && StandsOn<Us, Queen>(before, fromBit)) {
    return PlayKind<Us, Queen, WithKey, AlwaysSetEnPassant>(before, move, b, key);
  }
  if (named == King && StandsOn<Us, King>(before, fromBit)) {
    return PlayKind<Us, King, WithKey, AlwaysSetEnPassant>(before, move, b, key);
  }
  PlayFound<Us, WithKey, AlwaysSetEnPassant>(before, move, b, key);
}

template <bool WithKey, bool AlwaysSetEnPassant>
[[gnu::always_inline]] inline void Play(const Board& before, Move move, Board& b,
                                        PositionKey* key) {
  if (before.whiteToMove) {
    PlayAs<White, WithKey, AlwaysSetEnPassant>(before, move, b, key);
  } else {
    PlayAs<Black, WithKey, AlwaysSetEnPassant>(before, move, b, key);
  }
}

}  // namespace

void MakeMove(Board& board, Move move, PositionKey& key) {
  Play<true, false>(board, move, board, &key);
}

void MakeMoveNoKey(Board& board, Move move) { Play<false, true>(board, move, board, nullptr); }

void MakeMove(const Board& board, Move move, Board& child, PositionKey& key) {
  CopyHead(board, child);
  Play<true, false>(board, move, child, &key);
}

void MakeMoveNoKey(const Board& board, Move move, Board& child) {
  CopyHead(board, child);
  Play<false, true>(board, move, child, nullptr);
}

void MakeNullMove(Board& board, PositionKey& key) {
  if (board.enPassantFile != -1) {
    if (EnPassantInKey(board)) key ^= ZobristKeys[EnPassantKey + board.enPassantFile];
    board.enPassantFile = -1;
  }
  board.whiteToMove = static_cast<std::uint8_t>(1 - board.whiteToMove);
  key ^= ZobristKeys[WhiteToMoveKey];
}

}  // namespace quendle
