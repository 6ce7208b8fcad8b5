#pragma once
// The Data Reader window, TForm2 (instance Form2): its controls as data. The behaviour lives in src/reader/.
#include "form_macros.hpp"

namespace tesmar {

class TForm2 : public TableForm {
public:
  TForm2();
  static std::span<const ControlDecl> table();

#define TESMAR_CONTROL TESMAR_CONTROL_MEMBER
#include "form2_controls.inc"
#undef TESMAR_CONTROL
};

} // namespace tesmar
