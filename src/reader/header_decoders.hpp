#pragma once
// The decoders that turn header records, held as items, into header values. Each takes the items of one
// record (or of one stream block); those that meet a record too short for what it should hold say so with
// their message and keep what they could decode.
#include <cstdint>
#include <span>
#include <string>

#include "errors/errors_context.hpp"
#include "reader_state.hpp"

namespace tesmar::reader {

// The bytes of items, in file order, from the first up to the first zero byte, at most 255 of them.
std::string textUpToZero(std::span<const Item> items);

// The names of categories 1..cathNbr from the first recSize div 4 items of a whole record: each name ends
// at a zero byte (two zero bytes in a row leave a name empty); what follows the last name is not read.
TcathNamesArr cathNameDecoder(const Items& singleArr, std::uint32_t recSize, std::uint8_t cathNbr);

// The four value sets of record 4, items 0..31, into phonSet..ageSet. A record too short for a set shows a
// message naming it; its bytes beyond the record stay empty.
void cathSetsDecoder(ErrorsContext& ctx, FeatureHeader& h, const Items& singleArr);
// The set in the 8 items from `position` on; `encodedSet` names it in the message.
engine::TcharSet setRetriev(ErrorsContext& ctx, const Items& singleArr, std::size_t position,
                            std::uint16_t d_count, std::string_view encodedSet);

// The averaging list of record 5 into frameNbrArr, which the second pass over record 0 has sized.
void retrieveMultiMeanList(ErrorsContext& ctx, FeatureHeader& h, const Items& singleArr,
                           std::uint8_t nbrOfMultiMean);

// The name at the start of a stream block of record 2.
std::string streamsNamesRetrieve(std::span<const Item> stream);

// The stream number of a stream name: the text before its first "." without blanks, plain decimal digits of
// a number 0..255. A name without "." has an empty number text, which is not a number.
struct StreamNumber {
  enum class Kind { Number, NotANumber, TooHigh };
  Kind kind = Kind::NotANumber;
  std::string text; // the number text, as the messages quote it
  std::uint8_t value = 0;
};
StreamNumber streamNumberOf(std::string_view name);

// The caption (the character two places after the first ".") starts with "$": the stream's plot starts with
// magnification 20.
bool dollarCaption(std::string_view name);

// The CCR-bundle radio index: a signed byte clamped to -1..3.
std::int8_t radioIndexOf(std::uint8_t byte);

// The drawing parameters of stream s from its block of record 3: panel, decimals, half and reverse from item
// 0, the ranges from item 1, the colour from item 2 and c[s], d[s] from item 3. A block too short for the
// colour gives black; one too short for the ranges keeps the stream's parameters as they were.
void drawingParamsDecode(ErrorsContext& ctx, FeatureHeader& h, std::uint32_t s, std::span<const Item> stream);

} // namespace tesmar::reader
