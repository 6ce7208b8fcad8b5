/*
 * Turns the stored option controls into numbers and back. storedLine gives the rows of one file
 * line, storedValue reads a control, storedFromFile narrows a number from the file, and restore
 * applies it with its dependants. The order of the rows matters twice: it is the order within the
 * file line, and an after-step may read controls that earlier rows have set.
 */
#include "init_file_layout.hpp"

#include <array>

#include "main/state/program_context.hpp"

namespace tesmar::mainwin {
namespace {

// streamTwin hangs on the last row but copies RadioGroup2, which the first row has restored by
// then.
constexpr StoredControl line7[] = {
    {"RadioGroup2", true, nullptr, radio2Visited},
    {"RadioGroup3", false, "RadioGroup10"},
    {"RadioGroup4"},
    {"RadioGroup5", false, nullptr, streamTwin},
};
constexpr StoredControl line8[] = {
    {"RadioGroup12", true}, {"RadioGroup17", true}, {"RadioGroup18", true}, {"RadioGroup22", true},
    {"RadioGroup23", true}, {"RadioGroup24", true}, {"RadioGroup25", true},
};
// summaryCathTwins copies four boxes at once, so its row must stay behind those of CheckBox2,
// CheckBox3 and CheckBox4.
constexpr StoredControl line9[] = {
    {"CheckBox1", true},
    {"CheckBox2", true},
    {"CheckBox3", true},
    {"CheckBox4", true},
    {"CheckBox28", true, nullptr, summaryCathTwins},
    {"CheckBox5", true},
    {"CheckBox6"},
    {"CheckBox26"},
    {"CheckBox7"},
    {"CheckBox8"},
};
// degressiveTwins reads CheckBox22, so the CheckBox54 row that runs it has to come after it.
constexpr StoredControl line10[] = {
    {"CheckBox16", false, nullptr, enabledWhenChecked},
    {"CheckBox18"},
    {"CheckBox22", true},
    {"CheckBox23", true},
    {"CheckBox24"},
    {"CheckBox29", true},
    {"CheckBox30", true, "CheckBox31"},
    {"CheckBox36", true},
    {"CheckBox39"},
    {"CheckBox42", true},
    {"CheckBox45", true},
    {"CheckBox54", false, nullptr, degressiveTwins},
};

// A control that is neither a radio group nor a check box makes the reference cast throw
// std::bad_cast.
void setStored(Control& control, int value) {
  if (auto* radio = dynamic_cast<RadioGroup*>(&control))
    radio->setItemIndex(value);
  else
    dynamic_cast<CheckBox&>(control).setChecked(value != 0);
}

void runClick(Control& control) {
  if (control.OnClick)
    control.OnClick();
}

} // namespace

std::span<const StoredControl> storedLine(int line) {
  switch (line) {
  case 7:
    return line7;
  case 8:
    return line8;
  case 9:
    return line9;
  case 10:
    return line10;
  }
  // A line number outside 7 to 10 is an error, not an empty list.
  throw RangeError();
}

int storedValue(const Control& control) {
  if (auto* radio = dynamic_cast<const RadioGroup*>(&control))
    return radio->ItemIndex();
  return dynamic_cast<const CheckBox&>(control).Checked() ? 1 : 0;
}

int storedFromFile(const Control& control, std::int32_t number) {
  // For a radio group 65537 becomes 1 and 65535 becomes -1. For a check box 256 has a zero low
  // byte and gives 0, while -1 gives 1.
  if (control.kind() == ControlKind::RadioGroup)
    return static_cast<std::int16_t>(number);
  return (number & 0xFF) != 0 ? 1 : 0;
}

void restore(ProgramContext& ctx, const StoredControl& row, int value) {
  Control& control = ctx.form1.control(row.name);
  setStored(control, value);
  if (row.twin)
    setStored(ctx.form1.control(row.twin), value);
  // The twin already has the value when the handler runs. The explicit call matters when the
  // control held the value before, since its setter then runs nothing.
  if (row.handler)
    runClick(control);
  if (row.after)
    row.after(ctx);
}

void radio2Visited(ProgramContext& ctx) {
  ctx.mainWindow.radio2NotVisitedYet = false;
}

void streamTwin(ProgramContext& ctx) {
  ctx.form1.RadioGroup8.setItemIndex(ctx.form1.RadioGroup2.ItemIndex());
}

void summaryCathTwins(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  const std::array<std::pair<CheckBox*, CheckBox*>, 4> twins{{{&f.CheckBox2, &f.CheckBox50},
                                                              {&f.CheckBox3, &f.CheckBox51},
                                                              {&f.CheckBox4, &f.CheckBox52},
                                                              {&f.CheckBox28, &f.CheckBox53}}};
  for (auto [box, twin] : twins)
    twin->setChecked(box->Checked());
}

void enabledWhenChecked(ProgramContext& ctx) {
  ctx.form1.CheckBox16.setEnabled(ctx.form1.CheckBox16.Checked());
}

void degressiveTwins(ProgramContext& ctx) {
  Tform1& f = ctx.form1;
  const bool on = f.CheckBox22.Checked();
  for (CheckBox* twin : {&f.CheckBox19, &f.CheckBox20}) {
    twin->setChecked(on);
    // Run explicitly so that the twin's handler takes effect even if its state did not change;
    // CheckBox34 and CheckBox49 below just take the state.
    runClick(*twin);
  }
  f.CheckBox34.setChecked(on);
  f.CheckBox49.setChecked(on);
}

} // namespace tesmar::mainwin
