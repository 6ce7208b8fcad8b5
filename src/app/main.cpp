#include <QApplication>
#include <QMainWindow>

#include "qt/qt_platform.hpp"

int main(int argc, char** argv) {
  auto app = tesmar::makeApplication(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Tesmar");
  window.resize(1280, 800);
  window.show();
  return app->exec();
}
