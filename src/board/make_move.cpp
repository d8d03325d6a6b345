#include "board/make_move.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "board/keys.h"

namespace quendle {

namespace {

// What differs between the colours, resolved at compile time so that one
// body of code plays moves for both.
template <Colour Us>
struct ColourTraits {
  static std::uint32_t& LongCastle(Board& b) {
    return Us == White ? b.whiteLongCastle : b.blackLongCastle;
  }
  static std::uint32_t& ShortCastle(Board& b) {
    return Us == White ? b.whiteShortCastle : b.blackShortCastle;
  }
  static constexpr int LongCastleKey = Us == White ? WhiteLongCastleKey : BlackLongCastleKey;
  static constexpr int ShortCastleKey = Us == White ? WhiteShortCastleKey : BlackShortCastleKey;
  static constexpr int Base = Us == White ? 0 : 56;  // a1 or a8
  static constexpr int Forward = Us == White ? 8 : -8;
  static constexpr int RelativeRank(int square) {
    return Us == White ? RankOf(square) : 7 - RankOf(square);
  }
};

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
// that spans two of them has to wait for both.
//
// Colour and kind are template arguments so that the set and its key row
// are fixed at compile time on this hot path. Each set is moved at most once
// per move, so it is read from `before`.
template <Colour C, PieceCode Kind, bool WithKey>
void MovePiece(const Board& before, Board& b, int from, int to, const KeyUpdate<WithKey>& keys) {
  Pieces(b, C, Kind) = (Pieces(before, C, Kind) & ~SquareBit(from)) | SquareBit(to);
  keys.TogglePiece(KeyRowOf(C, Kind), from);
  keys.TogglePiece(KeyRowOf(C, Kind), to);
}

template <bool WithKey>
void ClearCastle(std::uint32_t& flag, int keyIndex, const KeyUpdate<WithKey>& keys) {
  if (flag) {
    flag = 0;
    keys.Toggle(keyIndex);
  }
}

// Replaces the pawn that has just arrived on `to` by the promotion piece; a
// promotion code that names no piece leaves the square empty.
template <Colour Us, bool WithKey>
void Promote(Board& b, std::uint32_t piece, int to, const KeyUpdate<WithKey>& keys) {
  Pieces(b, Us, Pawn) &= ~SquareBit(to);
  keys.TogglePiece(KeyRowOf(Us, Pawn), to);
  if (piece != Rook && piece != Bishop && piece != Knight && piece != Queen) return;
  const PieceCode kind = static_cast<PieceCode>(piece);
  Pieces(b, Us, kind) |= SquareBit(to);
  keys.TogglePiece(KeyRowOf(Us, kind), to);
}

// The rook of a castling move, when it stands on its corner.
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
  MovePiece<Us, Rook>(before, b, rookFrom, rookTo, keys);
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

// Removes whatever the opponent has on `square` except a king.
template <Colour Them, bool WithKey>
void RemoveCaptured(const Board& before, Board& b, int square, const KeyUpdate<WithKey>& keys) {
  using Their = ColourTraits<Them>;
  Take<Them, Pawn>(before, b, square, keys);
  Take<Them, Rook>(before, b, square, keys);
  Take<Them, Knight>(before, b, square, keys);
  Take<Them, Bishop>(before, b, square, keys);
  Take<Them, Queen>(before, b, square, keys);
  // A capture on a corner takes the right to castle with the rook from there.
  if (square == Their::Base) ClearCastle(Their::LongCastle(b), Their::LongCastleKey, keys);
  if (square == Their::Base + 7) ClearCastle(Their::ShortCastle(b), Their::ShortCastleKey, keys);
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

template <Colour Us, bool WithKey, bool AlwaysSetEnPassant>
PawnResult PlayPawn(const Board& before, Board& b, Move move, int oldFile,
                    const KeyUpdate<WithKey>& keys) {
  using Our = ColourTraits<Us>;
  constexpr Colour Them = Opponent(Us);
  const int from = FromSquare(move);
  const int to = ToSquare(move);
  PawnResult result{to, -1};
  MovePiece<Us, Pawn>(before, b, from, to, keys);
  const int fromRank = Our::RelativeRank(from);
  // A diagonal step onto an empty square of the en-passant file takes the
  // pawn behind it; onto an enemy piece it is an ordinary capture.
  if (fromRank == 4 && FileOf(from) != FileOf(to) && FileOf(to) == oldFile &&
      (AllPieces(before, Them) & SquareBit(to)) == 0) {
    result.captureSquare = to - Our::Forward;
  }
  if (fromRank == 1 && Our::RelativeRank(to) == 3 &&
      (AlwaysSetEnPassant || EnemyPawnBeside(Pieces(before, Them, Pawn), to))) {
    result.newEnPassantFile = FileOf(from);
    keys.Toggle(EnPassantKey + FileOf(from));
  }
  const std::uint32_t promotion = PromotionPiece(move);
  if (promotion != 0) Promote<Us>(b, promotion, to, keys);
  return result;
}

// Whether the mover has a piece of the kind on the square.
template <Colour Us, PieceCode Kind>
bool StandsOn(const Board& b, Bitboard bit) {
  return (Pieces(b, Us, Kind) & bit) != 0;
}

// The fields after the castling rights, as the Board lays them out. They are
// written as one word: three narrow stores cost more than one wide one, and
// the copy move makers leave these bytes to this store alone.
constexpr std::size_t TailOffset = offsetof(Board, fiftyMoveCounter);
struct Tail {
  std::uint8_t fiftyMoveCounter;
  std::int8_t enPassantFile;
  std::uint8_t padding[2];
  std::uint32_t whiteToMove;
};
static_assert(offsetof(Board, enPassantFile) == TailOffset + offsetof(Tail, enPassantFile));
static_assert(offsetof(Board, whiteToMove) == TailOffset + offsetof(Tail, whiteToMove));
static_assert(sizeof(Board) == TailOffset + sizeof(Tail));

// The tail as the one 64-bit word it is in memory, put together in a
// register: built as a record it goes through the stack a byte at a time.
inline void WriteTail(Board& b, std::uint8_t fifty, std::int8_t enPassantFile,
                      std::uint32_t whiteToMove) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    word = std::uint64_t{fifty} |
           std::uint64_t{static_cast<std::uint8_t>(enPassantFile)}
               << (8 * offsetof(Tail, enPassantFile)) |
           std::uint64_t{whiteToMove} << (8 * offsetof(Tail, whiteToMove));
  } else {
    const Tail tail{fifty, enPassantFile, {0, 0}, whiteToMove};
    std::memcpy(&word, &tail, sizeof tail);
  }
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
// makers, so that the body for the common moves stays small.
template <Colour Us, PieceCode Kind, bool WithKey, bool AlwaysSetEnPassant>
[[gnu::noinline]] void PlayKind(const Board& before, Board& b, Move move, PositionKey* key) {
  using Our = ColourTraits<Us>;
  const KeyUpdate<WithKey> keys{key};
  const int from = FromSquare(move);
  const int to = ToSquare(move);
  const int oldFile = before.enPassantFile;
  bool oldFileInKey = false;
  if constexpr (WithKey) oldFileInKey = EnPassantInKey(before);

  // Nothing else has moved when the opponent's pieces are read here.
  const Bitboard theirs = AllPieces(before, Opponent(Us));
  std::uint8_t fiftyMoveCounter = static_cast<std::uint8_t>(before.fiftyMoveCounter + 1);
  int captureSquare = to;
  int newFile = -1;
  if constexpr (Kind == Pawn) {
    fiftyMoveCounter = 0;
    const PawnResult pawn =
        PlayPawn<Us, WithKey, AlwaysSetEnPassant>(before, b, move, oldFile, keys);
    captureSquare = pawn.captureSquare;
    newFile = pawn.newEnPassantFile;
  } else if constexpr (Kind == Rook) {
    MovePiece<Us, Rook>(before, b, from, to, keys);
    if (from == Our::Base) ClearCastle(Our::LongCastle(b), Our::LongCastleKey, keys);
    if (from == Our::Base + 7) ClearCastle(Our::ShortCastle(b), Our::ShortCastleKey, keys);
  } else if constexpr (Kind == King) {
    MovePiece<Us, King>(before, b, from, to, keys);
    if (from - to == 2 || to - from == 2) MoveCastlingRook<Us>(before, b, to, keys);
    ClearCastle(Our::ShortCastle(b), Our::ShortCastleKey, keys);
    ClearCastle(Our::LongCastle(b), Our::LongCastleKey, keys);
  } else if constexpr (Kind != NoPiece) {
    MovePiece<Us, Kind>(before, b, from, to, keys);
  }

  if (theirs & SquareBit(captureSquare)) {
    fiftyMoveCounter = 0;
    RemoveCaptured<Opponent(Us)>(before, b, captureSquare, keys);
  }

  keys.Toggle(WhiteToMoveKey);
  if (oldFileInKey) keys.Toggle(EnPassantKey + oldFile);
  WriteTail(b, fiftyMoveCounter, static_cast<std::int8_t>(newFile), 1 - before.whiteToMove);
}

// A word that names no kind, or the wrong one, moves the piece found on its
// from-square; kept out of line so that the common case stays small.
template <Colour Us, bool WithKey, bool AlwaysSetEnPassant>
[[gnu::noinline]] void PlayFound(const Board& before, Board& b, Move move, PositionKey* key) {
  switch (PieceOn(before, Us, FromSquare(move))) {
    case Pawn: return PlayKind<Us, Pawn, WithKey, AlwaysSetEnPassant>(before, b, move, key);
    case Rook: return PlayKind<Us, Rook, WithKey, AlwaysSetEnPassant>(before, b, move, key);
    case Knight: return PlayKind<Us, Knight, WithKey, AlwaysSetEnPassant>(before, b, move, key);
    case Bishop: return PlayKind<Us, Bishop, WithKey, AlwaysSetEnPassant>(before, b, move, key);
    case King: return PlayKind<Us, King, WithKey, AlwaysSetEnPassant>(before, b, move, key);
    case Queen: return PlayKind<Us, Queen, WithKey, AlwaysSetEnPassant>(before, b, move, key);
    case NoPiece: break;
  }
  PlayKind<Us, NoPiece, WithKey, AlwaysSetEnPassant>(before, b, move, key);
}

// The kind the move word names is tried first, one test after another in
// the order of how often each kind moves: a generated move names its kind,
// and a chain of tests that each go one way for a run of moves is predicted
// better than one jump with six targets.
template <Colour Us, bool WithKey, bool AlwaysSetEnPassant>
void PlayAs(const Board& before, Board& b, Move move, PositionKey* key) {
  const std::uint32_t named = MovingPiece(move);
  const Bitboard fromBit = SquareBit(FromSquare(move));
  if (named == Pawn && StandsOn<Us, Pawn>(before, fromBit)) {
    return PlayKind<Us, Pawn, WithKey, AlwaysSetEnPassant>(before, b, move, key);
  }
  if (named == Knight && StandsOn<Us, Knight>(before, fromBit)) {
    return PlayKind<Us, Knight, WithKey, AlwaysSetEnPassant>(before, b, move, key);
  }
  if (named == Bishop && StandsOn<Us, Bishop>(before, fromBit)) {
    return PlayKind<Us, Bishop, WithKey, AlwaysSetEnPassant>(before, b, move, key);
  }
  if (named == Rook && StandsOn<Us, Rook>(before, fromBit)) {
    return PlayKind<Us, Rook, WithKey, AlwaysSetEnPassant>(before, b, move, key);
  }
  if (named == Queen && StandsOn<Us, Queen>(before, fromBit)) {
    return PlayKind<Us, Queen, WithKey, AlwaysSetEnPassant>(before, b, move, key);
  }
  if (named == King && StandsOn<Us, King>(before, fromBit)) {
    return PlayKind<Us, King, WithKey, AlwaysSetEnPassant>(before, b, move, key);
  }
  PlayFound<Us, WithKey, AlwaysSetEnPassant>(before, b, move, key);
}

template <bool WithKey, bool AlwaysSetEnPassant>
[[gnu::always_inline]] inline void Play(const Board& before, Board& b, Move move,
                                        PositionKey* key) {
  if (before.whiteToMove) {
    PlayAs<White, WithKey, AlwaysSetEnPassant>(before, b, move, key);
  } else {
    PlayAs<Black, WithKey, AlwaysSetEnPassant>(before, b, move, key);
  }
}

}  // namespace

void MakeMove(Board& board, Move move, PositionKey& key) {
  Play<true, false>(board, board, move, &key);
}

void MakeMoveNoKey(Board& board, Move move) { Play<false, true>(board, board, move, nullptr); }

void MakeMove(const Board& board, Move move, Board& child, PositionKey& key) {
  CopyHead(board, child);
  Play<true, false>(board, child, move, &key);
}

void MakeMoveNoKey(const Board& board, Move move, Board& child) {
  CopyHead(board, child);
  Play<false, true>(board, child, move, nullptr);
}

void MakeNullMove(Board& board, PositionKey& key) {
  if (board.enPassantFile != -1) {
    if (EnPassantInKey(board)) key ^= ZobristKeys[EnPassantKey + board.enPassantFile];
    board.enPassantFile = -1;
  }
  board.whiteToMove = 1 - board.whiteToMove;
  key ^= ZobristKeys[WhiteToMoveKey];
}

}  // namespace quendle
