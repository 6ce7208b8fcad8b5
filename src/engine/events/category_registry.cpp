/*
 * Gives category values their codes during a reading and settles the value counts after it.
 * cathSetAndListCreate keeps the set, the code list and the lookup table in step while the caller
 * holds the running count; the two closing procedures then take each count from the set itself.
 */
#include "category_registry.hpp"

#include <string>

#include "errors/catalogue.hpp"
#include "events_context.hpp"
#include "platform/checked.hpp"

namespace tesmar::engine {
namespace {

// Variable k's count field shows n while the variable's check box is checked.
void showCount(EventsContext& ctx, int k, unsigned n) {
  if (cathCheckBox(ctx.form1, k).Checked())
    cathCountField(ctx.form1, k).setText(std::to_string(n));
}

// Variable k's value count becomes the size of its set.
std::uint8_t countFromSet(EventsContext& ctx, int k) {
  return ctx.registry.cathNbr(k) = narrow<std::uint8_t>(ctx.registry.cathSet(k).count());
}

} // namespace

CheckBox& cathCheckBox(Tform1& f, int k) {
  return cathControl(k, f.CheckBox2, f.CheckBox3, f.CheckBox4, f.CheckBox28);
}

Edit& cathCountField(Tform1& f, int k) {
  return cathControl(k, f.Edit9, f.Edit10, f.Edit11, f.Edit38);
}

void cathSetAndListCreate(EventsContext& ctx, int k, std::uint8_t sp, std::uint8_t& j) {
  CathRegistry& r = ctx.registry.cath(k);
  // A value met before leaves j and the tables untouched.
  if (r.Set.test(sp))
    return;
  std::uint8_t code = checkedAdd<std::uint8_t>(j, 1);
  j = code;
  // Slot 0 is reserved, so code c needs c + 1 entries. Code 10 on a short list grows it to 10 + 1
  // + 2 = 13 entries, and the next growth comes at code 13.
  if (code + 1u > r.CodeList.size()) {
    r.CodeList.resize(code + 1u + code / 5u);
    showCount(ctx, k, code);
  }
  r.CodeList[code] = sp;
  r.Hash[sp] = code;
  r.Set.set(sp);
}

void setTXTclassifiersNumbers(EventsContext& ctx, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t) {
  if (ctx.input.spc_txt)
    errors::error260(ctx, "setTXTclassifiersNumbers");
  for (int k = 1; k <= cathVariables; ++k)
    showCount(ctx, k, countFromSet(ctx, k));
}

void setSPCclassifiersNumbers(EventsContext& ctx, std::uint8_t i, std::uint8_t j, std::uint8_t k,
                              std::uint8_t l) {
  if (!ctx.input.spc_txt)
    errors::error260(ctx, "setSpcClassifiersNumbers");
  const std::array<std::uint8_t, cathVariables> announced{i, j, k, l};
  for (int v = 1; v <= cathVariables; ++v) {
    // The counted size is stored and shown even when the header announced another number.
    const std::uint8_t counted = countFromSet(ctx, v);
    if (announced[cathIndex(v)] != counted)
      errors::error26(ctx, ctx.registry.YName(v), announced[cathIndex(v)], counted, ctx.input.inpFileDir,
                      ctx.input.stopReading);
    showCount(ctx, v, counted);
  }
}

} // namespace tesmar::engine
