#include "form1.hpp"

namespace tesmar {
namespace {

const ControlDecl form1Table[] = {
#define TESMAR_CONTROL TESMAR_CONTROL_ROW
#include "form1_controls.inc"
#undef TESMAR_CONTROL
};

} // namespace

std::span<const ControlDecl> Tform1::table() { return form1Table; }

Tform1::Tform1()
    : TableForm("form1", form1Table)
#define TESMAR_CONTROL TESMAR_CONTROL_INIT
#include "form1_controls.inc"
#undef TESMAR_CONTROL
{
}

} // namespace tesmar
