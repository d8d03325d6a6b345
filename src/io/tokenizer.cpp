/*
 * Cuts a command line into words and reads numbers from text. TokensOf sets up the reading state,
 * and FindToken locates the next word for both NextToken, which moves past it, and PeekToken,
 * which does not. The views returned point into the caller's characters, so those must outlive
 * them.
 */
#include "io/tokenizer.h"

#include <climits>
#include <cstddef>

namespace quendle {

namespace {

bool IsSeparator(Separators separators, char c) {
  return c == ' ' || (c == '\t' && separators == Separators::BlanksAndTabs);
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// The white space atoi skips before a number.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where the next token starts and how long it is, within tokens.rest.
struct TokenSpan {
  std::size_t start;
  std::size_t length;
};

TokenSpan FindToken(const Tokens& tokens) {
  const std::string_view rest = tokens.rest;
  std::size_t start = 0;
  while (start < rest.size() && IsSeparator(tokens.separators, rest[start])) ++start;
  std::size_t end = start;
  while (end < rest.size() && !IsSeparator(tokens.separators, rest[end])) ++end;
  // With only separators left, start equals the size and the length is 0, a span that substr still
  // accepts.
  return {start, end - start};
}

}  // namespace

Tokens TokensOf(std::string_view line, Separators separators) {
  // Without a zero byte find returns npos, and substr then keeps the whole line.
  return {line.substr(0, line.find('\0')), separators};
}

std::string_view NextToken(Tokens& tokens) {
  const TokenSpan span = FindToken(tokens);
  const std::string_view token = tokens.rest.substr(span.start, span.length);
  // From "go depth 5" this drops "go" and leaves " depth 5".
  tokens.rest.remove_prefix(span.start + span.length);
  return token;
}

std::string_view PeekToken(const Tokens& tokens) {
  const TokenSpan span = FindToken(tokens);
  return tokens.rest.substr(span.start, span.length);
}

std::string_view RestOfLine(const Tokens& tokens) { return tokens.rest; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlankOrTab(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlankOrTab(text.back())) text.remove_suffix(1);
  return text;
}

int LeadingNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsSpace(text[at])) ++at;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  // One above INT_MAX, the magnitude of INT_MIN, so "-2147483648" comes out exact; clamping after
  // each digit keeps the next multiplication by ten within long long.
  constexpr long long Limit = static_cast<long long>(INT_MAX) + 1;
  long long value = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > Limit) value = Limit;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

}  // namespace quendle
