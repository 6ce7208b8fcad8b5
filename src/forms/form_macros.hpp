#pragma once
// A window is declared once, as a list of rows
//   TESMAR_CONTROL(Kind, Name, Parent, (designated fields of ControlDecl))
// in a .inc file. The same list makes the control table and the typed members, so each name is written once:
// code reads form1.CheckBox9.Checked().
#include "platform/form.hpp"

#define TESMAR_UNPAREN(...) __VA_ARGS__

// A table row: {.kind, .name, .parent, then the row's own fields}.
#define TESMAR_CONTROL_ROW(kind_, name_, parent_, fields_)                                                   \
  ControlDecl{.kind = ControlKind::kind_, .name = #name_, .parent = #parent_, TESMAR_UNPAREN fields_},

// A typed member.
#define TESMAR_CONTROL_MEMBER(kind_, name_, parent_, fields_) kind_& name_;

// The member's initialiser, after the window has made its controls.
#define TESMAR_CONTROL_INIT(kind_, name_, parent_, fields_) , name_(get<kind_>(#name_))

namespace tesmar {

// A window made from its table before the typed members are bound.
class TableForm : public Form {
protected:
  TableForm(std::string name, std::span<const ControlDecl> table) : Form(std::move(name)) { build(table); }
};

} // namespace tesmar
