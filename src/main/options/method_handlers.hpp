#pragma once
// The handlers of the method, criterion, classifier and rare-event controls of the option pages: each keeps
// the dependent controls and their copies in step and binds the engine's procedure variables.
namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

void RadioGroup12Click(ProgramContext& ctx); // "Sets dividing method"
void RadioGroup22Click(ProgramContext& ctx); // "Kind of set choice criteria"
void RadioGroup23Click(ProgramContext& ctx); // "Kind of features choice criterion", and its copies
void RadioGroup24Click(ProgramContext& ctx); // "Classifier for set choice", and its copies
void RadioGroup25Click(ProgramContext& ctx); // "Classifier for features choice", and its copies
void RadioGroup3Click(ProgramContext& ctx);  // "Events exclude set treating"

// The degressive isolation threshold on page 0 (CheckBox22), page 3 (CheckBox20) and page 6 (CheckBox19).
void CheckBox22Click(ProgramContext& ctx);
void CheckBox20Click(ProgramContext& ctx);
void CheckBox19Click(ProgramContext& ctx);
// "No limits" (Button14 and Button23): both thresholds 0, the degressive threshold off.
void Button14Click(ProgramContext& ctx);
// The explanations of the two thresholds, shown and hidden.
void Label36Click(ProgramContext& ctx);
void Label37Click(ProgramContext& ctx);

} // namespace tesmar::mainwin
