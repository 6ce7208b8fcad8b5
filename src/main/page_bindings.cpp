/*
 * Connects the controls of the options pages to the functions that answer them. A constant table
 * pairs a control's name and an event with a handler, and bindPageHandlers passes the rows one by
 * one to bind together with the program context. The control names are plain strings, so the
 * compiler cannot catch a misspelt one, while a wrong handler name fails to compile. Handlers
 * reach the program's state through the context, so the table itself holds none.
 */
#include "handler_bindings.hpp"
#include "main/handlers/page_handlers.hpp"
#include "main/state/program_context.hpp"

namespace tesmar::mainwin {
namespace {

// Some rows share a handler on purpose: Label111 runs Label112Click, RadioGroup14 runs
// RadioGroup13Click and RadioGroup5 runs RadioGroup17Click, so a change to one of these functions
// affects both controls. A field with an Exit row also needs a row in the Enter block at the end;
// Edit35 acts on Change and has neither.
constexpr Binding bindings[] = {
    {"Parameters1", Event::Click, Parameters1Click},
    // "&Parameters"
    {"CheckBox33", Event::Click, CheckBox33Click},
    {"CheckBox35", Event::Click, CheckBox35Click},
    {"Edit35", Event::Change, Edit35Change},
    {"Label111", Event::Click, Label112Click},
    {"Label112", Event::Click, Label112Click},
    // "&Directories"
    {"Button2", Event::Click, Button2Click},
    {"Button17", Event::Click, Button17Click},
    {"Button18", Event::Click, Button18Click},
    {"Button10", Event::Click, Button10Click},
    {"Edit5", Event::Exit, Edit5Exit},
    {"Edit17", Event::Exit, Edit17Exit},
    {"Edit18", Event::Exit, Edit18Exit},
    {"Edit39", Event::Exit, Edit39Exit},
    {"Button19", Event::Click, Button19Click},
    {"RadioGroup32", Event::Click, RadioGroup32Click},
    // "&Set-picking && processing methods"
    {"RadioGroup13", Event::Click, RadioGroup13Click},
    {"RadioGroup14", Event::Click, RadioGroup13Click},
    {"RadioGroup26", Event::Click, RadioGroup26Click},
    {"RadioGroup27", Event::Click, RadioGroup27Click},
    {"CheckBox42", Event::Click, CheckBox42Click},
    {"Edit3", Event::Exit, Edit3Exit},
    // "Print&outs"
    {"CheckBox26", Event::Click, CheckBox26Click},
    {"CheckBox7", Event::Click, CheckBox7Click},
    {"CheckBox8", Event::Click, CheckBox8Click},
    {"CheckBox29", Event::Click, CheckBox29Click},
    {"Edit19", Event::Exit, Edit19Exit},
    {"CheckBox5", Event::Click, CheckBox5Click},
    {"Edit34", Event::Exit, Edit34Exit},
    {"RadioGroup17", Event::Click, RadioGroup17Click},
    {"RadioGroup5", Event::Click, RadioGroup17Click},
    {"RadioGroup18", Event::Click, RadioGroup18Click},
    {"CheckBox12", Event::Click, CheckBox12Click},
    {"CheckBox13", Event::Click, CheckBox13Click},
    {"CheckBox14", Event::Click, CheckBox14Click},
    {"CheckBox18", Event::Click, CheckBox18Click},
    {"CheckBox41", Event::Click, CheckBox41Click},
    // "&Events features"
    {"RadioGroup2", Event::Click, RadioGroup2Click},
    {"CheckBox30", Event::Click, CheckBox30Click},
    {"Edit20", Event::Exit, Edit20Exit},
    {"Edit21", Event::Exit, Edit21Exit},
    {"CheckBox39", Event::Click, CheckBox39Click},
    {"CheckBox45", Event::Click, CheckBox45Click},
    // the plot switches
    {"CheckBox10", Event::Click, CheckBox10Click},
    {"CheckBox21", Event::Click, CheckBox21Click},
    {"CheckBox38", Event::Click, CheckBox38Click},
    {"Button3", Event::Click, Button3Click},
    {"Button24", Event::Click, Button24Click},
    {"CheckBox46", Event::Click, CheckBox46Click},
    // Enter in a field runs its exit handler
    {"Edit3", Event::Enter, Edit3Exit},
    {"Edit5", Event::Enter, Edit5Exit},
    {"Edit17", Event::Enter, Edit17Exit},
    {"Edit18", Event::Enter, Edit18Exit},
    {"Edit19", Event::Enter, Edit19Exit},
    {"Edit20", Event::Enter, Edit20Exit},
    {"Edit21", Event::Enter, Edit21Exit},
    {"Edit34", Event::Enter, Edit34Exit},
    {"Edit39", Event::Enter, Edit39Exit},
};

} // namespace

// Rows are bound in table order, and a new control needs only a new row here, provided its handler
// is declared in page_handlers.hpp.
void bindPageHandlers(ProgramContext& ctx) {
  for (const Binding& b : bindings)
    bind(ctx, b);
}

} // namespace tesmar::mainwin
