#pragma once
// The window that shows one Form: a main window whose client area (the form's canvas and, above it, its
// controls) sits in a scroll area, so that a screen smaller than the design reaches every control. The form's
// scroll range and position, where it sets them, are the scroll area's. The client area's coordinates are
// the form's: a control's Left and Top, the canvas and the mouse positions given to the form's handlers.
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "control_binding.hpp"
#include "image_surface.hpp"
#include "platform/form.hpp"

class QKeyEvent;
class QScrollArea;

namespace tesmar {
class QtPlatform;
}

namespace tesmar::qt {

class FormWindow : public QMainWindow, public FormView {
public:
  // The program's main window ends the program when it is closed; another window only hides.
  FormWindow(QtPlatform& platform, Form& form, bool mainWindow);
  ~FormWindow() override;

  void changed(FormProp what) override;

  QtPlatform& platform() const { return platform_; }
  Form& form() const { return form_; }
  QWidget* content() const { return content_; }
  QScrollArea* scrollArea() const { return scroll_; }
  ImageSurface& surface() { return surface_; }

  ControlBinding* binding(const Control& control) const;
  QWidget* widgetOf(const Control& control) const;
  // The control a widget belongs to (a widget of its own or a part of one), or nothing.
  Control* controlOf(const QWidget* widget) const;

  // Runs a user action through the dispatcher, unless the window is going away.
  void user(const std::function<void()>& action);
  // Takes key presses and clicks of a widget that belongs to a control.
  void watch(QWidget* widget, ControlBinding& owner);
  // A control of the client area moved or grew: the scrolled area follows.
  void contentChanged();

protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildControls();
  void showState();
  void showGeometry();
  void showScroll();
  void showColor();
  void showFocus();
  void syncBounds();
  void scheduleClientSync();
  void syncClient();
  bool keyPress(ControlBinding& owner, QObject* target, QKeyEvent* event);
  void scrolled(bool vertical, int value);

  QtPlatform& platform_;
  Form& form_;
  bool main_;
  bool dying_ = false;
  bool fromView_ = false; // the model is being told what the window did: nothing to show back
  bool clientSyncPending_ = false;
  bool sendingKey_ = false;
  quint64 lastClick_ = 0; // the time of the last click given to a click handler
  QSize designClient_;
  ImageSurface surface_;
  QScrollArea* scroll_;
  CanvasWidget* content_;
  std::vector<std::unique_ptr<ControlBinding>> bindings_;
  std::unordered_map<const Control*, ControlBinding*> byControl_;
  std::unordered_map<const QObject*, ControlBinding*> byWidget_;
};

// The character a key press gives the window library's key handler (Enter is #13), or nothing for keys that
// type no character.
std::optional<char> keyChar(const QKeyEvent& event);

} // namespace tesmar::qt
