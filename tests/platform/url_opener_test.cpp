/*
 * Checks which links may be handed to the system and how they get there. IsOpenable is the filter,
 * and both the recording fake and the desktop opener refuse a file link. The desktop opener is run
 * against a small script that writes down its arguments, which shows what a real handler would
 * receive.
 */
#include "platform/url_opener.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/fresh_app.hpp"

namespace {

using platform::UrlOpener;

TEST(UrlOpener, OnlyPlainHttpLinksAreOpenable) {
  // The refused links include other schemes, an empty host, blanks and control characters, and
  // texts starting with a dash, which a handler program could take for an option.
  const struct {
    const char* url;
    bool openable;
  } cases[] = {
      {"https://play.google.com/store/apps/details?id=com.samloc.game", true},
      {"http://example.org/", true},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"file:///etc/passwd", false},
      {"-https://x.org", false},
      {"--help", false},
      {"https://x.org/a b", false},
      {"https://x.org/\n", false},
      {"https://x.org/\x7f", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlOpener::IsOpenable(c.url), c.openable) << c.url;
  // Length is limited as well: this link is well formed but 3014 characters long.
  EXPECT_FALSE(UrlOpener::IsOpenable("https://x.org/" + std::string(3000, 'a')));
}

TEST(UrlOpener, TheFakeRecordsOnlyWhatItWouldOpen) {
  platform::FakeUrlOpener fake;
  EXPECT_TRUE(fake.Open("https://x.org/app"));
  EXPECT_FALSE(fake.Open("file:///etc/passwd"));
  EXPECT_EQ(fake.opened(), std::vector<std::string>{"https://x.org/app"});
}

// The handler gets the link as its one argument, whatever characters a shell would act on.
TEST(UrlOpener, TheDesktopOpenerPassesTheLinkAsASingleArgumentWithoutAShell) {
  test_support::TempDir dir;
  namespace fs = std::filesystem;
  const fs::path program = fs::path(dir.path()) / "fake-open";
  const fs::path out = fs::path(dir.path()) / "args";
  {
    // The inner scope closes the stream before the script is run; until then its text may still be
    // buffered, and Linux can refuse to execute a file open for writing.
    std::ofstream script(program);
    // The script writes to a temporary name and then renames it, so once the output file exists it
    // is complete and the polling below cannot read half of it.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".tmp'\n"
           << "mv '" << out.string() << ".tmp' '" << out.string() << "'\n";
  }
  fs::permissions(program, fs::perms::owner_all);
  // ${IFS} takes the place of a blank, which IsOpenable would refuse; a shell would expand it and
  // run touch.
  const std::string url = "https://x.org/p?id=1&x=$(touch${IFS}pwned);echo'\"|`id`";
  platform::DesktopUrlOpener opener(program.string());
  ASSERT_TRUE(opener.Open(url));
  // Open does not hand back the handler's output, so poll for it, 500 times 10 ms or about 5
  // seconds at most.
  for (int i = 0; i < 500 && !fs::exists(out); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(fs::path(dir.path()) / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST(UrlOpener, AMissingHandlerOrABadLinkIsAFailure) {
  platform::DesktopUrlOpener missing("/nonexistent/samloc-no-such-opener");
  EXPECT_FALSE(missing.Open("https://x.org/"));
  platform::DesktopUrlOpener opener("/bin/true");
  // The program exists here, so this failure comes from the link; the next line shows the same
  // opener accepting a web link.
  EXPECT_FALSE(opener.Open("file:///etc/passwd"));
  EXPECT_TRUE(opener.Open("https://x.org/"));
}

}  // namespace
