// One application object for every test of the Qt backend.
#include "qt_test.hpp"

namespace tesmar::testing {

std::string artifactPath(const std::string& fileName) {
  return std::string(TESMAR_ARTIFACT_DIR) + "/" + fileName;
}

namespace {

class QtEnvironment : public ::testing::Environment {
public:
  void SetUp() override { app_ = makeApplication(argc_, argv_); }
  void TearDown() override { app_.reset(); }

private:
  int argc_ = 1;
  char name_[8] = "qt_test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] const auto* environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
} // namespace tesmar::testing
