#include "engine/position.h"

#include <cstring>
#include <string_view>

#include "board/fen.h"
#include "engine/diagnostics.h"
#include "io/output.h"
#include "io/tokenizer.h"
#include "movegen/movegen.h"

namespace quendle {

namespace {

bool IsFileChar(char c) { return (c >= 'a' && c <= 'h') || (c >= 'A' && c <= 'H'); }
bool IsRankChar(char c) { return c >= '1' && c <= '8'; }

// A replay of move tokens keeps what the generator said about the position
// reached: why it cannot handle it (nullptr when it can) and, when it can,
// its legal moves. One generation per token serves both the token and the
// report on the position it leads to.
struct Replay {
  Game& game;
  const char* reason;
  MoveList legal;
};

void ExaminePosition(Replay& replay) {
  replay.reason = UnsupportedBoardReason(replay.game.board, replay.legal);
}

// Plays one move token; false when it is refused, which ends the replay
// with the position as reached before the token.
bool PlayMoveToken(Replay& replay, std::string_view token) {
  const int length = static_cast<int>(token.size());
  if (replay.reason != nullptr) {
    PrintFormatted("info string move %.*s refused: %s\n", length, token.data(), replay.reason);
    return false;
  }
  const Move move = SpellsMove(token) ? FindMoveInList(replay.legal, TextToMove(token)) : 0;
  if (move == 0) {
    PrintFormatted("info string move %.*s refused: not a legal move here\n", length, token.data());
    return false;
  }
  PlayMove(replay.game, move);
  ExaminePosition(replay);
  if (replay.reason != nullptr) ReportUnsupportedBoard(replay.reason);
  return true;
}

// The moves are split at blanks only, once the blanks and tabs at both ends
// are gone.
void ReplayMoves(Replay& replay, std::string_view text) {
  Tokens tokens = TokensOf(Trimmed(text));
  for (std::string_view token = NextToken(tokens); !token.empty(); token = NextToken(tokens)) {
    if (!PlayMoveToken(replay, token)) return;
  }
}

// The move list starts after the first "moves" in the words, even inside one.
constexpr std::string_view MovesWord = "moves";

// The start position with Chess960 rights: the same board, castled as the
// king taking its rook.
Board Chess960StartPosition() {
  Board board = StartPosition;
  board.whiteShortCastle = board.blackShortCastle = Chess960Right(7);
  board.whiteLongCastle = board.blackLongCastle = Chess960Right(0);
  return board;
}

}  // namespace

bool SpellsMove(std::string_view token) {
  if (token.size() != 4 && token.size() != 5) return false;
  return IsFileChar(token[0]) && IsRankChar(token[1]) && IsFileChar(token[2]) &&
         IsRankChar(token[3]);
}

void TrimBlanks(char* text) {
  const std::string_view trimmed = Trimmed(text);
  std::memmove(text, trimmed.data(), trimmed.size());
  text[trimmed.size()] = '\0';
}

void SetPositionStart(Game& game, std::string_view rest, CastlingRules rules) {
  StartGame(game, rules == CastlingRules::Chess960 ? Chess960StartPosition() : StartPosition);
  const std::size_t moves = rest.find(MovesWord);
  if (moves == std::string_view::npos) return;
  Replay replay{game, nullptr, {}};
  ExaminePosition(replay);
  ReplayMoves(replay, rest.substr(moves + MovesWord.size()));
}

void SetPositionFen(Game& game, std::string_view rest, CastlingRules rules) {
  const std::size_t moves = rest.find(MovesWord);
  Board board;
  const std::string_view fen = Trimmed(rest.substr(0, moves));
  bool understood = true;
  if (rules == CastlingRules::Chess960) {
    const FenStatus status = ReadChess960Fen(fen, board);
    // The board is the one the GUI sent; only a right with no rook to castle
    // with, which no game reaches, is left out.
    if (status == FenStatus::RightsDropped) {
      WriteText("info string fen castling field names no rook: those rights dropped\n");
    }
    understood = status != FenStatus::TooFewFields;
  } else {
    understood = ReadFen(fen, board);
  }
  StartGame(game, board);
  Replay replay{game, nullptr, {}};
  ExaminePosition(replay);
  if (!understood) {
    WriteText("info string fen not understood: fewer than four fields, empty board set up\n");
  } else if (replay.reason != nullptr) {
    ReportUnsupportedBoard(replay.reason);
  }
  if (moves != std::string_view::npos) ReplayMoves(replay, rest.substr(moves + MovesWord.size()));
}

}  // namespace quendle
