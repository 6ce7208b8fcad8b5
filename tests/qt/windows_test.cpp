// The program's two windows built through the Qt backend from whatever their tables hold: one widget per
// control, placed and shown as the model says, and a picture of each window left in the build folder.
#include <QAction>
#include <iostream>

#include "forms/ui_context.hpp"
#include "qt_test.hpp"

namespace tesmar {
namespace {

class ProgramWindows : public testing::QtTest {
protected:
  UiContext ui{platform};
  void SetUp() override {
    platform.attach(ui.form1);
    platform.attach(ui.Form2);
  }
};

TEST_F(ProgramWindows, EveryControlOfBothTablesHasItsWidget) {
  for (Form* form : {static_cast<Form*>(&ui.form1), static_cast<Form*>(&ui.Form2)}) {
    qt::FormWindow& w = windowOf(*form);
    for (const auto& c : form->controls()) {
      SCOPED_TRACE(form->name() + "." + c->name());
      qt::ControlBinding* b = w.binding(*c);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(c->view(), b);
      if (c->kind() == ControlKind::MenuItem) {
        EXPECT_EQ(b->action != nullptr, c->parent() != nullptr) << "a menu item is an action, the bar is not";
        continue;
      }
      ASSERT_NE(b->widget, nullptr);
      EXPECT_EQ(w.controlOf(b->widget), c.get());
      if (c->kind() == ControlKind::TabSheet)
        continue; // a page fills its page control
      EXPECT_EQ(b->widget->geometry(), QRect(c->Left(), c->Top(), c->Width(), c->Height()));
      EXPECT_EQ(b->widget->isHidden(), !c->Visible());
      EXPECT_EQ(b->widget->isEnabledTo(b->widget->parentWidget()), c->Enabled());
    }
  }
}

TEST_F(ProgramWindows, EachWindowIsPicturedForAPersonToLookAt) {
  for (Form* form : {static_cast<Form*>(&ui.form1), static_cast<Form*>(&ui.Form2)}) {
    form->setWindowState(WindowState::Maximized);
    qt::FormWindow& w = showActive(*form);
    settle();
    // the window as the screen shows it, and its whole client area as designed
    const std::pair<std::string, QWidget*> pictures[] = {{"window_", &w}, {"client_", w.content()}};
    for (const auto& [prefix, shown] : pictures) {
      QImage picture = shown->grab().toImage();
      ASSERT_FALSE(picture.isNull());
      std::string path = testing::artifactPath(prefix + form->name() + ".png");
      ASSERT_TRUE(picture.save(QString::fromStdString(path)));
      std::cout << form->name() << " pictured in " << path << "\n";
    }
  }
}

} // namespace
} // namespace tesmar
