// The road of a session through the real widgets: an input handed over, the reading button clicked, the
// note answered and the options confirmed with their OK button while the reading waits, "Start
// quantization" clicked, and the report complete at the run's end.
#include "session_widgets.hpp"

namespace tesmar {
namespace {

using SessionRoadWidgets = testing::WidgetSession;

TEST_F(SessionRoadWidgets, FromTheHandOverToACompleteReport) {
  Tform1& f = ctx.form1;
  handOver(60, 4);
  readData();
  EXPECT_EQ(ctx.store.readEventNbr, 60u);
  ASSERT_TRUE(f.Button12.Visible());

  click(f.Button12); // the whole run runs inside its click
  EXPECT_TRUE(ctx.session.oncePerformed);
  EXPECT_TRUE(f.Button12.Enabled());
  mainwin::endProgram(ctx);

  const std::string report = testing::readFile(dir / "events_Report.txt");
  EXPECT_NE(report.find("Vector Quantization."), std::string::npos);
  EXPECT_NE(report.find("Table 2. Totals"), std::string::npos);
  EXPECT_NE(report.find("Table 9. "), std::string::npos);
  EXPECT_NE(report.find("| Total                    60 |"), std::string::npos) << report;
  EXPECT_TRUE(std::filesystem::exists(dialogs.collection));
}

} // namespace
} // namespace tesmar
