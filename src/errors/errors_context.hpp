#pragma once
// The second layer of the program's state: the windows and the platform (UiContext), the program-wide sets of
// the options and the message catalogue's state. Later layers derive from it.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "forms/ui_context.hpp"
#include "sets/mega_sets.hpp"

namespace tesmar {
namespace errors {

// The report file as the catalogue copies messages into it; the report module implements it.
class ReportCopy {
public:
  virtual ~ReportCopy() = default;
  // The report file is open for writing.
  virtual bool openForWriting() const = 0;
  // A file of the report's name exists.
  virtual bool fileExists() const = 0;
  // Writes text and a line end.
  virtual void writeLine(std::string_view text) = 0;
  virtual void flush() = 0;
};

// What the main window does for the catalogue; the main window implements it.
class MainWindowHooks {
public:
  virtual ~MainWindowHooks() = default;
  // The break request: asks the user to confirm and then makes the run stop at the end of its current step.
  virtual void button16_Click(std::string_view callChain) = 0;
  // Sets every stored option and its controls to the built-in values.
  virtual void initDefaults() = 0;
};

// A template in the program's code page, cut at its placeholders once: a reader's format message is filled
// for every bad row of a file, and finding its placeholders in over a kilobyte of text each time took more
// than filling it.
struct Template {
  struct Piece {
    std::size_t at = 0, size = 0;
    bool placeholder = false; // the name of a placeholder, else a run of the text
  };
  std::string text;
  std::vector<Piece> pieces;
};

struct CatalogueState {
  // Without a report nothing is copied; the report module binds itself at start.
  ReportCopy* report = nullptr;
  // Bound by the main window at start; an entry that needs it while it is unbound raises a RunError.
  MainWindowHooks* mainWindow = nullptr;
  // The templates written in UTF-8 in the source, converted to the program's code page and cut when first
  // used.
  std::map<std::string, Template, std::less<>> converted;
  // The entries' templates among them, by the entry's place in the catalogue, once an entry was raised:
  // finding over a kilobyte of text among the templates cost more than filling it.
  std::vector<const Template*> entryTemplates;
  // The storage of the last message's text, which the next message is filled into: a reader raises its
  // format message, over a kilobyte, for every bad row of a file.
  std::string textStorage;
};

} // namespace errors

struct ErrorsContext : UiContext {
  explicit ErrorsContext(Platform& p) : UiContext(p) {}

  sets::SetsState sets;
  errors::CatalogueState catalogue;
};

} // namespace tesmar
