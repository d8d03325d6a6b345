// The one tokenizer of command lines, the ASCII case helpers and the number
// reader the commands share.
#include "io/tokenizer.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "io/ascii_case.h"

namespace quendle {
namespace {

// Shows control bytes in failure messages. The cast to unsigned matters where char is signed: a
// byte such as 0xff would be negative there, count as below 0x20 and be taken for a control
// character.
std::string Visible(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    if (c == '\t') {
      shown += "\\t";
    } else if (c == '\0') {
      shown += "\\0";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      shown += "\\x" + std::to_string(static_cast<int>(c));
    } else {
      shown += c;
    }
  }
  return shown;
}

// Takes an empty view as the end of the line. The tokens are copied into strings, so the list can
// be compared after the views are gone.
std::vector<std::string> AllTokens(const std::string& line, Separators separators) {
  Tokens tokens = TokensOf(line, separators);
  std::vector<std::string> all;
  for (std::string_view token = NextToken(tokens); !token.empty(); token = NextToken(tokens)) {
    all.emplace_back(token);
  }
  return all;
}

// The line is a std::string, not a C string, so that a row can carry a zero byte in its middle.
struct TokenCase {
  std::string line;
  std::vector<std::string> blanks;         // split at blanks only
  std::vector<std::string> blanksAndTabs;  // split at blanks and tabs
};

const std::string Long(4095, 'x');

// Rows with a zero byte give their length, because a plain literal would be cut there: "go\0depth
// 5" is 2 + 1 + 7 = 10 bytes.
const TokenCase TokenCases[] = {
    {"", {}, {}},
    {" ", {}, {}},
    {"        ", {}, {}},
    {"\t", {"\t"}, {}},
    {"go", {"go"}, {"go"}},
    {"  go  depth   5  ", {"go", "depth", "5"}, {"go", "depth", "5"}},
    // A tab belongs to its token unless tabs split too.
    {"go\tdepth 5", {"go\tdepth", "5"}, {"go", "depth", "5"}},
    {"\t stop\t", {"\t", "stop\t"}, {"stop"}},
    {"a \t b", {"a", "\t", "b"}, {"a", "b"}},
    // A zero byte ends the line wherever it stands.
    {std::string("go\0depth 5", 10), {"go"}, {"go"}},
    {std::string("go \0 depth", 10), {"go"}, {"go"}},
    {std::string("\0go", 3), {}, {}},
    // Every other byte, control or not, is part of a token.
    {"a\rb\nc\vd\fe", {"a\rb\nc\vd\fe"}, {"a\rb\nc\vd\fe"}},
    {"\x01 \x7f \xff\x80", {"\x01", "\x7f", "\xff\x80"}, {"\x01", "\x7f", "\xff\x80"}},
    // A line of 4095 characters: one token, or none at all.
    {Long, {Long}, {Long}},
    {std::string(4095, ' '), {}, {}},
    {std::string(4094, ' ') + "x", {"x"}, {"x"}},
    {std::string("x").append(4094, ' '), {"x"}, {"x"}},
};

TEST(Tokenizer, SplitsEachLineAsTheTableSays) {
  for (const TokenCase& c : TokenCases) {
    EXPECT_EQ(AllTokens(c.line, Separators::Blanks), c.blanks) << '"' << Visible(c.line) << '"';
    EXPECT_EQ(AllTokens(c.line, Separators::BlanksAndTabs), c.blanksAndTabs)
        << '"' << Visible(c.line) << '"';
  }
}

TEST(Tokenizer, TokensAreViewsIntoTheLine) {
  // The line needs a name here, since the views point into it and the test compares addresses.
  // "position" takes 8 characters and the blank one more, so "fen" starts at offset 9.
  const std::string line = "position fen  8/8 w";
  Tokens tokens = TokensOf(line);
  const std::string_view first = NextToken(tokens);
  EXPECT_EQ(first.data(), line.data());
  EXPECT_EQ(NextToken(tokens).data(), line.data() + 9);
}

TEST(Tokenizer, PeekLeavesTheLineAndRestIsWhatFollowsTheLastToken) {
  Tokens tokens = TokensOf("position fen  8/8 w \t");
  EXPECT_EQ(RestOfLine(tokens), "position fen  8/8 w \t");
  EXPECT_EQ(PeekToken(tokens), "position");
  EXPECT_EQ(PeekToken(tokens), "position");
  EXPECT_EQ(NextToken(tokens), "position");
  // The rest begins right behind the last token, with its separators still in place: one blank
  // here, two after "fen".
  EXPECT_EQ(RestOfLine(tokens), " fen  8/8 w \t");
  EXPECT_EQ(NextToken(tokens), "fen");
  EXPECT_EQ(RestOfLine(tokens), "  8/8 w \t");
  EXPECT_EQ(NextToken(tokens), "8/8");
  EXPECT_EQ(NextToken(tokens), "w");
  // The default splits at blanks only, so the closing tab comes out as a token.
  EXPECT_EQ(NextToken(tokens), "\t");
  EXPECT_EQ(PeekToken(tokens), "");
  EXPECT_EQ(NextToken(tokens), "");
  EXPECT_EQ(RestOfLine(tokens), "");
  // Reading past the end stays at the end.
  EXPECT_EQ(NextToken(tokens), "");
}

// The tab between x and y stays, and so do CR and LF, which are not trimmed even at the ends.
TEST(Tokenizer, TrimmedDropsBlanksAndTabsAtBothEndsOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "abc"},
      {"  a b  ", "a b"},
      {"\t \tx\ty \t", "x\ty"},
      {"", ""},
      {" \t  ", ""},
      {"\re2e4\n", "\re2e4\n"},
  };
  for (const auto& [text, trimmed] : cases) EXPECT_EQ(Trimmed(text), trimmed) << text;
}

// Leading white space and one sign are accepted, reading stops at the first other byte, and no
// digits give 0. Values out of range stick at the nearest limit: 2147483648 is one above INT_MAX
// and gives INT_MAX. A long run of leading zeros is no overflow. The last literal is split in two
// because "\03" would be read as a single octal escape.
TEST(LeadingNumber, ReadsAsAtoiWithoutOverflow) {
  const std::pair<std::string, int> cases[] = {
      {"0", 0},
      {"42", 42},
      {"42abc", 42},
      {"abc", 0},
      {"", 0},
      {"-7", -7},
      {"+7", 7},
      {"-", 0},
      {"--7", 0},
      {"- 7", 0},
      {" \t\n\v\f\r12", 12},
      {"\t-3", -3},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-2147483649", INT_MIN},
      {"99999999999999999999999999", INT_MAX},
      {"-99999999999999999999999999", INT_MIN},
      {"00000000000000000000000000000000000000003", 3},
      {std::string("12\0"
                   "3",
                   4),
       12},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(LeadingNumber(text), value) << Visible(text);
}

TEST(AsciiCase, ChangesOnlyTheAsciiLetters) {
  // Runs through all byte values, so those above 127 are shown to come back unchanged. The two
  // cases of a letter lie 32 apart: 'A' is 65 and 'a' is 97.
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    const bool upper = code >= 'A' && code <= 'Z';
    const bool lower = code >= 'a' && code <= 'z';
    EXPECT_EQ(AsciiLower(c), upper ? static_cast<char>(code + 32) : c) << code;
    EXPECT_EQ(AsciiUpper(c), lower ? static_cast<char>(code - 32) : c) << code;
  }
}

TEST(AsciiCase, EqualsIgnoringCaseComparesTheWholeText) {
  EXPECT_TRUE(EqualsIgnoringCase("Clear Hash", "clear hash"));
  EXPECT_TRUE(EqualsIgnoringCase("STOP", "stop"));
  EXPECT_TRUE(EqualsIgnoringCase("", ""));
  // A shared beginning is not enough, whichever text is the longer one.
  EXPECT_FALSE(EqualsIgnoringCase("stop", "stops"));
  EXPECT_FALSE(EqualsIgnoringCase("stops", "stop"));
  EXPECT_FALSE(EqualsIgnoringCase("stop", ""));
  // '@' and '`' lie next to the letters but have no case.
  EXPECT_FALSE(EqualsIgnoringCase("@", "`"));
  // These pairs differ only in bit 0x20, just as letters do (0x5B and 0x7B here), so a comparison
  // that merely ignored that bit would wrongly call them equal.
  EXPECT_FALSE(EqualsIgnoringCase("[", "{"));
  EXPECT_FALSE(EqualsIgnoringCase("\xc9", "\xe9"));
}

}  // namespace
}  // namespace quendle
