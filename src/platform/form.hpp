#pragma once
// A window: its controls (made from the window's table, each by name), caption, geometry, visibility,
// focus, scrolling and canvas.
//
// The focus moves as in the window library. The exit handler of the control that loses the focus runs
// first, while that control is still the active one; then the focus moves and the enter handler of the
// control that gets it runs. When an exit handler moves the focus itself (elsewhere, or back to its own
// control), the move that ran it stops there: a control that never held the focus runs neither handler, and
// two fields that each take the focus back while their text is wrong cannot send it to each other without
// end.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "canvas.hpp"
#include "controls.hpp"
#include "failures.hpp"
#include "text_metrics.hpp"

namespace tesmar {

enum class WindowState { Normal, Minimized, Maximized };

// What changed in a window, for its view.
// Focus: the active control changed, or the program gave the focus again to the control that has it.
enum class FormProp { Caption, Visible, Geometry, WindowState, Scroll, Color, Font, Focus };

class FormView {
public:
  virtual ~FormView() = default;
  virtual void changed(FormProp what) = 0;
};

struct ScrollRange {
  int range = 0;
  int position = 0;
};

class Form {
public:
  explicit Form(std::string name);
  virtual ~Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }

  // Makes the controls of a table, in its order; a row's parent must come before it.
  void build(std::span<const ControlDecl> table);
  Control* find(std::string_view name) const;
  Control& control(std::string_view name) const; // RangeError for an unknown name
  template <class T>
  T& get(std::string_view name) const {
    auto* c = dynamic_cast<T*>(&control(name));
    if (!c)
      throw RangeError("control " + std::string(name) + " has another kind");
    return *c;
  }
  const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

  const std::string& Caption() const { return caption_; }
  void setCaption(std::string_view caption);
  bool Visible() const { return visible_; }
  void setVisible(bool visible);
  void Show() { setVisible(true); }
  void Hide() { setVisible(false); }
  WindowState windowState() const { return state_; }
  void setWindowState(WindowState state);
  TColor Color() const { return color_; }
  void setColor(TColor color);
  const TFont& Font() const { return font_; }
  void setFont(const TFont& font);

  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.right - bounds_.left; }
  int Height() const { return bounds_.bottom - bounds_.top; }
  int ClientWidth() const { return client_.width; }
  int ClientHeight() const { return client_.height; }
  void setBounds(int left, int top, int width, int height);
  void setClientSize(int width, int height);

  const ScrollRange& HorzScrollBar() const { return hscroll_; }
  const ScrollRange& VertScrollBar() const { return vscroll_; }
  void setHorzScroll(int range, int position);
  void setVertScroll(int range, int position);

  Control* ActiveControl() const { return active_; }
  // Moves the focus (nothing: to the window itself); the control that loses it runs its exit handler, the
  // one that gets it its enter handler.
  void focus(Control* control);
  // An exit handler is running: the focus is being moved.
  bool focusMoving() const { return leaving_ != nullptr; }
  // Takes the focus off the active control, with its exit handler, when the control can no longer hold it
  // (hidden, disabled, or on a page no longer shown, itself or a container); the window keeps the focus.
  void releaseUnreachableFocus();

  Canvas& canvas() { return canvas_; }
  // The rectangles of the shown windowed controls, which clip the canvas.
  const CanvasClip& canvasClip() const;
  // A control was shown, hidden, moved or resized.
  void canvasLayoutChanged() { clipStale_ = true; }

  // The measure of texts on this window's screen, given by the platform that shows it; labels size
  // themselves to their captions from then on.
  const TextMetrics* textMetrics() const { return metrics_; }
  void setTextMetrics(const TextMetrics* metrics);

  Handler OnCreate;
  Handler OnResize;
  Handler OnActivate;
  std::function<void(Point)> OnMouseMove;
  std::function<void(int delta, Point at, bool& handled)> OnMouseWheel;
  std::function<void(bool vertical)> OnScroll; // after the window's own scrolling

  // The user's actions that change the window itself.
  void userResize(int width, int height);
  void userScroll(bool vertical, int position);

  void setView(FormView* view) { view_ = view; }
  FormView* view() const { return view_; }

private:
  void notify(FormProp what);
  std::string name_;
  std::vector<std::unique_ptr<Control>> controls_;
  // Found by hashing: handlers and readers look controls up by name (a row of the stream table, an option
  // restored), and a search in order compared a name with ten others.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::unordered_map<std::string, Control*, NameHash, std::equal_to<>> byName_;
  std::string caption_;
  bool visible_ = false;
  WindowState state_ = WindowState::Normal;
  TColor color_ = colors::clBtnFace;
  TFont font_;
  Rect bounds_;
  Size client_;
  ScrollRange hscroll_;
  ScrollRange vscroll_;
  Control* active_ = nullptr;
  Control* leaving_ = nullptr; // the control whose exit handler runs
  unsigned focusMoves_ = 0;    // counts the moves, so that a move knows whether its exit handler made another
  const TextMetrics* metrics_ = nullptr;
  mutable CanvasClip clip_;
  mutable bool clipStale_ = true;
  Canvas canvas_{this};
  FormView* view_ = nullptr;
};

} // namespace tesmar
