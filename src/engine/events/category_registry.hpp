#pragma once
// The category registries: for each of the four categorical variables, a small integer code for every value
// met in the input, in the order of first appearance. Code 0 is reserved for values outside the set, so at
// most 255 values get a code.
//
// The code lists and lookup tables are never cleared: a new input numbers its values from 1 again and
// overwrites the entries of the characters it uses; the entries of characters it does not contain keep
// their old codes and are never looked up, since every event's value is registered before it is used.
// Readers of a code list therefore bound it by the value count, never by its length.
#include <array>
#include <cstdint>
#include <string>

#include "event_store.hpp"
#include "forms/form1.hpp"

namespace tesmar {
struct EventsContext;
} // namespace tesmar

namespace tesmar::engine {

// One categorical variable's registry.
struct CathRegistry {
  TcharSet Set;           // the values met in the current input
  TcharList CodeList;     // value code to character
  TcharByte Hash{};       // character to value code (0 = never registered)
  std::uint8_t Nbr = 0;   // the number of distinct values
  std::uint8_t Count = 0; // the text reader's running count during a reading
  nameStr YName;          // the variable's name
};

struct CategoryRegistry {
  CategoryRegistry() {
    for (int k = 1; k <= cathVariables; ++k)
      YName(k) = "Y" + std::to_string(k);
  }
  std::array<CathRegistry, cathVariables> caths;

  CathRegistry& cath(int k) { return caths[cathIndex(k)]; }
  const CathRegistry& cath(int k) const { return caths[cathIndex(k)]; }

  // cath1Set..cath4Set, cath1CodeList.., cath1Hash.., cath1Nbr.., cath1Count.., Y1Name..Y4Name.
  TcharSet& cathSet(int k) { return cath(k).Set; }
  TcharList& cathCodeList(int k) { return cath(k).CodeList; }
  TcharByte& cathHash(int k) { return cath(k).Hash; }
  std::uint8_t& cathNbr(int k) { return cath(k).Nbr; }
  std::uint8_t& cathCount(int k) { return cath(k).Count; }
  nameStr& YName(int k) { return cath(k).YName; }
  const nameStr& YName(int k) const { return cath(k).YName; }
  std::uint8_t cathNbr(int k) const { return cath(k).Nbr; }

  // The value code of character ch of variable k (0 = never registered): the one lookup of the program.
  std::uint8_t cathCode(int k, std::uint8_t ch) const { return cath(k).Hash[ch]; }
};

// Variable k's member of a family of four controls.
template <class C> C& cathControl(int k, C& c1, C& c2, C& c3, C& c4) {
  C* family[] = {&c1, &c2, &c3, &c4};
  return *family[cathIndex(k)];
}

// "Cath. 1".."Cath. 4" on the classification page, and the count fields that show each variable's number of
// values.
CheckBox& cathCheckBox(Tform1& form1, int k);
Edit& cathCountField(Tform1& form1, int k);

// Registers value sp of variable k with the caller's running count j: a value not yet in the set gets code
// j + 1. The code list grows to j + 1 + j div 5 entries when it is too short, and only then does the count
// field show j (when the variable's check box is checked). A 256th value overflows j (OverflowError) before
// anything changes. The text reader calls it as cathkSetAndListCreate with the registry's running counts,
// the feature-file reader as spcCathkSetAndListCreate with counters of its own.
void cathSetAndListCreate(EventsContext& ctx, int k, std::uint8_t sp, std::uint8_t& j);

// The value counts after a reading: each variable's count is the size of its set, shown in its count field
// when its check box is checked. Each raises error260 (which ends the program) when called for the other
// kind of input. The feature-file one also compares each count with the header's (i, j, k, l for variables
// 1..4) and reports a difference with error26, silent while a stop of the reading is pending.
void setTXTclassifiersNumbers(EventsContext& ctx, std::uint8_t i, std::uint8_t j, std::uint8_t k,
                              std::uint8_t l);
void setSPCclassifiersNumbers(EventsContext& ctx, std::uint8_t i, std::uint8_t j, std::uint8_t k,
                              std::uint8_t l);

} // namespace tesmar::engine
