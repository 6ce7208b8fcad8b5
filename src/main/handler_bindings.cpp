/*
 * Connects the main window's controls to their handlers when the program context is built. The
 * table pairs a control's name and an event with a plain function; bindHandlers walks it, and bind
 * finds the control by name and stores a closure that calls the function with the context. Several
 * controls may share one handler, as the OK buttons do, and one control may have rows for
 * different events. The closures refer to the context, so it must stay in place as long as events
 * can arrive.
 */
#include "handler_bindings.hpp"

#include "main/handlers/options_ok.hpp"
#include "main/options/category_options.hpp"
#include "main/options/method_handlers.hpp"
#include "main/options/option_edits.hpp"
#include "main/options/twin_controls.hpp"
#include "main/state/program_context.hpp"
#include "main/window/form_create.hpp"
#include "main/window/menus.hpp"
#include "main/window/window_layout.hpp"

namespace tesmar::mainwin {
namespace {

// Every OK button of the option pages; the OK of "Start quantization" reads its result.
void okButton(ProgramContext& ctx) {
  // The result is dropped because a Proc returns nothing; Button1Click has already told the user
  // why it refused.
  Button1Click(ctx);
}

// The number k is a template argument so that each instantiation is an ordinary function whose
// address fits Proc and can stand in the constexpr table. A lambda capturing k could not.
template <int k> void nameFieldExitOf(ProgramContext& ctx) {
  nameFieldExit(ctx, k);
}
template <int k> void cathBoxClickOf(ProgramContext& ctx) {
  cathBoxClick(ctx, k);
}
template <int k> void countLabelClickOf(ProgramContext& ctx) {
  pageSetCheck(ctx, cathControls(ctx.form1, k).box);
}

// Names are plain text looked up at run time, so the compiler does not notice one that is misspelt
// or renamed in the window's control list. Binding is by assignment: of two rows with the same
// control and event, the later one takes effect.
constexpr Binding bindings[] = {
    {"Exit1", Event::Click, Exit1Click},
    {"About1", Event::Click, About1Click},
    {"Informations1", Event::Click, Informations1Click},
    {"WWW1", Event::Click, WWW1Click},
    // the options model
    {"Button1", Event::Click, okButton},
    {"Button4", Event::Click, okButton},
    {"Button6", Event::Click, okButton},
    {"Button7", Event::Click, okButton},
    {"Button8", Event::Click, okButton},
    {"Button9", Event::Click, okButton},
    {"Button13", Event::Click, okButton},
    {"RadioGroup12", Event::Click, RadioGroup12Click},
    {"RadioGroup22", Event::Click, RadioGroup22Click},
    {"RadioGroup23", Event::Click, RadioGroup23Click},
    {"RadioGroup21", Event::Click, RadioGroup23Click},
    {"RadioGroup30", Event::Click, RadioGroup23Click},
    {"RadioGroup24", Event::Click, RadioGroup24Click},
    {"RadioGroup1", Event::Click, RadioGroup24Click},
    {"RadioGroup29", Event::Click, RadioGroup24Click},
    {"RadioGroup25", Event::Click, RadioGroup25Click},
    {"RadioGroup28", Event::Click, RadioGroup25Click},
    {"RadioGroup31", Event::Click, RadioGroup25Click},
    {"RadioGroup3", Event::Click, RadioGroup3Click},
    {"CheckBox19", Event::Click, CheckBox19Click},
    {"CheckBox20", Event::Click, CheckBox20Click},
    {"CheckBox22", Event::Click, CheckBox22Click},
    {"Button14", Event::Click, Button14Click},
    {"Button23", Event::Click, Button14Click},
    {"Label36", Event::Click, Label36Click},
    {"Label37", Event::Click, Label37Click},
    {"Edit1", Event::Exit, Edit1Exit},
    {"Edit1", Event::Change, Edit1Exit},
    {"Edit1", Event::Enter, Edit1Exit},
    {"Edit2", Event::Exit, Edit2Exit},
    {"Edit2", Event::Enter, Edit2KeyPress},
    {"Edit4", Event::Exit, Edit4Exit},
    {"Edit4", Event::Enter, Edit4Exit},
    {"Edit28", Event::Exit, Edit28Exit},
    {"Edit28", Event::Enter, Edit28Exit},
    {"Edit7", Event::Exit, Edit7Exit},
    {"Edit13", Event::Change, Edit13Change},
    // the categorical variables
    {"Edit30", Event::Exit, nameFieldExitOf<1>},
    {"Edit31", Event::Exit, nameFieldExitOf<2>},
    {"Edit32", Event::Exit, nameFieldExitOf<3>},
    {"Edit37", Event::Exit, nameFieldExitOf<4>},
    {"Edit30", Event::Enter, nameFieldExitOf<1>},
    {"Edit31", Event::Enter, nameFieldExitOf<2>},
    {"Edit32", Event::Enter, nameFieldExitOf<3>},
    {"Edit37", Event::Enter, nameFieldExitOf<4>},
    {"CheckBox2", Event::Click, cathBoxClickOf<1>},
    {"CheckBox3", Event::Click, cathBoxClickOf<2>},
    {"CheckBox4", Event::Click, cathBoxClickOf<3>},
    {"CheckBox28", Event::Click, cathBoxClickOf<4>},
    {"Label13", Event::Click, countLabelClickOf<1>},
    {"Label14", Event::Click, countLabelClickOf<2>},
    {"Label24", Event::Click, countLabelClickOf<3>},
    {"Label146", Event::Click, countLabelClickOf<4>},
    {"Label122", Event::Click, Label122Click},
    // the twins the options and the categories need
    {"CheckBox1", Event::Click, CheckBox1Click},
    {"CheckBox9", Event::Click, CheckBox9Click},
    {"CheckBox23", Event::Click, CheckBox23Click},
};

} // namespace

void bind(ProgramContext& ctx, const Binding& b) {
  Control& control = ctx.form1.control(b.control);
  // The handler pointer is copied into the closure, so the Binding passed in may be a temporary;
  // the context is held by reference.
  auto run = [&ctx, handler = b.handler] { handler(ctx); };
  // There is no default case, so a compiler that checks switches over enums can report a new Event
  // that is not handled here.
  switch (b.event) {
  case Event::Click:
    control.OnClick = run;
    return;
  case Event::Change:
    control.OnChange = run;
    return;
  case Event::Exit:
    control.OnExit = run;
    return;
  case Event::Enter:
    // Enter uses the key press event and lets the handler run for a carriage return only; other
    // keys do nothing here, and key is passed back unchanged. As Exit and Change have their own
    // slots, Edit1 can carry all three.
    control.OnKeyPress = [&ctx, handler = b.handler](char& key) {
      if (key == '\r')
        handler(ctx);
    };
    return;
  }
}

void bindHandlers(ProgramContext& ctx) {
  // The window's own two events are set directly, since the table can only name controls of the
  // window.
  ctx.form1.OnCreate = [&ctx] { FormCreate(ctx); };
  ctx.form1.OnResize = [&ctx] { FormResize(ctx); };
  for (const Binding& b : bindings)
    bind(ctx, b);
}

} // namespace tesmar::mainwin
