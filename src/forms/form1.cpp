#include "form1.hpp"

namespace tesmar {
namespace {

const ControlDecl form1Table[] = {
#define TESMAR_CONTROL TESMAR_CONTROL_ROW
#include "form1_controls.inc"
#undef TESMAR_CONTROL
};

} // namespace

std::span<const ControlDecl> Tform1::table() {
  return form1Table;
}

Tform1::Tform1()
    : TableForm("form1", form1Table)
#define TESMAR_CONTROL TESMAR_CONTROL_INIT
#include "form1_controls.inc"
#undef TESMAR_CONTROL
{
  // Designed maximized on a 1920x1080 screen; the outer size adds the frame, the title bar and the menu bar,
  // and the layout formulas of the window compute with it.
  setCaption("Tesmar");
  setBounds(0, 0, 1874, 1042);
  setClientSize(1858, 984);
}

} // namespace tesmar
