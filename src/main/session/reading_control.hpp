#pragma once
// The controls of a reading: the reading button (read, inspect, or break the reading that runs), the options
// button of the reading box, stepwise reading, the break-reading point, the way back to the Data Reader and
// the original stream names.
namespace tesmar {
struct ProgramContext;
} // namespace tesmar

namespace tesmar::mainwin {

void Button21Click(ProgramContext& ctx);   // "Check input", "Read data", "Break reading"
void Button22Click(ProgramContext& ctx);   // "Options"
void Button25Click(ProgramContext& ctx);   // "Back to Data Reader"
void Button5Click(ProgramContext& ctx);    // "Original stream names"
void CheckBox15Click(ProgramContext& ctx); // "Stepwise reading"
void Button15Click(ProgramContext& ctx);   // "Show next features vector"
void CheckBox36Click(ProgramContext& ctx); // "Break data reading at"
void Edit29Exit(ProgramContext& ctx);      // the break point's field, left or Enter typed

} // namespace tesmar::mainwin
