#include "board/make_move.h"

#include "board/keys.h"

namespace quendle {

namespace {

// One colour's piece sets of a Board and their key rows, resolved at compile
// time so that one body of code plays moves for both colours.
template <bool White>
struct Side {
  static Bitboard& Pawns(Board& b) { return White ? b.whitePawns : b.blackPawns; }
  static Bitboard& Rooks(Board& b) { return White ? b.whiteRooks : b.blackRooks; }
  static Bitboard& Knights(Board& b) { return White ? b.whiteKnights : b.blackKnights; }
  static Bitboard& Bishops(Board& b) { return White ? b.whiteBishops : b.blackBishops; }
  static Bitboard& Queens(Board& b) { return White ? b.whiteQueens : b.blackQueens; }
  static Bitboard& King(Board& b) { return White ? b.whiteKing : b.blackKing; }
  static std::uint32_t& LongCastle(Board& b) {
    return White ? b.whiteLongCastle : b.blackLongCastle;
  }
  static std::uint32_t& ShortCastle(Board& b) {
    return White ? b.whiteShortCastle : b.blackShortCastle;
  }
  static Bitboard All(const Board& b) { return White ? WhitePieces(b) : BlackPieces(b); }
  // The same sets, to read from a Board that is not written.
  static constexpr Bitboard Board::*PawnSet = White ? &Board::whitePawns : &Board::blackPawns;
  static constexpr Bitboard Board::*RookSet = White ? &Board::whiteRooks : &Board::blackRooks;
  static constexpr Bitboard Board::*KnightSet = White ? &Board::whiteKnights : &Board::blackKnights;
  static constexpr Bitboard Board::*BishopSet = White ? &Board::whiteBishops : &Board::blackBishops;
  static constexpr Bitboard Board::*QueenSet = White ? &Board::whiteQueens : &Board::blackQueens;
  static constexpr Bitboard Board::*KingSet = White ? &Board::whiteKing : &Board::blackKing;
  static constexpr int PawnRow = White ? WhitePawnRow : BlackPawnRow;
  static constexpr int RookRow = White ? WhiteRookRow : BlackRookRow;
  static constexpr int KnightRow = White ? WhiteKnightRow : BlackKnightRow;
  static constexpr int BishopRow = White ? WhiteBishopRow : BlackBishopRow;
  static constexpr int QueenRow = White ? WhiteQueenRow : BlackQueenRow;
  static constexpr int KingRow = White ? WhiteKingRow : BlackKingRow;
  static constexpr int LongCastleKey = White ? WhiteLongCastleKey : BlackLongCastleKey;
  static constexpr int ShortCastleKey = White ? WhiteShortCastleKey : BlackShortCastleKey;
  static constexpr int Base = White ? 0 : 56;  // a1 or a8
  static constexpr int Forward = White ? 8 : -8;
  static constexpr int RelativeRank(int square) {
    return White ? RankOf(square) : 7 - RankOf(square);
  }
};

// The key work is compiled away entirely for the key-less move maker.
template <bool WithKey>
struct KeyUpdate {
  PositionKey& key;
  void Toggle(int index) const {
    if constexpr (WithKey) key ^= ZobristKeys[index];
  }
  void TogglePiece(int row, int square) const { Toggle(64 * row + square); }
};

// The move is played from `before` into `b`, a copy of it or the same Board.
// Whatever the move has not changed yet is read from `before`: when `b` is a
// fresh copy, its wide stores are still on their way to memory, and a read
// that spans two of them has to wait for both. Each piece set is moved at
// most once per move, so its old value is read from `before`.
template <bool WithKey>
void MovePiece(Bitboard before, Bitboard& set, int row, int from, int to,
               const KeyUpdate<WithKey>& keys) {
  set = (before & ~SquareBit(from)) | SquareBit(to);
  keys.TogglePiece(row, from);
  keys.TogglePiece(row, to);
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
template <bool White, bool WithKey>
void Promote(Board& b, std::uint32_t piece, int to, const KeyUpdate<WithKey>& keys) {
  using Us = Side<White>;
  Us::Pawns(b) &= ~SquareBit(to);
  keys.TogglePiece(Us::PawnRow, to);
  Bitboard* set = nullptr;
  int row = 0;
  switch (piece) {
    case Rook:
      set = &Us::Rooks(b);
      row = Us::RookRow;
      break;
    case Bishop:
      set = &Us::Bishops(b);
      row = Us::BishopRow;
      break;
    case Knight:
      set = &Us::Knights(b);
      row = Us::KnightRow;
      break;
    case Queen:
      set = &Us::Queens(b);
      row = Us::QueenRow;
      break;
    default: return;
  }
  *set |= SquareBit(to);
  keys.TogglePiece(row, to);
}

// The rook of a castling move, when it stands on its corner.
template <bool White, bool WithKey>
void MoveCastlingRook(const Board& before, Board& b, int kingTo, const KeyUpdate<WithKey>& keys) {
  using Us = Side<White>;
  int rookFrom = -1;
  int rookTo = -1;
  if (kingTo == Us::Base + 2) {
    rookFrom = Us::Base;
    rookTo = Us::Base + 3;
  } else if (kingTo == Us::Base + 6) {
    rookFrom = Us::Base + 7;
    rookTo = Us::Base + 5;
  }
  if (rookFrom < 0 || (before.*Us::RookSet & SquareBit(rookFrom)) == 0) return;
  MovePiece(before.*Us::RookSet, Us::Rooks(b), Us::RookRow, rookFrom, rookTo, keys);
}

template <bool WithKey>
void Take(Bitboard before, Bitboard& set, int row, int square, const KeyUpdate<WithKey>& keys) {
  if constexpr (WithKey) {
    if (before & SquareBit(square)) {
      set = before & ~SquareBit(square);
      keys.TogglePiece(row, square);
    }
  } else {
    set = before & ~SquareBit(square);
  }
}

// Removes whatever the opponent has on `square` except a king.
template <bool Them, bool WithKey>
void RemoveCaptured(const Board& before, Board& b, int square, const KeyUpdate<WithKey>& keys) {
  using T = Side<Them>;
  Take(before.*T::PawnSet, T::Pawns(b), T::PawnRow, square, keys);
  Take(before.*T::RookSet, T::Rooks(b), T::RookRow, square, keys);
  Take(before.*T::KnightSet, T::Knights(b), T::KnightRow, square, keys);
  Take(before.*T::BishopSet, T::Bishops(b), T::BishopRow, square, keys);
  Take(before.*T::QueenSet, T::Queens(b), T::QueenRow, square, keys);
  // A capture on a corner takes the right to castle with the rook from there.
  if (square == T::Base) ClearCastle(T::LongCastle(b), T::LongCastleKey, keys);
  if (square == T::Base + 7) ClearCastle(T::ShortCastle(b), T::ShortCastleKey, keys);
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

template <bool White, bool WithKey, bool AlwaysSetEnPassant>
PawnResult PlayPawn(const Board& before, Board& b, Move move, int oldFile,
                    const KeyUpdate<WithKey>& keys) {
  using Us = Side<White>;
  using Them = Side<!White>;
  const int from = FromSquare(move);
  const int to = ToSquare(move);
  PawnResult result{to, -1};
  MovePiece(before.*Us::PawnSet, Us::Pawns(b), Us::PawnRow, from, to, keys);
  const int fromRank = Us::RelativeRank(from);
  // A diagonal step onto an empty square of the en-passant file takes the
  // pawn behind it; onto an enemy piece it is an ordinary capture.
  if (fromRank == 4 && FileOf(from) != FileOf(to) && FileOf(to) == oldFile &&
      (Them::All(before) & SquareBit(to)) == 0) {
    result.captureSquare = to - Us::Forward;
  }
  if (fromRank == 1 && Us::RelativeRank(to) == 3 &&
      (AlwaysSetEnPassant || EnemyPawnBeside(before.*Them::PawnSet, to))) {
    result.newEnPassantFile = FileOf(from);
    keys.Toggle(EnPassantKey + FileOf(from));
  }
  const std::uint32_t promotion = PromotionPiece(move);
  if (promotion != 0) Promote<White>(b, promotion, to, keys);
  return result;
}

// The kind of the mover's piece on `from`, looked for in the order pawns,
// rooks, king, knights, bishops, queens. A generated move names it already.
template <bool White>
[[gnu::always_inline]] inline std::uint32_t MovingKind(const Board& b, Move move,
                                                       Bitboard fromBit) {
  using Us = Side<White>;
  switch (MovingPiece(move)) {
    case Pawn:
      if ((b.*Us::PawnSet) & fromBit) return Pawn;
      break;
    case Rook:
      if ((b.*Us::RookSet) & fromBit) return Rook;
      break;
    case Knight:
      if ((b.*Us::KnightSet) & fromBit) return Knight;
      break;
    case Bishop:
      if ((b.*Us::BishopSet) & fromBit) return Bishop;
      break;
    case King:
      if ((b.*Us::KingSet) & fromBit) return King;
      break;
    case Queen:
      if ((b.*Us::QueenSet) & fromBit) return Queen;
      break;
    default: break;
  }
  if ((b.*Us::PawnSet) & fromBit) return Pawn;
  if ((b.*Us::RookSet) & fromBit) return Rook;
  if ((b.*Us::KingSet) & fromBit) return King;
  if ((b.*Us::KnightSet) & fromBit) return Knight;
  if ((b.*Us::BishopSet) & fromBit) return Bishop;
  if ((b.*Us::QueenSet) & fromBit) return Queen;
  return NoPiece;
}

template <bool White, bool WithKey, bool AlwaysSetEnPassant>
void Play(const Board& before, Board& b, Move move, PositionKey& key) {
  using Us = Side<White>;
  const KeyUpdate<WithKey> keys{key};
  const int from = FromSquare(move);
  const int to = ToSquare(move);
  const int oldFile = before.enPassantFile;
  bool oldFileInKey = false;
  if constexpr (WithKey) oldFileInKey = EnPassantInKey(before);

  // Nothing has moved yet when the opponent's pieces are read here.
  const Bitboard theirs = Side<!White>::All(before);
  std::uint8_t fiftyMoveCounter = static_cast<std::uint8_t>(before.fiftyMoveCounter + 1);
  int captureSquare = to;
  int newFile = -1;
  switch (MovingKind<White>(before, move, SquareBit(from))) {
    case Pawn: {
      fiftyMoveCounter = 0;
      const PawnResult pawn =
          PlayPawn<White, WithKey, AlwaysSetEnPassant>(before, b, move, oldFile, keys);
      captureSquare = pawn.captureSquare;
      newFile = pawn.newEnPassantFile;
      break;
    }
    case Rook:
      MovePiece(before.*Us::RookSet, Us::Rooks(b), Us::RookRow, from, to, keys);
      if (from == Us::Base) ClearCastle(Us::LongCastle(b), Us::LongCastleKey, keys);
      if (from == Us::Base + 7) ClearCastle(Us::ShortCastle(b), Us::ShortCastleKey, keys);
      break;
    case King:
      MovePiece(before.*Us::KingSet, Us::King(b), Us::KingRow, from, to, keys);
      if (from - to == 2 || to - from == 2) MoveCastlingRook<White>(before, b, to, keys);
      ClearCastle(Us::ShortCastle(b), Us::ShortCastleKey, keys);
      ClearCastle(Us::LongCastle(b), Us::LongCastleKey, keys);
      break;
    case Knight:
      MovePiece(before.*Us::KnightSet, Us::Knights(b), Us::KnightRow, from, to, keys);
      break;
    case Bishop:
      MovePiece(before.*Us::BishopSet, Us::Bishops(b), Us::BishopRow, from, to, keys);
      break;
    case Queen: MovePiece(before.*Us::QueenSet, Us::Queens(b), Us::QueenRow, from, to, keys); break;
    default: break;
  }

  if (theirs & SquareBit(captureSquare)) {
    fiftyMoveCounter = 0;
    RemoveCaptured<!White>(before, b, captureSquare, keys);
  }

  b.fiftyMoveCounter = fiftyMoveCounter;
  b.whiteToMove = 1 - before.whiteToMove;
  keys.Toggle(WhiteToMoveKey);
  if (oldFileInKey) keys.Toggle(EnPassantKey + oldFile);
  b.enPassantFile = static_cast<std::int8_t>(newFile);
}

}  // namespace

void MakeMove(Board& board, Move move, PositionKey& key) {
  if (board.whiteToMove) {
    Play<true, true, false>(board, board, move, key);
  } else {
    Play<false, true, false>(board, board, move, key);
  }
}

void MakeMoveNoKey(Board& board, Move move) {
  PositionKey unused = 0;
  if (board.whiteToMove) {
    Play<true, false, true>(board, board, move, unused);
  } else {
    Play<false, false, true>(board, board, move, unused);
  }
}

void MakeMove(const Board& board, Move move, Board& child, PositionKey& key) {
  child = board;
  if (board.whiteToMove) {
    Play<true, true, false>(board, child, move, key);
  } else {
    Play<false, true, false>(board, child, move, key);
  }
}

void MakeMoveNoKey(const Board& board, Move move, Board& child) {
  PositionKey unused = 0;
  child = board;
  if (board.whiteToMove) {
    Play<true, false, true>(board, child, move, unused);
  } else {
    Play<false, false, true>(board, child, move, unused);
  }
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
