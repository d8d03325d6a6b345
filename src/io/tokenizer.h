// The words of a command line, read where the line lies: a token is a view
// into the line, so reading a command copies nothing and allocates nothing.
#pragma once

#include <string_view>

namespace quendle {

// What splits a line into tokens: blanks only, as every command reads its
// words (a tab stays part of its token), or blanks and tabs, as the search's
// poll looks for "stop" and "quit".
enum class Separators { Blanks, BlanksAndTabs };

// A line being read token by token; rest is the part not read yet, starting
// right after the last token taken. A zero byte ends the line: nothing after
// it is ever read, as nothing after it reaches a command given the line as
// zero-terminated text.
struct Tokens {
  std::string_view rest;
  Separators separators = Separators::Blanks;
};

Tokens TokensOf(std::string_view line, Separators separators = Separators::Blanks);

// The next token, the line then read up to its end; empty when no token is
// left.
std::string_view NextToken(Tokens& tokens);
// The next token, the line left where it was.
std::string_view PeekToken(const Tokens& tokens);
// What follows the last token taken, as it stands in the line, its
// separators included.
std::string_view RestOfLine(const Tokens& tokens);

// The text without its leading and trailing blanks and tabs.
std::string_view Trimmed(std::string_view text);

// The decimal number the text starts with, as atoi reads it: white space
// (blank, tab, line feed, vertical tab, form feed, carriage return), a sign,
// the digits; 0 without digits. Saturates at the int range instead of
// overflowing.
int LeadingNumber(std::string_view text);

}  // namespace quendle
