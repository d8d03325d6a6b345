// The FEN reader: placement, side to move, castling, en passant and the
// half-move counter; the move number is not read. The writer gives them
// back, with the move number its caller counts.
#include "board/fen.h"

#include <bit>
#include <cstring>
#include <initializer_list>

#include "io/ascii_case.h"

namespace quendle {

namespace {

inline constexpr std::size_t MaxFenLength = 255;
inline constexpr int MaxFenFields = 8;
// Placement, side, castling, en passant: what a position cannot do without.
inline constexpr int RequiredFenFields = 4;

// The FEN copy cut into fields: every blank ends one, up to eight fields.
struct FenFields {
  char text[MaxFenLength + 1];
  const char* field[MaxFenFields];
  int count;
};

void SplitFen(std::string_view source, FenFields& fen) {
  const std::size_t length = source.size() < MaxFenLength ? source.size() : MaxFenLength;
  std::memcpy(fen.text, source.data(), length);
  fen.text[length] = '\0';
  fen.field[0] = fen.text;
  fen.count = 1;
  for (char* p = fen.text; *p != '\0' && fen.count < MaxFenFields; ++p) {
    if (*p != ' ') continue;
    *p = '\0';
    fen.field[fen.count++] = p + 1;
  }
}

// Row 0 is rank 8. Missing rows stay empty; squares a row describes beyond
// the h-file are dropped rather than spilling into the next rank.
void ReadPlacement(const char* placement, Board& board) {
  int row = 0;
  int file = 0;
  for (const char* p = placement; *p != '\0'; ++p) {
    if (*p == '/') {
      if (++row >= 8) return;
      file = 0;
    } else if (*p >= '1' && *p <= '8') {
      file += *p - '0';
    } else {
      // Capitals are White's pieces; letters that name no piece are skipped.
      const PieceCode kind = PieceFromChar(AsciiLower(*p));
      const Colour colour = *p == AsciiLower(*p) ? Black : White;
      if (kind != NoPiece && file < 8) {
        Pieces(board, colour, kind) |= SquareBit(MakeSquare(file, 7 - row));
      }
      ++file;
    }
    if (file > 8) file = 8;  // keeps the counter small however long the row
  }
}

void ReadCastling(const char* field, Board& board) {
  if (std::strchr(field, 'K') != nullptr) board.whiteShortCastle = 1;
  if (std::strchr(field, 'Q') != nullptr) board.whiteLongCastle = 1;
  if (std::strchr(field, 'k') != nullptr) board.blackShortCastle = 1;
  if (std::strchr(field, 'q') != nullptr) board.blackLongCastle = 1;
}

// The king of a colour when it is the colour's only king and stands on its
// first rank, else -1: a Chess960 right needs one.
int FirstRankKing(const Board& board, Colour colour) {
  const Bitboard kings = Pieces(board, colour, King);
  const Bitboard rank = colour == White ? Rank1Bits : Rank8Bits;
  if (std::popcount(kings) != 1 || (kings & rank) == 0) return -1;
  return std::countr_zero(kings);
}

// The file of the colour's first-rank rook that a letter names: a file
// letter names its file, K the outermost rook toward the h-file of the
// king, Q toward the a-file; -1 when no rook of the colour stands there.
int NamedRookFile(const Board& board, Colour colour, int kingFile, char letter) {
  const int rank = colour == White ? 0 : 7;
  const Bitboard rooks = Pieces(board, colour, Rook);
  const auto rookOn = [&](int file) { return (rooks & SquareBit(MakeSquare(file, rank))) != 0; };
  if (letter == 'k') {
    for (int file = 7; file > kingFile; --file) {
      if (rookOn(file)) return file;
    }
    return -1;
  }
  if (letter == 'q') {
    for (int file = 0; file < kingFile; ++file) {
      if (rookOn(file)) return file;
    }
    return -1;
  }
  const int file = letter - 'a';
  return file != kingFile && rookOn(file) ? file : -1;
}

// Shredder-FEN and X-FEN: each letter binds a right to a rook, on the wing
// of the king it stands on. A letter that names no rook gives no right, and
// false: the board is the one sent, without the rights it cannot have.
bool ReadChess960Castling(const char* field, Board& board) {
  bool allRead = true;
  for (const char* p = field; *p != '\0'; ++p) {
    const char letter = AsciiLower(*p);
    if (letter != 'k' && letter != 'q' && (letter < 'a' || letter > 'h')) continue;
    const Colour colour = *p == letter ? Black : White;
    const int king = FirstRankKing(board, colour);
    const int file = king < 0 ? -1 : NamedRookFile(board, colour, FileOf(king), letter);
    if (file < 0) {
      allRead = false;
      continue;
    }
    const bool shortSide = file > FileOf(king);
    std::uint8_t& right = colour == White
                              ? (shortSide ? board.whiteShortCastle : board.whiteLongCastle)
                              : (shortSide ? board.blackShortCastle : board.blackLongCastle);
    right = Chess960Right(file);
  }
  return allRead;
}

// Only the file letter counts; anything that is not a file means none.
std::int8_t ReadEnPassantFile(const char* field) {
  if (field[0] >= 'a' && field[0] <= 'h') return static_cast<std::int8_t>(field[0] - 'a');
  return -1;
}

// The leading decimal number of the field, modulo 256; 0 without digits.
std::uint8_t ReadHalfMoves(const char* field) {
  unsigned value = 0;
  for (const char* p = field; *p >= '0' && *p <= '9'; ++p) {
    value = (value * 10 + static_cast<unsigned>(*p - '0')) & 255u;
  }
  return static_cast<std::uint8_t>(value);
}

FenStatus ReadFenFields(std::string_view text, Board& board, bool chess960) {
  board = Board{};
  FenFields fen;
  SplitFen(text, fen);
  if (fen.count < RequiredFenFields) return FenStatus::TooFewFields;
  ReadPlacement(fen.field[0], board);
  RefreshOccupancy(board);
  board.whiteToMove = AsciiLower(fen.field[1][0]) == 'w' ? 1 : 0;
  bool allRightsRead = true;
  if (!chess960) {
    ReadCastling(fen.field[2], board);
  } else {
    allRightsRead = ReadChess960Castling(fen.field[2], board);
  }
  board.enPassantFile = ReadEnPassantFile(fen.field[3]);
  board.fiftyMoveCounter = fen.count > RequiredFenFields ? ReadHalfMoves(fen.field[4]) : 0;
  return allRightsRead ? FenStatus::Read : FenStatus::RightsDropped;
}

// Appends to a FEN being written; the buffer holds the longest FEN a board
// gives, so the checks never cut one short.
struct FenWriter {
  FenText& out;
  std::size_t length = 0;
  void Put(char c) {
    if (length + 1 < sizeof out.text) out.text[length++] = c;
    out.text[length] = '\0';
  }
};

}  // namespace

char PieceLetterAt(const Board& board, int square) {
  for (const Colour colour : {White, Black}) {
    const PieceCode kind = PieceOn(board, colour, square);
    if (kind == NoPiece) continue;
    const char letter = PieceChar(kind);
    return colour == White ? AsciiUpper(letter) : letter;
  }
  return '\0';
}

namespace {

void WritePlacement(const Board& board, FenWriter& fen) {
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const char letter = PieceLetterAt(board, MakeSquare(file, rank));
      if (letter == '\0') {
        ++empty;
        continue;
      }
      if (empty > 0) fen.Put(static_cast<char>('0' + empty));
      empty = 0;
      fen.Put(letter);
    }
    if (empty > 0) fen.Put(static_cast<char>('0' + empty));
    if (rank > 0) fen.Put('/');
  }
}

void WriteRight(std::uint8_t right, char standardLetter, int cornerFile, bool white,
                FenWriter& fen) {
  if (right == 0) return;
  const char letter = IsChess960Right(right)
                          ? static_cast<char>('a' + RookFileOfRight(right, cornerFile))
                          : standardLetter;
  fen.Put(white ? AsciiUpper(letter) : letter);
}

void WriteCastling(const Board& board, FenWriter& fen) {
  const std::size_t before = fen.length;
  WriteRight(board.whiteShortCastle, 'k', 7, true, fen);
  WriteRight(board.whiteLongCastle, 'q', 0, true, fen);
  WriteRight(board.blackShortCastle, 'k', 7, false, fen);
  WriteRight(board.blackLongCastle, 'q', 0, false, fen);
  if (fen.length == before) fen.Put('-');
}

void WriteNumber(unsigned value, FenWriter& fen) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0 && count < 12);
  while (count > 0) fen.Put(digits[--count]);
}

}  // namespace

FenText WriteFen(const Board& board, int moveNumber) {
  FenText text{};
  FenWriter fen{text};
  WritePlacement(board, fen);
  fen.Put(' ');
  fen.Put(board.whiteToMove ? 'w' : 'b');
  fen.Put(' ');
  WriteCastling(board, fen);
  fen.Put(' ');
  if (board.enPassantFile >= 0 && board.enPassantFile <= 7) {
    fen.Put(static_cast<char>('a' + board.enPassantFile));
    fen.Put(board.whiteToMove ? '6' : '3');
  } else {
    fen.Put('-');
  }
  fen.Put(' ');
  WriteNumber(board.fiftyMoveCounter, fen);
  fen.Put(' ');
  WriteNumber(moveNumber > 0 ? static_cast<unsigned>(moveNumber) : 1u, fen);
  return text;
}

bool ReadFen(std::string_view text, Board& board) {
  return ReadFenFields(text, board, false) == FenStatus::Read;
}

FenStatus ReadChess960Fen(std::string_view text, Board& board) {
  return ReadFenFields(text, board, true);
}

Board ParseFen(std::string_view text) {
  Board board;
  ReadFen(text, board);
  return board;
}

bool FenUnderstood(std::string_view text) {
  Board board;
  return ReadFen(text, board);
}

}  // namespace quendle
