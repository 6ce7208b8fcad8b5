#pragma once
// A window: its controls (made from the window's table, each by name), caption, geometry, visibility,
// focus, scrolling and canvas.
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.hpp"
#include "controls.hpp"
#include "failures.hpp"

namespace tesmar {

enum class WindowState { Normal, Minimized, Maximized };

// What changed in a window, for its view.
enum class FormProp { Caption, Visible, Geometry, WindowState, Scroll, Color, Font };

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
  // Moves the focus; the control that loses it runs its exit handler, the one that gets it its enter handler.
  void focus(Control* control);

  Canvas& canvas() { return canvas_; }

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
  std::map<std::string, Control*, std::less<>> byName_;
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
  Canvas canvas_;
  FormView* view_ = nullptr;
};

} // namespace tesmar
