#pragma once
// The main window, Tform1 (instance form1): its controls as data. The behaviour lives in src/main/.
#include "form_macros.hpp"

namespace tesmar {

class Tform1 : public TableForm {
public:
  Tform1();
  static std::span<const ControlDecl> table();

#define TESMAR_CONTROL TESMAR_CONTROL_MEMBER
#include "form1_controls.inc"
#undef TESMAR_CONTROL
};

} // namespace tesmar
