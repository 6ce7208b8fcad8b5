#include "qt_platform.hpp"

#include <QApplication>
#include <clocale>

namespace tesmar {

std::unique_ptr<QApplication> makeApplication(int& argc, char** argv) {
  auto app = std::make_unique<QApplication>(argc, argv);
  std::setlocale(LC_ALL, "C");
  return app;
}

} // namespace tesmar
