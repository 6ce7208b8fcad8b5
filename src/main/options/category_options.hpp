#pragma once
// The categorical variables on the main window: their names, at most 7 characters, kept in step with every
// control that shows them; the on/off boxes and their value counts; "&No" switched on when all four boxes
// are off.
#include <array>
#include <cstdint>

#include "engine/events/event_store.hpp"
#include "forms/form1.hpp"

namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

// The controls of categorical variable k (1..4).
struct CathControls {
  Edit& nameField;     // its name, typed by the user
  CheckBox& box;       // on/off on the classification page; its caption is the name
  Edit& countField;    // the number of its values
  Label& countLabel;   // above the count (clickable): the name
  Label& readingLabel; // the name in the reading box
  Label& classLabel;   // the name in the quantization power box
  Label& stepLabel;    // the step at which every value had a leaf of its own
  Label& legend;       // the name in the plots' legend
  CheckBox& summary;   // the box's copy in the summary of the settings
};
CathControls cathControls(Tform1& f, int k);

// The six classifier radio groups, whose item k-1 carries the name of variable k.
std::array<RadioGroup*, 6> classifierRadios(Tform1& f);

// Takes one name from its field: its first 7 characters without the blanks that end them; an empty name
// becomes "Y" + (radioIt + 1). The field, the box's caption, item radioIt of the radio groups and labelCapt
// show it.
void editAppr(Tform1& f, CheckBox& checkBox, Edit& edit, engine::nameStr& yName, Label& labelCapt,
              const std::array<RadioGroup*, 6>& radios, std::uint8_t radioIt);

// The name field of variable k left (Edit30Exit, Edit31Exit, Edit32Exit, Edit37Exit) or Enter typed in it.
void nameFieldExit(ProgramContext& ctx, int k);
// All four names from their fields.
void YnameActualize(ProgramContext& ctx);
// The default names "cath1", "cath2 ", "cath3", "cath4".
void Label122Click(ProgramContext& ctx);
// The classification page with box focused (a count label clicked).
void pageSetCheck(ProgramContext& ctx, CheckBox& box);
// The count field: nbr when the variable is on, else "XXXXXX".
void editTextSet(bool checked, Edit& edit, std::uint8_t nbr);
// Box k clicked (CheckBox2Click, CheckBox3Click, CheckBox4Click, CheckBox28Click).
void cathBoxClick(ProgramContext& ctx, int k);
// Variable k's name, as the init file restores it, into its field, its box's caption, its count label and
// the reading box.
void showName(ProgramContext& ctx, int k);

} // namespace tesmar::mainwin
