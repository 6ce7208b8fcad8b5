// The messages of program errors found by consistency checks.
#include "catalogue.hpp"
#include "catalogue_frame.hpp"
#include "platform/number_forms.hpp"

namespace tesmar::errors {

using std::to_string;

// The size is worked out in 64 bits: a CentroidsNb_glob of 4 gives 2 * 4 + 1 = 9, quoted along
// with heapTop.
void error8(ErrorsContext& ctx, std::int64_t heapTop, std::int64_t CentroidsNb_glob) {
  raise(ctx, 8,
        {{"top", to_string(heapTop)},
         {"groups", ctx.form1.Label5.Caption()},
         {"size", to_string(2 * CentroidsNb_glob + 1)}});
}

// son is signed and 64 bits wide, so a value below zero is quoted with its minus sign.
void error9(ErrorsContext& ctx, std::uint32_t startNodeAddr, std::string_view callChain, std::int64_t son) {
  raise(ctx, 9, {{"chain", callChain}, {"node", to_string(startNodeAddr)}, {"son", to_string(son)}});
}

// Quotes leafNodeNbr unchanged, whereas error28 quotes one less: for 9 the two texts get 9 and 8.
void error15(ErrorsContext& ctx, std::uint16_t leafNodeNbr, std::string_view callChain, std::uint16_t step) {
  raise(ctx, 15, {{"chain", callChain}, {"step", to_string(step)}, {"leaves", to_string(leafNodeNbr)}});
}

// The sum is added in 64 bits, since k1 and k2 together can pass the 32-bit range: 4294967295 and
// 1 give 4294967296, where a 32-bit sum would wrap to 0 and the message would mislead.
void error27(ErrorsContext& ctx, std::uint32_t n, std::uint32_t k1, std::uint32_t k2, std::string_view s) {
  raise(ctx, 27,
        {{"n", to_string(n)},
         {"k1", to_string(k1)},
         {"k2", to_string(k2)},
         {"sum", to_string(std::uint64_t(k1) + k2)},
         {"s", s}});
}

// The 16-bit number is promoted to int before 1 is taken off, so 0 is quoted as -1 and not as
// 65535.
void error28(ErrorsContext& ctx, std::uint16_t leafNodeNbr, std::string_view callChain, std::uint16_t step) {
  raise(ctx, 28, {{"chain", callChain}, {"step", to_string(step)}, {"leaves", to_string(leafNodeNbr - 1)}});
}

// The sum is written with two decimals in the platform's locale, so 0.987 appears as 0.99 with
// that locale's decimal separator.
void error29(ErrorsContext& ctx, double result, std::uint16_t i) {
  raise(
      ctx, 29,
      {{"sum", floatToStrF(result, FloatFormat::Fixed, 10, 2, ctx.platform.locale())}, {"i", to_string(i)}});
}

// Quotes k together with the sum of k1 and k2, so a mismatch such as k = 10 against 4 + 5 = 9 can
// be read from the message. The sum is widened for the same reason as in error27.
void error31(ErrorsContext& ctx, std::uint32_t n, std::uint32_t k, std::uint32_t k1, std::uint32_t k2,
             std::string_view s, std::string_view callChain) {
  raise(ctx, 31,
        {{"chain", callChain},
         {"n", to_string(n)},
         {"k", to_string(k)},
         {"k1", to_string(k1)},
         {"k2", to_string(k2)},
         {"sum", to_string(std::uint64_t(k1) + k2)},
         {"s", s}});
}

void error33(ErrorsContext& ctx, std::uint32_t eventNbr, std::uint32_t k) {
  raise(ctx, 33, {{"eventNbr", to_string(eventNbr)}, {"k", to_string(k)}});
}

void error34(ErrorsContext& ctx, std::string_view s, std::uint32_t startNodeAddr, std::uint16_t step,
             std::int64_t son) {
  raise(ctx, 34,
        {{"s", s}, {"node", to_string(startNodeAddr)}, {"son", to_string(son)}, {"step", to_string(step)}});
}

// Like error38, error39 and error58 this passes s as the only value, so the caller has to put
// every detail into it.
void error35(ErrorsContext& ctx, std::string_view s) {
  raise(ctx, 35, {{"s", s}});
}
void error38(ErrorsContext& ctx, std::string_view s) {
  raise(ctx, 38, {{"s", s}});
}
void error39(ErrorsContext& ctx, std::string_view s) {
  raise(ctx, 39, {{"s", s}});
}

void error50(ErrorsContext& ctx, std::uint32_t n, std::uint32_t cardinal, std::string_view s) {
  raise(ctx, 50, {{"s", s}, {"n", to_string(n)}, {"cardinal", to_string(cardinal)}});
}

void error52(ErrorsContext& ctx, std::string_view s, std::uint32_t hb, std::uint32_t lb) {
  raise(ctx, 52, {{"s", s}, {"hb", to_string(hb)}, {"lb", to_string(lb)}});
}

// n and Card are quoted as passed and not compared here; the caller decides that the message is
// due.
void error54(ErrorsContext& ctx, std::uint32_t n, std::uint32_t Card, std::uint16_t leaf, std::string_view s,
             std::string_view callChain) {
  raise(ctx, 54,
        {{"chain", callChain},
         {"leaf", to_string(leaf)},
         {"n", to_string(n)},
         {"Card", to_string(Card)},
         {"s", s}});
}

void error56(ErrorsContext& ctx, std::int64_t j, std::int64_t lbhb, std::string_view s,
             std::string_view callChain) {
  raise(ctx, 56, {{"chain", callChain}, {"s", s}, {"lbhb", to_string(lbhb)}, {"j", to_string(j)}});
}

void error57(ErrorsContext& ctx, std::int64_t lb2hb1, std::string_view s, std::string_view callChain) {
  raise(ctx, 57, {{"chain", callChain}, {"s", s}, {"lb2hb1", to_string(lb2hb1)}});
}

void error58(ErrorsContext& ctx, std::string_view s) {
  raise(ctx, 58, {{"s", s}});
}

// i is signed, so a negative value keeps its minus sign in the text.
void error64(ErrorsContext& ctx, std::int32_t i, std::string_view /*callChain: not quoted*/) {
  raise(ctx, 64, {{"i", to_string(i)}});
}

} // namespace tesmar::errors
