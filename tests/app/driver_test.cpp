/*
 * Feeds JSON command lines to a booted headless app and checks the error texts, the state dump and
 * the exit status that come back. Single lines go through Error, whole scripts through Script,
 * which also hands back the printed output. The driver counts expectations across the lines run in
 * a test, so the number of expect lines matters to the totals checked afterwards.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "services/driver_commands.hpp"
#include "support/headless_app.hpp"

namespace {

using nlohmann::json;

// Every test starts in the lobby with a booted app, and no "probe" command outlives a test.
class DriverTest : public test_support::HeadlessApp {
 protected:
  void SetUp() override {
    HeadlessApp::SetUp();
    Boot();
    // Lets the loading frames pass; the expectations below rely on the state already being
    // "__HALL__".
    Advance(0.1);
  }
  void TearDown() override {
    // Runs after every test, including those that never registered "probe" or have already removed
    // it, so unregistering an absent name has to be harmless.
    DriverCommands::Unregister("probe");
    HeadlessApp::TearDown();
  }
  // The error text of the command, or empty.
  std::string Error(const std::string& line) {
    const std::string out = Run(line);
    // Silence means success. Output that is not JSON makes parse throw, which fails the test,
    // while a reply without an "error" key also counts as no error.
    if (out.empty()) return "";
    const json j = json::parse(out);
    return j.value("error", "");
  }
  // Runs a whole script; its exit status, with what it printed in `printed`.
  int Script(const std::string& text, std::string& printed) {
    // Drops what earlier commands printed, so `printed` holds this script's output alone.
    out_.str("");
    std::istringstream in(text);
    const int status = driver_->Run(in);
    printed = out_.str();
    return status;
  }
};

TEST_F(DriverTest, EveryCommandsArgumentsAreCheckedBeforeItRuns) {
  struct Case {
    const char* line;
    const char* error;
  };
  for (const Case& c : {
           Case{R"({"cmd":"goto"})", R"(goto needs "mode": a text)"},
           Case{R"({"cmd":"click","node":5})", R"(click: "node" must be a text)"},
           Case{R"({"cmd":"event","name":"nap"})",
                R"(event: "name" must be one of "pause", "resume", "quit")"},
           Case{R"({"cmd":"advance","seconds":1,"dt":0})", R"(advance: "dt" must be above 0)"},
           Case{R"({"cmd":"ad_settings","video_seconds":601})",
                R"(ad_settings: "video_seconds" must be between 0 and 600)"},
           Case{R"({"cmd":"pref_set","key":"probe_key","int":1.5})",
                R"(pref_set: "int" must be a whole number)"},
           Case{R"({"cmd":"net","date":5})", R"(net: "date" must be a text or null)"},
           Case{R"({"cmd":"autoplay","on":"yes"})", R"(autoplay: "on" must be true or false)"},
           Case{R"({"cmd":"wallet","gold":-5})", R"(wallet: "gold" must be between 0 and)"},
           Case{R"({"cmd":"expect","path":"state","in":"__HALL__"})",
                R"(expect: "in" must be a list)"},
           Case{R"({"cmd":"nothing"})", "unknown command nothing"},
       }) {
    // Position 0 makes rfind a prefix test: the error must begin with the expected text but may go
    // on. The wallet case uses this to leave its upper limit open after "between 0 and".
    EXPECT_EQ(Error(c.line).rfind(c.error, 0), 0u) << c.line << " -> " << Error(c.line);
  }
  // A refused command did nothing.
  EXPECT_FALSE(Dump()["prefs"].contains("probe_key"));
}

TEST_F(DriverTest, ALayersCommandGetsTheParsedObjectAndLeavesWithItsOwner) {
  // The handler writes to this local by reference, so it shows both what arrived and whether the
  // handler ran at all.
  json seen;
  DriverCommands::Register("probe",
                           {CommandArg::Integer("n", 1, 3), CommandArg::String("s").Optional()},
                           [&seen](const json& cmd) {
                             seen = cmd;
                             // A returned text becomes the command's error as it stands, without a
                             // "probe:" prefix; an empty one means success.
                             return cmd["n"] == 3 ? std::string("three is refused here") : "";
                           });
  // The undeclared "extra" is no error and reaches the handler with the declared arguments.
  EXPECT_EQ(Error(R"({"cmd":"probe","n":2,"s":"x","extra":[1]})"), "");
  EXPECT_EQ(seen["n"], 2);
  EXPECT_EQ(seen["extra"], json::array({1}));
  EXPECT_EQ(Error(R"({"cmd":"probe","n":3})"), "three is refused here");
  // Reset to null so that the next line can prove the handler was not called: 4 is outside 1 to 3
  // and is refused beforehand.
  seen = nullptr;
  EXPECT_EQ(Error(R"({"cmd":"probe","n":4})"), R"(probe: "n" must be between 1 and 3)");
  EXPECT_TRUE(seen.is_null());
  DriverCommands::Unregister("probe");
  EXPECT_EQ(Error(R"({"cmd":"probe","n":2})"), "unknown command probe");
}

TEST_F(DriverTest, ExpectChecksAValueOfTheDumpByPath) {
  struct Case {
    const char* line;
    const char* error;  // empty: the check passes
  };
  for (
      const Case& c : {
          Case{R"({"cmd":"expect","path":"state","equals":"__HALL__"})", ""},
          Case{R"({"cmd":"expect","path":"canvas.0","equals":1280})", ""},
          Case{R"({"cmd":"expect","path":"canvas.1","min":700,"max":720})", ""},
          Case{R"({"cmd":"expect","path":"state","in":["__SAM__","__HALL__"]})", ""},
          Case{
              R"({"cmd":"expect","path":["labels","UIRoot/PanelRoot/Hall/Title"],"equals":"SÂM LỐC"})",
              ""},
          Case{R"({"cmd":"expect","path":"state","equals":"__SAM__"})",
               R"(expect state: want "__SAM__", got "__HALL__")"},
          Case{R"({"cmd":"expect","path":"canvas.0","max":1000})",
               "expect canvas.0: want at most 1000, got 1280.0"},
          Case{R"({"cmd":"expect","path":"canvas.1","min":721})",
               "expect canvas.1: want at least 721, got 720.0"},
          Case{R"({"cmd":"expect","path":"state","min":1})",
               R"(expect state: want a number, got "__HALL__")"},
          Case{R"({"cmd":"expect","path":"state","in":["__SAM__"]})",
               R"(expect state: want one of ["__SAM__"], got "__HALL__")"},
          Case{R"({"cmd":"expect","path":"canvas.2","equals":1})",
               "expect canvas.2: there is no value, got nothing"},
          Case{R"({"cmd":"expect","path":"controller.turn.x","equals":1})",
               "expect controller.turn.x: there is no value, got nothing"},
          Case{R"({"cmd":"expect","path":"state","equals":"__HALL__","min":1})",
               R"(expect needs one check: "equals", "in", or "min" and/or "max")"},
          Case{R"({"cmd":"expect","path":"state"})",
               R"(expect needs one check: "equals", "in", or "min" and/or "max")"},
      }) {
    // Each line is run exactly once here, since a second run would raise the counts below.
    EXPECT_EQ(Error(c.line), c.error) << c.line;
  }
  // Five cases pass and nine fail, 14 in all. The two lines without exactly one kind of check
  // count as failed expectations too.
  EXPECT_EQ(driver_->expectations(), 14);
  EXPECT_EQ(driver_->failed_expectations(), 9);
}

TEST_F(DriverTest, AScriptWithAFailedExpectationGoesOnAndEndsWithAnErrorLineAndStatusOne) {
  std::string printed;
  EXPECT_EQ(Script("{\"cmd\":\"expect\",\"path\":\"state\",\"equals\":\"__HALL__\"}\n"
                   "{\"cmd\":\"expect\",\"path\":\"state\",\"equals\":\"__SAM__\"}\n"
                   "{\"cmd\":\"expect\",\"path\":\"state\",\"in\":3}\n"
                   "{\"cmd\":\"pref_set\",\"key\":\"after\",\"int\":1}\n",
                   printed),
            1);
  std::vector<std::string> lines;
  std::istringstream in(printed);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // One line for the mismatch, one for the malformed "in", and the closing summary; the passing
  // expect and the pref_set print nothing. Stopping here on another count keeps the indexing below
  // in range.
  ASSERT_EQ(lines.size(), 3u) << printed;
  // The printed line is raw JSON, so the quotes inside the error text appear with backslashes.
  EXPECT_NE(lines[0].find("want \\\"__SAM__\\\""), std::string::npos);
  EXPECT_NE(lines[1].find("must be a list"), std::string::npos);
  EXPECT_EQ(json::parse(lines[2])["error"], "2 of 3 expectations failed");
  EXPECT_EQ(Dump()["prefs"]["after"], 1);  // the script went on

  // Starts over with a new boot, so the two failures above do not weigh on the next script, which
  // must end with status 0 and no summary line.
  DriverTest::TearDown();
  DriverTest::SetUp();
  EXPECT_EQ(Script("{\"cmd\":\"expect\",\"path\":\"state\",\"equals\":\"__HALL__\"}\n", printed),
            0);
  EXPECT_EQ(printed, "");
}

}  // namespace
