#include "board/make_move.h"

#include "board/keys.h"

namespace quendle {

namespace {

constexpr Bitboard FileA = 0x0101010101010101ULL;
constexpr Bitboard FileH = 0x8080808080808080ULL;

// One colour's piece sets of a Board and their key rows, so that one body of
// code plays moves for both colours.
struct Side {
  Bitboard& pawns;
  Bitboard& rooks;
  Bitboard& knights;
  Bitboard& bishops;
  Bitboard& queens;
  Bitboard& king;
  std::uint32_t& longCastle;
  std::uint32_t& shortCastle;
  int pawnRow, rookRow, knightRow, bishopRow, queenRow, kingRow;
  int longCastleKey, shortCastleKey;
  int cornerLong, cornerShort;  // a1/h1 or a8/h8
  int homeRank;                 // 0 or 7: the rank the rooks castle along
  int forward;                  // +8 or -8
};

Side WhiteSide(Board& b) {
  return {b.whitePawns, b.whiteRooks, b.whiteKnights, b.whiteBishops, b.whiteQueens, b.whiteKing,
          b.whiteLongCastle, b.whiteShortCastle,
          WhitePawnRow, WhiteRookRow, WhiteKnightRow, WhiteBishopRow, WhiteQueenRow, WhiteKingRow,
          WhiteLongCastleKey, WhiteShortCastleKey, 0, 7, 0, 8};
}

Side BlackSide(Board& b) {
  return {b.blackPawns, b.blackRooks, b.blackKnights, b.blackBishops, b.blackQueens, b.blackKing,
          b.blackLongCastle, b.blackShortCastle,
          BlackPawnRow, BlackRookRow, BlackKnightRow, BlackBishopRow, BlackQueenRow, BlackKingRow,
          BlackLongCastleKey, BlackShortCastleKey, 56, 63, 7, -8};
}

Bitboard Pieces(const Side& side) {
  return side.pawns | side.rooks | side.knights | side.bishops | side.queens | side.king;
}

// The key work is compiled away entirely for the key-less move maker.
template <bool WithKey>
struct KeyUpdate {
  PositionKey& key;
  void Toggle(int index) const {
    if constexpr (WithKey) key ^= ZobristKeys[index];
  }
  void TogglePiece(int row, int square) const { Toggle(64 * row + square); }
};

template <bool WithKey>
void MovePiece(Bitboard& set, int row, int from, int to, const KeyUpdate<WithKey>& keys) {
  set = (set & ~SquareBit(from)) | SquareBit(to);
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
template <bool WithKey>
void Promote(Side& us, std::uint32_t piece, int to, const KeyUpdate<WithKey>& keys) {
  us.pawns &= ~SquareBit(to);
  keys.TogglePiece(us.pawnRow, to);
  Bitboard* set = nullptr;
  int row = 0;
  switch (piece) {
    case Rook: set = &us.rooks; row = us.rookRow; break;
    case Bishop: set = &us.bishops; row = us.bishopRow; break;
    case Knight: set = &us.knights; row = us.knightRow; break;
    case Queen: set = &us.queens; row = us.queenRow; break;
    default: return;
  }
  *set |= SquareBit(to);
  keys.TogglePiece(row, to);
}

// The rook of a castling move, when it stands on its corner.
template <bool WithKey>
void MoveCastlingRook(Side& us, int kingTo, const KeyUpdate<WithKey>& keys) {
  const int base = 8 * us.homeRank;
  int rookFrom = -1;
  int rookTo = -1;
  if (kingTo == base + 2) {
    rookFrom = base;
    rookTo = base + 3;
  } else if (kingTo == base + 6) {
    rookFrom = base + 7;
    rookTo = base + 5;
  }
  if (rookFrom < 0 || (us.rooks & SquareBit(rookFrom)) == 0) return;
  MovePiece(us.rooks, us.rookRow, rookFrom, rookTo, keys);
}

template <bool WithKey>
void RemoveCaptured(Side& them, int square, const KeyUpdate<WithKey>& keys) {
  const Bitboard bit = SquareBit(square);
  auto take = [&](Bitboard& set, int row) {
    if (set & bit) {
      set &= ~bit;
      keys.TogglePiece(row, square);
    }
  };
  take(them.pawns, them.pawnRow);
  take(them.rooks, them.rookRow);
  take(them.knights, them.knightRow);
  take(them.bishops, them.bishopRow);
  take(them.queens, them.queenRow);
  // A capture on a corner takes the right to castle with the rook from there.
  if (square == them.cornerLong) ClearCastle(them.longCastle, them.longCastleKey, keys);
  if (square == them.cornerShort) ClearCastle(them.shortCastle, them.shortCastleKey, keys);
}

// True when an enemy pawn stands directly beside `square` on its rank.
bool EnemyPawnBeside(Bitboard enemyPawns, int square) {
  const Bitboard bit = SquareBit(square);
  return ((((bit >> 1) & ~FileH) | ((bit << 1) & ~FileA)) & enemyPawns) != 0;
}

struct PawnResult {
  int captureSquare;
  int newEnPassantFile;
};

template <bool WithKey, bool AlwaysSetEnPassant>
PawnResult PlayPawn(Side& us, const Side& them, Move move, int oldFile,
                    const KeyUpdate<WithKey>& keys) {
  const int from = FromSquare(move);
  const int to = ToSquare(move);
  PawnResult result{to, -1};
  const int relativeFromRank = us.forward > 0 ? RankOf(from) : 7 - RankOf(from);
  const int relativeToRank = us.forward > 0 ? RankOf(to) : 7 - RankOf(to);
  // A diagonal step onto an empty square of the en-passant file takes the
  // pawn behind it; onto an enemy piece it is an ordinary capture.
  if (FileOf(from) != FileOf(to) && FileOf(to) == oldFile && relativeFromRank == 4 &&
      (Pieces(them) & SquareBit(to)) == 0) {
    result.captureSquare = to - us.forward;
  }
  if (relativeFromRank == 1 && relativeToRank == 3 &&
      (AlwaysSetEnPassant || EnemyPawnBeside(them.pawns, to))) {
    result.newEnPassantFile = FileOf(from);
    keys.Toggle(EnPassantKey + FileOf(from));
  }
  const std::uint32_t promotion = PromotionPiece(move);
  if (promotion != 0) Promote(us, promotion, to, keys);
  return result;
}

template <bool WithKey, bool AlwaysSetEnPassant>
void Play(Board& board, Side us, Side them, Move move, PositionKey& key) {
  const KeyUpdate<WithKey> keys{key};
  const int from = FromSquare(move);
  const int to = ToSquare(move);
  const Bitboard fromBit = SquareBit(from);
  const int oldFile = board.enPassantFile;
  bool oldFileInKey = false;
  if constexpr (WithKey) oldFileInKey = EnPassantInKey(board);

  board.fiftyMoveCounter = static_cast<std::uint8_t>(board.fiftyMoveCounter + 1);
  int captureSquare = to;
  int newFile = -1;
  if (us.pawns & fromBit) {
    MovePiece(us.pawns, us.pawnRow, from, to, keys);
    board.fiftyMoveCounter = 0;
    const PawnResult pawn = PlayPawn<WithKey, AlwaysSetEnPassant>(us, them, move, oldFile, keys);
    captureSquare = pawn.captureSquare;
    newFile = pawn.newEnPassantFile;
  } else if (us.rooks & fromBit) {
    MovePiece(us.rooks, us.rookRow, from, to, keys);
    if (from == us.cornerLong) ClearCastle(us.longCastle, us.longCastleKey, keys);
    if (from == us.cornerShort) ClearCastle(us.shortCastle, us.shortCastleKey, keys);
  } else if (us.king & fromBit) {
    MovePiece(us.king, us.kingRow, from, to, keys);
    if (from - to == 2 || to - from == 2) MoveCastlingRook(us, to, keys);
    ClearCastle(us.shortCastle, us.shortCastleKey, keys);
    ClearCastle(us.longCastle, us.longCastleKey, keys);
  } else if (us.knights & fromBit) {
    MovePiece(us.knights, us.knightRow, from, to, keys);
  } else if (us.bishops & fromBit) {
    MovePiece(us.bishops, us.bishopRow, from, to, keys);
  } else if (us.queens & fromBit) {
    MovePiece(us.queens, us.queenRow, from, to, keys);
  }

  if (Pieces(them) & SquareBit(captureSquare)) {
    board.fiftyMoveCounter = 0;
    RemoveCaptured(them, captureSquare, keys);
  }

  board.whiteToMove = 1 - board.whiteToMove;
  keys.Toggle(WhiteToMoveKey);
  if (oldFileInKey) keys.Toggle(EnPassantKey + oldFile);
  board.enPassantFile = static_cast<std::int8_t>(newFile);
}

template <bool WithKey, bool AlwaysSetEnPassant>
void PlayForSideToMove(Board& board, Move move, PositionKey& key) {
  if (board.whiteToMove) {
    Play<WithKey, AlwaysSetEnPassant>(board, WhiteSide(board), BlackSide(board), move, key);
  } else {
    Play<WithKey, AlwaysSetEnPassant>(board, BlackSide(board), WhiteSide(board), move, key);
  }
}

}  // namespace

void MakeMove(Board& board, Move move, PositionKey& key) {
  PlayForSideToMove<true, false>(board, move, key);
}

void MakeMoveNoKey(Board& board, Move move) {
  PositionKey unused = 0;
  PlayForSideToMove<false, true>(board, move, unused);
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
