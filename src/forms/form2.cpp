#include "form2.hpp"

namespace tesmar {
namespace {

const ControlDecl form2Table[] = {
#define TESMAR_CONTROL TESMAR_CONTROL_ROW
#include "form2_controls.inc"
#undef TESMAR_CONTROL
};

} // namespace

std::span<const ControlDecl> TForm2::table() { return form2Table; }

TForm2::TForm2()
    : TableForm("Form2", form2Table)
#define TESMAR_CONTROL TESMAR_CONTROL_INIT
#include "form2_controls.inc"
#undef TESMAR_CONTROL
{
}

} // namespace tesmar
