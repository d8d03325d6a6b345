#include "board/board.h"

#include "io/ascii_case.h"

namespace quendle {

namespace {

// Indexed by letter - 'b' for the lower-case letters 'b' to 'r'.
constexpr std::uint8_t CharToPiece[17] = {
    4,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    5,
    0,
    0,
    3,
    0,
    1,
    6,
    2,
};

}  // namespace

PieceCode PieceFromChar(char c) {
  if (c < 'b' || c > 'r') return NoPiece;
  return static_cast<PieceCode>(CharToPiece[c - 'b']);
}

char PieceChar(std::uint32_t piece) {
  if (piece < 1 || piece > 6) return ' ';
  return PieceChars[piece - 1];
}

void MoveToText(Move move, char* buffer) {
  const int from = FromSquare(move);
  const int to = ToSquare(move);
  buffer[0] = static_cast<char>('a' + FileOf(from));
  buffer[1] = static_cast<char>('1' + RankOf(from));
  buffer[2] = static_cast<char>('a' + FileOf(to));
  buffer[3] = static_cast<char>('1' + RankOf(to));
  int length = 4;
  if (IsPromotion(move)) buffer[length++] = PieceChar((move >> 12) & 7u);
  buffer[length] = '\0';
}

namespace {

// Square of a file character and a rank character; text that does not spell
// a square wraps into 0..63 so that the word never carries stray bits.
std::uint32_t TextSquare(char file, char rank) {
  const int f = AsciiUpper(file) - 'A';
  const int r = rank - '1';
  return static_cast<std::uint32_t>(f + 8 * r) & 63u;
}

}  // namespace

Move TextToMove(std::string_view text) {
  // Read no further than the text's end or a zero byte, however short it is.
  char c[5] = {0, 0, 0, 0, 0};
  for (std::size_t i = 0; i < 5 && i < text.size() && text[i] != '\0'; ++i) c[i] = text[i];
  Move move = TextSquare(c[0], c[1]) | (TextSquare(c[2], c[3]) << 6);
  if (c[4] != '\0') {
    // The promotion letter, like the squares, may come in either case.
    move |= MovePromotion;
    move |= static_cast<Move>(PieceFromChar(AsciiLower(c[4])) & 7u) << 12;
  }
  return move;
}

}  // namespace quendle
