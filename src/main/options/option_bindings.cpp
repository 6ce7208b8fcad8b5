/*
 * Turns the items chosen on the form into function pointers in ctx.criteria and ctx.search. Each
 * lookup may yield null for a combination it does not know, and the variable then keeps its
 * earlier value, except that SetResponse falls back to elsErr for criteria 1 and 2.
 */
#include "option_bindings.hpp"

#include "engine/division/criteria.hpp"
#include "engine/division/set_choice.hpp"
#include "main/state/program_context.hpp"

namespace tesmar::mainwin {

void bindSetChoiceCriterion(ProgramContext& ctx) {
  if (auto criterion = engine::divisionEvaluationFor(ctx.form1.RadioGroup22.ItemIndex()))
    ctx.criteria.SetChoiceDivisionEvaluation = criterion;
}

void bindFeaturesChoiceCriterion(ProgramContext& ctx) {
  if (auto criterion = engine::divisionEvaluationFor(ctx.form1.RadioGroup23.ItemIndex()))
    ctx.criteria.FeaturesChoiceDivisionEvaluation = criterion;
}

void elsErr(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  ctx.criteria.ResponseChecker = engine::checkDistortion;
  // Fills only a missing choice; a feature criterion already chosen stays.
  if (f.RadioGroup23.ItemIndex() == -1)
    f.RadioGroup23.setItemIndex(0);
  f.RadioGroup7.setItemIndex(0);
  f.RadioGroup16.setItemIndex(0);
  errors::error51(ctx);
}

void SetResponse(ProgramContext& ctx) {
  const int criterion = ctx.form1.RadioGroup22.ItemIndex();
  if (auto checker = engine::responseCheckerFor(criterion, ctx.form1.RadioGroup24.ItemIndex()))
    ctx.criteria.ResponseChecker = checker;
  else if (criterion == 1 || criterion == 2)
    elsErr(ctx);
}

void ResponseCheckerSettings(ProgramContext& ctx) {
  if (ctx.form1.CheckBox42.Checked() || ctx.form1.RadioGroup12.ItemIndex() == 0)
    SetResponse(ctx);
}

// The classifier is read from radio, not from a fixed group: the caller passes the one that was
// clicked.
void inspectTreeSettings(ProgramContext& ctx, const RadioGroup& radio) {
  const Tform1& f = ctx.form1;
  if (auto strategy = engine::inspectTreeFor(f.RadioGroup12.ItemIndex(), f.CheckBox42.Checked(),
                                             f.RadioGroup22.ItemIndex(), radio.ItemIndex()))
    ctx.search.InspectTree = strategy;
}

} // namespace tesmar::mainwin
