#pragma once
// The view of one control: its widget (or menu action), kept in step with the model. Model to view: every
// change the model reports is shown under a QSignalBlocker; texts and geometry are shown when the events
// next run, so a text set a thousand times between two of them is laid out once. View to model: only the
// user's own signals, each run through the dispatcher as a user action; the model's setters then fire the
// handlers, so each one runs exactly once.
#include <functional>
#include <string>
#include <vector>

#include "platform/controls.hpp"

class QAction;
class QButtonGroup;
class QMenu;
class QWidget;

namespace tesmar::qt {

class FormWindow;
class ControlBinding;

// What one kind of control does in the view. The properties every widget has (visibility, enabled state,
// colours, font, hint, geometry, focus) are shown by ControlBinding unless the kind's update takes them.
struct KindOps {
  // Makes the widget inside `parent` and connects the user's signals (a menu item makes its action).
  QWidget* (*make)(ControlBinding& b, QWidget* parent);
  // Shows one property; false leaves it to the common handling.
  bool (*update)(ControlBinding& b, Prop what);
  bool plainClick = false;   // a mouse click runs the click handler (the click itself changes nothing)
  bool graphic = false;      // drawn on its parent: below the windowed controls, as the window library has it
  bool windowColour = false; // white unless it has a colour of its own (edit fields, lists)
  // Places the widget's own parts again after its size or font changed.
  void (*relayout)(ControlBinding& b) = nullptr;
};

const KindOps& kindOps(ControlKind kind);

class ControlBinding : public ControlView {
public:
  ControlBinding(FormWindow& window, Control& control);
  ~ControlBinding() override;

  // Makes the widget and shows every property of the model once.
  void build(QWidget* parent);
  void changed(Prop what) override;
  // Shows the changes that waited for the events to run.
  void showPending();

  FormWindow& window;
  Control& control;
  const KindOps& ops;
  QWidget* widget = nullptr;
  QAction* action = nullptr;           // a menu item
  QMenu* menu = nullptr;               // a menu item with items of its own
  QButtonGroup* group = nullptr;       // a radio group's buttons
  std::vector<std::string> shownLines; // the lines a memo or a list box shows

  template <class W> W* as() const { return static_cast<W*>(widget); }
  template <class C> C& model() const { return static_cast<C&>(control); }
  // Runs a user action on this window's behalf (inside the dispatcher).
  void user(const std::function<void()>& action);
  // Registers a widget of this control (key presses, clicks, focus).
  void watch(QWidget* w);

  // Places the widget as the model says (relative to its parent control).
  void applyGeometry();

private:
  void show(Prop what);
  void showCommon(Prop what);
  unsigned pending_ = 0; // a bit per property waiting to be shown
  bool built_ = false;
  void applyPalette();
};

} // namespace tesmar::qt
