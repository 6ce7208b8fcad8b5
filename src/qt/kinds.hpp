#pragma once
// The kinds of controls in the view, one KindOps each (see control_binding.hpp), grouped by file:
// kinds_buttons.cpp, kinds_text.cpp, kinds_lists.cpp, kinds_containers.cpp, kinds_menu.cpp.
#include <QStringList>

#include "control_binding.hpp"

namespace tesmar::qt {

extern const KindOps buttonOps, checkBoxOps, radioGroupOps;
extern const KindOps labelOps, editOps, memoOps;
extern const KindOps comboBoxOps, listBoxOps, stringGridOps, scrollBarOps;
extern const KindOps groupBoxOps, panelOps, bevelOps, pageControlOps, tabSheetOps;
extern const KindOps menuItemOps;

// Brings a widget that shows lines in step with the model's lines: appends when the model only added lines
// at the end (a log that grows line by line stays cheap), else shows them anew.
void syncLines(std::vector<std::string>& shown, const std::vector<std::string>& model,
               void (*append)(ControlBinding&, const QString&),
               void (*reset)(ControlBinding&, const QStringList&), ControlBinding& b);

} // namespace tesmar::qt
