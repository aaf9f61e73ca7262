// The step seam's test side: a stand-in that no step of its name consults fails
// the test at the place that installed it, whether it goes at the recorder's
// end, by removal or by a list that replaces it; a guard installed with IfAsked
// may go unheard.
#include "tests/support/doubles/step_recorder.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/steps/step_watch.h"

namespace qvr1::testing {
namespace {

int32_t SrTestInner(int32_t value) { return value + 1; }
void SrTestOuter() { QVR1_STEP(SrTestInner, 1); }

// Holds the line number of the assignment in InstallOuter, which the reported failure must name.
// The function has to stay on one line directly below this constant; a line put between them makes
// the comparison fail.
constexpr int kOuterInstalledAt = __LINE__ + 1;
void InstallOuter(StepRecorder& recorder) { recorder.stand_ins["SrTestOuter"] = kSkip; }

struct ConsultationCase {
  const char* what;
  std::function<void(StepRecorder&)> run;  // installs stand-ins on the recorder and takes steps
  std::vector<std::string> unconsulted;    // the steps whose stand-ins are reported, in order
};

TEST(StepRecorderTest, AStandInNoStepConsultedFailsTheTestWhereItWasInstalled) {
  const ConsultationCase cases[] = {
      {"consulted",
       [](StepRecorder& r) {
         InstallOuter(r);
         QVR1_STEP(SrTestOuter);
       },
       {}},
      {"never consulted", InstallOuter, {"SrTestOuter"}},
      {"misspelt",
       [](StepRecorder& r) {
         const std::string misspelt = "SrTestOutre";
         r.stand_ins[misspelt] = kSkip;
         QVR1_STEP(SrTestOuter);
       },
       {"SrTestOutre"}},
      {"replaced after a consultation",
       [](StepRecorder& r) {
         InstallOuter(r);
         QVR1_STEP(SrTestOuter);
         InstallOuter(r);
       },
       {"SrTestOuter"}},
      {"removed unconsulted",
       [](StepRecorder& r) {
         InstallOuter(r);
         r.stand_ins.erase("SrTestOuter");
       },
       {"SrTestOuter"}},
      {"replaced by a list",
       [](StepRecorder& r) {
         InstallOuter(r);
         r.stand_ins = {{"SrTestInner", kSkip}};
       },
       {"SrTestOuter", "SrTestInner"}},
      {"let run", [](StepRecorder& r) { r.LetRun({"SrTestInner"}); }, {"SrTestInner"}},
      {"a call inside a step is not heard",
       [](StepRecorder& r) {
         r.LetRun({"SrTestOuter", "SrTestInner"});
         QVR1_STEP(SrTestOuter);
       },
       {"SrTestInner"}},
      {"a guard", [](StepRecorder& r) { r.stand_ins.IfAsked("SrTestOuter") = kSkip; }, {}},
      {"a guard list",
       [](StepRecorder& r) {
         r.stand_ins.IfAsked({"SrTestOuter", "SrTestInner"}, kLetRun);
       },
       {}},
  };
  for (const ConsultationCase& c : cases) {
    SCOPED_TRACE(c.what);
    ::testing::TestPartResultArray reported;
    {
      const ::testing::ScopedFakeTestPartResultReporter intercept(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &reported);
      // Declared after the interceptor and so destroyed before it: failures raised as the recorder
      // ends still land in the array. The watch, declared last, goes first.
      StepRecorder recorder;
      const StepWatchScope watch(recorder);
      c.run(recorder);
    }
    std::vector<std::string> unconsulted;
    for (int i = 0; i < reported.size(); ++i) {
      const ::testing::TestPartResult& failure = reported.GetTestPartResult(i);
      EXPECT_TRUE(failure.nonfatally_failed());
      const std::string message = failure.message();
      const size_t name_start = message.find("no step ");
      const size_t name_end = message.find(" consulted its stand-in");
      ASSERT_NE(name_start, std::string::npos) << message;
      ASSERT_NE(name_end, std::string::npos) << message;
      // Eight is the length of "no step ". With the name SrTestOutre and name_start 0, name_end is
      // 19, so 11 characters are taken from position 8.
      unconsulted.push_back(message.substr(name_start + 8, name_end - name_start - 8));
      if (unconsulted.back() == "SrTestOuter") {
        EXPECT_STREQ(failure.file_name(), __FILE__);
        EXPECT_EQ(failure.line_number(), kOuterInstalledAt) << "the line that installed it";
      }
    }
    EXPECT_EQ(unconsulted, c.unconsulted);
  }
}

TEST(StepRecorderTest, AStandInConsultedAnswersInTheStepsPlace) {
  StepRecorder recorder;
  const StepWatchScope watch(recorder);
  recorder.stand_ins["SrTestInner"] = Gives(int32_t{9});
  EXPECT_EQ(QVR1_STEP(SrTestInner, 1), 9);
  recorder.stand_ins.IfAsked("SrTestInner") = kLetRun;
  EXPECT_EQ(QVR1_STEP(SrTestInner, 1), 2);
  EXPECT_EQ(recorder.Names(), (Steps{"SrTestInner", "SrTestInner"}));
}

}  // namespace
}  // namespace qvr1::testing
