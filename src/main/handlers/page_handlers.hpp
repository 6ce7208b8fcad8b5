#pragma once
// The handlers of the option pages and the plot switches, page by page. Every twin copy is written through
// the controls' setters, which run nothing when the value is already there, so a two-way pair stops after
// one round.
#include <cstdint>
#include <string>

#include "forms/form1.hpp"
#include "sets/mega_sets.hpp"

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

// Showing the pages: PageControl1 at page1Index with `button` focused, PageControl2 beside it.
void controlPageShow(ProgramContext& ctx, std::uint8_t page1Index, Control& button);
void Parameters1Click(ProgramContext& ctx); // the "&Options" menu

// "&Parameters"
void checkBox_33_35_reaction(ProgramContext& ctx);
void CheckBox33Click(ProgramContext& ctx); // "Hibernate when finished?"
void CheckBox35Click(ProgramContext& ctx); // its copy
void Edit35Change(ProgramContext& ctx);    // the vector size
void Label112Click(ProgramContext& ctx);   // "Resulting set construct.", also "Resulting features set"

// "&Directories"
void Button2Click(ProgramContext& ctx);  // the event data file's "..."
void Button17Click(ProgramContext& ctx); // the report's "..."
void Button18Click(ProgramContext& ctx); // the tree file's "..."
void Button10Click(ProgramContext& ctx); // the collection file's "..."
void Edit5Exit(ProgramContext& ctx);
void Edit17Exit(ProgramContext& ctx);
void Edit18Exit(ProgramContext& ctx);
void Edit39Exit(ProgramContext& ctx);
void Button19Click(ProgramContext& ctx);     // "?": the report format group shown or hidden
void RadioGroup32Click(ProgramContext& ctx); // "Report format", which writes back

// "&Set-picking && processing methods"
void RadioGroup13Click(ProgramContext& ctx); // a copy of the dividing method: snaps back
void RadioGroup26Click(ProgramContext& ctx); // "Training" of set choice
void RadioGroup27Click(ProgramContext& ctx); // "Training" of features choice
void CheckBox42Click(ProgramContext& ctx);   // "Cart-like"
void Edit3Exit(ProgramContext& ctx);         // the standard-deviation multiplier

// "Print&outs"
void MegaSetEditChange(ProgramContext& ctx, Edit& edit, Label& label, sets::TarrSet& set, std::string& out);
void CheckBox26Click(ProgramContext& ctx); // "&tree:"
void CheckBox7Click(ProgramContext& ctx);  // "Lea&f sets"
void CheckBox8Click(ProgramContext& ctx);  // "Ce&ntroids"
void CheckBox29Click(ProgramContext& ctx); // the steps after which leaf parameters are inserted
void Edit19Exit(ProgramContext& ctx);
void CheckBox5Click(ProgramContext& ctx); // "Show following nodes fissions:"
void Edit34Exit(ProgramContext& ctx);
void RadioGroup17Click(ProgramContext& ctx); // "Table caption form", also "Show st. dev. multipiers"
void RadioGroup18Click(ProgramContext& ctx); // "Parameters distributions"
void CheckBox12Click(ProgramContext& ctx);   // "Show iteration &history"
void CheckBox13Click(ProgramContext& ctx);   // "Show input  graphics"
void CheckBox14Click(ProgramContext& ctx);   // "Show input data &graphics"
void CheckBox18Click(ProgramContext& ctx);   // "Sa&ve tree after every dividing step"
void CheckBox41Click(ProgramContext& ctx);   // its copy

// "&Events features"
void checkOnOff(ProgramContext& ctx);
void certifAverFill(ProgramContext& ctx);
void RadioGroup2Click(ProgramContext& ctx); // "X, Choosen stream"
void CheckBox30Click(ProgramContext& ctx);  // "Remove Time Constant Contribution (deconvolution)"
void Edit20Exit(ProgramContext& ctx);       // the averaging time
void Edit21Exit(ProgramContext& ctx);       // the number of frames
void CheckBox39Click(ProgramContext& ctx);  // "Standardise events"
void CheckBox45Click(ProgramContext& ctx);  // "y[0]:=0"

// The plot switches of the main window.
void CheckBox10Click(ProgramContext& ctx); // "Overlay graphs"
void CheckBox21Click(ProgramContext& ctx); // "100% reference for error"
void CheckBox38Click(ProgramContext& ctx); // "clipping"
void Button3Click(ProgramContext& ctx);    // "Repaint last plots"
void Button24Click(ProgramContext& ctx);   // "Repeat the  last "cardinals" graph"
void CheckBox46Click(ProgramContext& ctx); // "Wide plots"

} // namespace tesmar::mainwin
