// The position record, squares, piece codes, the move word and the move list.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

namespace quendle {

using Bitboard = std::uint64_t;
using Move = std::uint32_t;
using PositionKey = std::uint64_t;

// Piece kinds without colour; the letters are those of PieceChars.
enum PieceCode : std::uint32_t {
  NoPiece = 0,
  Pawn = 1,
  Rook = 2,
  Knight = 3,
  Bishop = 4,
  King = 5,
  Queen = 6,
};

inline constexpr const char* PieceChars = "prnbkq";

// Squares a1 = 0 ... h8 = 63.
constexpr int FileOf(int square) { return square & 7; }
constexpr int RankOf(int square) { return square >> 3; }
constexpr int MakeSquare(int file, int rank) { return file + 8 * rank; }
constexpr Bitboard SquareBit(int square) { return Bitboard{1} << square; }

// The twelve piece sets are read and written through Pieces() below. Beside
// them each side's occupancy, the union of its six sets: the move makers and
// the FEN reader keep it, and a board whose sets are written directly gets it
// from RefreshOccupancy(). The flags are single bytes, so that the occupancy
// fits in the 120 bytes the search copies at every node; the eight bytes from
// the castling rights on are the move makers' to write as one word. A right
// is 0 (none), StandardRight (the rook on the a- or h-file corner, the king
// on e1 or e8) or a Chess960Right, which records the file of its rook.
struct Board {
  Bitboard whiteRooks;
  Bitboard whiteKnights;
  Bitboard whiteBishops;
  Bitboard whiteQueens;
  Bitboard whiteKing;
  Bitboard whitePawns;
  Bitboard blackRooks;
  Bitboard blackKnights;
  Bitboard blackBishops;
  Bitboard blackQueens;
  Bitboard blackKing;
  Bitboard blackPawns;
  Bitboard whitePieces;
  Bitboard blackPieces;
  std::uint8_t whiteLongCastle;
  std::uint8_t whiteShortCastle;
  std::uint8_t blackLongCastle;
  std::uint8_t blackShortCastle;
  std::uint8_t fiftyMoveCounter;
  std::int8_t enPassantFile;
  std::uint8_t whiteToMove;
};
static_assert(sizeof(Board) == 120, "a board is copied at every node: keep it at 120 bytes");

// Sets each side's occupancy to the union of its six piece sets.
constexpr void RefreshOccupancy(Board& b) {
  b.whitePieces =
      b.whiteRooks | b.whiteKnights | b.whiteBishops | b.whiteQueens | b.whiteKing | b.whitePawns;
  b.blackPieces =
      b.blackRooks | b.blackKnights | b.blackBishops | b.blackQueens | b.blackKing | b.blackPawns;
}

inline constexpr Board StartPosition = [] {
  Board b{
      0x0000000000000081ULL,
      0x0000000000000042ULL,
      0x0000000000000024ULL,
      0x0000000000000008ULL,
      0x0000000000000010ULL,
      0x000000000000FF00ULL,
      0x8100000000000000ULL,
      0x4200000000000000ULL,
      0x2400000000000000ULL,
      0x0800000000000000ULL,
      0x1000000000000000ULL,
      0x00FF000000000000ULL,
      0,
      0,
      1,
      1,
      1,
      1,
      0,
      -1,
      1,
  };
  RefreshOccupancy(b);
  return b;
}();

enum Colour : int { White = 0, Black = 1 };

// The values of a castling right. A Chess960 right keeps its rook's file in
// its low bits, so that the board stays at 120 bytes; the rights of
// standard chess stay StandardRight and keep the fixed squares' fast paths.
inline constexpr std::uint8_t StandardRight = 1;
inline constexpr std::uint8_t Chess960RightMark = 0x10;
constexpr std::uint8_t Chess960Right(int rookFile) {
  return static_cast<std::uint8_t>(Chess960RightMark | (rookFile & 7));
}
constexpr bool IsChess960Right(std::uint8_t right) { return (right & Chess960RightMark) != 0; }
// The file of the rook a right castles with; `cornerFile` (0 for the long
// side, 7 for the short) is that of a standard right.
constexpr int RookFileOfRight(std::uint8_t right, int cornerFile) {
  return IsChess960Right(right) ? right & 7 : cornerFile;
}
constexpr bool IsCastlingRight(std::uint8_t right) {
  return right <= StandardRight || (right & ~7u) == Chess960RightMark;
}

constexpr Colour Opponent(Colour colour) { return colour == White ? Black : White; }
constexpr Colour SideToMove(const Board& b) { return b.whiteToMove ? White : Black; }

// The set of one side's pieces of one kind; empty for NoPiece.
constexpr Bitboard Pieces(const Board& b, Colour colour, PieceCode kind) {
  const bool white = colour == White;
  switch (kind) {
    case Pawn: return white ? b.whitePawns : b.blackPawns;
    case Rook: return white ? b.whiteRooks : b.blackRooks;
    case Knight: return white ? b.whiteKnights : b.blackKnights;
    case Bishop: return white ? b.whiteBishops : b.blackBishops;
    case King: return white ? b.whiteKing : b.blackKing;
    case Queen: return white ? b.whiteQueens : b.blackQueens;
    case NoPiece: break;
  }
  return 0;
}

// The same set, to write. `kind` must name a piece (Pawn to Queen): callers
// check codes that come from outside before they ask.
constexpr Bitboard& Pieces(Board& b, Colour colour, PieceCode kind) {
  const bool white = colour == White;
  switch (kind) {
    case Rook: return white ? b.whiteRooks : b.blackRooks;
    case Knight: return white ? b.whiteKnights : b.blackKnights;
    case Bishop: return white ? b.whiteBishops : b.blackBishops;
    case King: return white ? b.whiteKing : b.blackKing;
    case Queen: return white ? b.whiteQueens : b.blackQueens;
    case Pawn:
    case NoPiece: break;
  }
  return white ? b.whitePawns : b.blackPawns;
}

// The kind of the side's piece on a square, NoPiece when it has none there.
// The sets are looked at in the order pawns, rooks, king, knights, bishops,
// queens, and the first that holds the square names the piece: on a board
// of the engine's own that is the one piece there, and on a hand-made board
// that stacks pieces it is the one the move makers move from the square.
// The move makers, the move ordering and the board display ask this; the
// generator names captured pieces in an order of its own, for speed.
constexpr PieceCode PieceOn(const Board& b, Colour colour, int square) {
  const Bitboard bit = SquareBit(square);
  if (Pieces(b, colour, Pawn) & bit) return Pawn;
  if (Pieces(b, colour, Rook) & bit) return Rook;
  if (Pieces(b, colour, King) & bit) return King;
  if (Pieces(b, colour, Knight) & bit) return Knight;
  if (Pieces(b, colour, Bishop) & bit) return Bishop;
  if (Pieces(b, colour, Queen) & bit) return Queen;
  return NoPiece;
}

// Every piece of one side.
constexpr Bitboard AllPieces(const Board& b, Colour colour) {
  return colour == White ? b.whitePieces : b.blackPieces;
}
constexpr Bitboard Occupied(const Board& b) { return b.whitePieces | b.blackPieces; }

// Every piece kind, in PieceCode order.
inline constexpr PieceCode PieceKinds[6] = {Pawn, Rook, Knight, Bishop, King, Queen};

inline constexpr Bitboard FileABits = 0x0101010101010101ULL;
inline constexpr Bitboard FileHBits = 0x8080808080808080ULL;
inline constexpr Bitboard Rank1Bits = 0x00000000000000FFULL;
inline constexpr Bitboard Rank8Bits = 0xFF00000000000000ULL;

// Move word layout.
inline constexpr Move MoveGivesCheck = 1u << 20;
inline constexpr Move MoveCapture = 1u << 21;
inline constexpr Move MoveEnPassant = 1u << 22;
inline constexpr Move MovePromotion = 1u << 23;
// A castling move under a Chess960 right: the to-square is the rook's, as
// the king-takes-own-rook text writes it. The flag is not part of the
// move's identity, since no other move of a king goes to its own rook.
inline constexpr Move MoveChess960Castling = 1u << 24;
// Bits that say which move a word names: squares, promotion field and flag.
inline constexpr Move MoveIdentityMask = 0x0080FFFFu;

constexpr int FromSquare(Move m) { return static_cast<int>(m & 63u); }
constexpr int ToSquare(Move m) { return static_cast<int>((m >> 6) & 63u); }
constexpr std::uint32_t PromotionPiece(Move m) { return (m >> 12) & 15u; }
constexpr bool GivesCheck(Move m) { return (m & MoveGivesCheck) != 0; }
constexpr bool IsCapture(Move m) { return (m & MoveCapture) != 0; }
constexpr bool IsEnPassant(Move m) { return (m & MoveEnPassant) != 0; }
constexpr bool IsPromotion(Move m) { return (m & MovePromotion) != 0; }
constexpr bool IsChess960Castling(Move m) { return (m & MoveChess960Castling) != 0; }
constexpr std::uint32_t MovingPiece(Move m) { return (m >> 26) & 7u; }
constexpr std::uint32_t CapturedPiece(Move m) { return (m >> 29) & 7u; }
constexpr bool IsQuiet(Move m) { return (m & (MoveGivesCheck | MoveCapture | MovePromotion)) == 0; }
constexpr bool SameMove(Move a, Move b) { return ((a ^ b) & MoveIdentityMask) == 0; }

inline constexpr int MaxMoves = 218;

struct MoveList {
  Move moves[MaxMoves];
  std::int32_t count;
};

// True for a board that legal play from a supported position reaches: no
// square holds two pieces, each side has exactly one king, no pawn stands on
// the first or the last rank, each side's occupancy is the union of its
// sets, the castling rights are rights (see StandardRight), the side to
// move is 0 or 1 and the
// en-passant file is -1 to 7. For the invariant checks after a
// move (see platform/invariants.h); inline, so that a build without them
// holds no code of it.
constexpr bool IsWellFormed(const Board& board) {
  Bitboard seen = 0;
  for (const Colour colour : {White, Black}) {
    Bitboard own = 0;
    for (const PieceCode kind : PieceKinds) {
      const Bitboard set = Pieces(board, colour, kind);
      if ((seen & set) != 0) return false;
      seen |= set;
      own |= set;
    }
    if (AllPieces(board, colour) != own) return false;
  }
  return std::popcount(board.whiteKing) == 1 && std::popcount(board.blackKing) == 1 &&
         ((board.whitePawns | board.blackPawns) & (Rank1Bits | Rank8Bits)) == 0 &&
         IsCastlingRight(board.whiteLongCastle) && IsCastlingRight(board.whiteShortCastle) &&
         IsCastlingRight(board.blackLongCastle) && IsCastlingRight(board.blackShortCastle) &&
         board.whiteToMove <= 1 && board.enPassantFile >= -1 && board.enPassantFile <= 7;
}

PieceCode PieceFromChar(char c);
char PieceChar(std::uint32_t piece);
// Writes the zero-terminated long algebraic text (e2e4, e7e8q); buffer >= 6 bytes.
void MoveToText(Move move, char* buffer);
// The move a text of four or five characters spells; any fifth character
// marks a promotion.
Move TextToMove(std::string_view text);

}  // namespace quendle
