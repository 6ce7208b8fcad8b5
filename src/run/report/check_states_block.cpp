/*
 * Prints two 16-bit check-state codes as a table of T and F, one column per check box. The heading
 * rows and the state rows share a 26-character title and cells of 6, and the columns table ties
 * each bit to its caption. All lines are built first, then passed to engine::reportLine in order
 * and flushed once.
 */
#include "check_states_block.hpp"

#include <array>
#include <string>
#include <string_view>

#include "engine/events/report_lines.hpp"
#include "platform/number_forms.hpp"

namespace tesmar::run {
namespace {

// The columns, in the bit order of both codes: the analysis program's check box number and caption. The
// "Output" code has no bit for the last column; its bits 13..15 hold the CCR-bundle index instead.
struct Column {
  std::string_view nbr;
  std::string_view caption;
};
// The position in this table is the bit number, so entries cannot be reordered freely: code 5 has
// bits 0 and 2 set and shows T under wav and PS.
constexpr std::array<Column, 14> columns{{{"7", "wav"},
                                          {"8", "wwav"},
                                          {"9", "PS"},
                                          {"10", "sPS"},
                                          {"11", "msPS"},
                                          {"12", "vPS"},
                                          {"13", "cPS"},
                                          {"26", "aPS"},
                                          {"14", "PC"},
                                          {"15", "mPC"},
                                          {"16", "vPC"},
                                          {"17", "cPC"},
                                          {"24", "MM"},
                                          {"lab.3", "cvs"}}};
// Serves both as the number of cells in the "Out" row and as the shift that yields the bundle
// index: 0x4001 gives T for wav and 0x4001 >> 13 = 2.
constexpr std::size_t outBits = 13;

std::string rule() {
  return std::string(55, '-');
}

// The title is not padded here, so callers must pass exactly 26 characters to stay under the
// headings.
std::string states(std::string_view title, std::uint16_t code, std::size_t bits) {
  std::string line(title);
  for (std::size_t i = 0; i < bits; ++i)
    line += padLeft(std::string(1, outOnOff(code, std::uint16_t(i))), 6);
  return line;
}

} // namespace

// The range test comes first because shifting by the operand's width or more is undefined; an
// index above 15 reads as F.
char outOnOff(std::uint16_t ChecksStatesCode, std::uint16_t i) {
  return i < 16 && (ChecksStatesCode >> i) & 1u ? 'T' : 'F';
}

void OutNormCheckBoxesStates(ErrorsContext& ctx, std::uint16_t allNormChecksStatesCode,
                             std::uint16_t allOutChecksStatesCode) {
  std::string nbrs = padLeft("Check nbr ", 26);
  std::string captions = padLeft("Check caption", 26);
  for (const Column& c : columns) {
    nbrs += padLeft(c.nbr, 6);
    captions += padLeft(c.caption, 6);
  }
  // Some entries carry their own line breaks and so print several lines. The "-" fills the column
  // a code has no value for: cvs in the "Out" row, the bundle in the "Standardize" row.
  const std::string lines[] = {
      "\r\n" + rule(),
      "\r\nExtended info on out and standardise checkboxes states:",
      std::string("MM - means: \"multimean\"\r\ncvs means: cPS, vPS, sPS[0]:=0\r\n") +
          "\"Bundle\" means radiogroup4.itemIndex nbr in the Fathomer program",
      "Settings code of all \"Output\" check boxes, and the \"CCR bundle\" radiogr state: " +
          uintStr(allOutChecksStatesCode, 6),
      " Settings code of all \"standardize\" and the \"cPS vPS sPS[0]:=0\" check boxes:   " +
          uintStr(allNormChecksStatesCode, 6),
      nbrs + " radiogroup4",
      captions + " CCR Bundle",
      states("Out Checks states:        ", allOutChecksStatesCode, outBits) + padLeft("-", 6) +
          uintStr(allOutChecksStatesCode >> outBits, 6),
      "",
      states("Standardize Checks states:", allNormChecksStatesCode, columns.size()) + padLeft("-", 6),
      rule() + "\r\n",
  };
  for (const std::string& line : lines)
    engine::reportLine(ctx, line);
  engine::reportFlush(ctx);
}

} // namespace tesmar::run
