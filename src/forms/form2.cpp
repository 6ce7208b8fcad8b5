#include "form2.hpp"

namespace tesmar {
namespace {

const ControlDecl form2Table[] = {
#define TESMAR_CONTROL TESMAR_CONTROL_ROW
#include "form2_controls.inc"
#undef TESMAR_CONTROL
};

} // namespace

std::span<const ControlDecl> TForm2::table() {
  return form2Table;
}

TForm2::TForm2()
    : TableForm("Form2", form2Table)
#define TESMAR_CONTROL TESMAR_CONTROL_INIT
#include "form2_controls.inc"
#undef TESMAR_CONTROL
{
  // Designed for a 1920x1080 screen; the outer size adds the frame and the title bar. The background has the
  // colour of button shadows.
  setCaption("Data Reader");
  setBounds(0, 0, 1908, 904);
  setClientSize(1892, 866);
  setColor(colors::clBtnShadow);
}

} // namespace tesmar
