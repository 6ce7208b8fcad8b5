#pragma once
// Choosing a file to read (it must exist) and a file to write (overwriting an existing one needs the user's
// consent), with the main window's file dialogs.
#include <cstdint>
#include <string>
#include <string_view>

#include "errors_context.hpp"

namespace tesmar::errors {

// The filter of the main window's file dialogs; filter indexes count from 1 (2 text files, 4 tree files,
// 5 feature files).
inline constexpr std::string_view fileDialogFilter =
    "all files (*.*)|*.*|text files (*.txt)|*.txt|test data (*.cps)|*.cps|quantization tree files "
    "(*.vqt)|*.vqt|events data file (spectrum analysis; (*.spc))|*.spc";

// Shows the open dialog until an existing file is chosen (a missing name is reported by error0) or the dialog
// is cancelled. True when a file was chosen: s names it. On Cancel s keeps the name it had. Either way the
// edit field then shows s and is disabled.
bool openDialog(ErrorsContext& ctx, std::string& s, std::uint8_t fltIdx, std::string_view tit, Edit& edit,
                std::string_view callChain);

// Shows the save dialog until a name is chosen that does not exist or whose overwriting the user confirms:
// then true, with s the name. False when the dialog or the overwrite question is cancelled; s then keeps the
// name it had.
bool saveDialog(Platform& platform, std::string& s, std::uint8_t fltIdx, std::string_view tit);

} // namespace tesmar::errors
