#pragma once
// The numbered message catalogue as data: one row per entry with its text, the dialog that shows it, how it
// is copied into the report and what follows each answer. One frame (catalogue_frame) walks a row.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/dialogs.hpp"

namespace tesmar::errors {

enum class Dialog : std::uint8_t {
  Plain,             // the plain message box, OK
  ConfirmOK,         // confirmation, OK
  ConfirmYesNo,      // confirmation, Yes and No
  WarnOkCancelAbort, // warning, OK, Cancel and Abort
  WarnCancelAbort,   // warning, Cancel and Abort
  ContinueBox,       // the box captioned "Error! Continue?", Yes and No, no icon
};

// Copies happen only while the report file is open for writing.
enum class Copy : std::uint8_t {
  None,                // only shown
  Line,                // the text as one line, flushed
  LineIfExists,        // the same, only when a file of the report's name exists
  LineFirst,           // written before the question, flushed after it
  Framed,              // text, answer and end line as one line between two rules, not flushed
  ChainFramed,         // the call chain, then the framed text
  ChainFramedIfExists, // the same, only when a file of the report's name exists, flushed
};

// A setting that an answer changes, after the report copy.
enum class Setting : std::uint8_t {
  None,
  ControlSumOff,     // CheckBox55 unchecked (its click handler runs)
  ExcludeSetToEmpty, // RadioGroup3 on its first item "Empty" (its click handler runs)
  EmptyCallerSet,    // the caller's exclude set emptied
  CallerValueToOne,  // the caller's value := 1 and its edit field := "1" (its change handler runs)
  LoadDefaults,      // every option to its built-in value (the main window's initDefaults)
};

struct AnswerRule {
  Btn answer = Btn::OK;
  std::string_view appended{}; // added to the text for the report, a template as the text is
  bool endLine = false;        // the entry's end line follows
  bool breakSession = false;   // the main window's break request, before the report copy
  Setting setting = Setting::None;
  bool halt = false; // the program ends after the copy has been written and flushed
};

inline constexpr AnswerRule goOn[] = {{}};

struct EntryDef {
  std::uint16_t nr = 0;
  std::string_view name{};
  // UTF-8, with {name} placeholders that the entry's function fills; "\r\n" line breaks.
  std::string_view text{};
  Dialog dialog = Dialog::Plain;
  Copy copy = Copy::Line;
  bool delAmpers = false;    // the whole text loses its accelerator marks
  bool cut = false;          // held as a short text: cut to 255 characters
  std::uint16_t handsTo = 0; // the entry that shows and copies this text in its {s}
  std::string_view endLine{};
  std::span<const AnswerRule> answers = goOn;
};

std::span<const EntryDef> catalogue();
// The entry of a number; RangeError for a number without one.
const EntryDef& entry(std::uint16_t nr);
// The place in the catalogue of one of its entries, from 0.
std::size_t placeOf(const EntryDef& def);

} // namespace tesmar::errors
