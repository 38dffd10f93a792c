// The program: its options, then a window or the headless driver.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "app/application.hpp"
#include "app/headless_driver.hpp"
#include "build_settings.hpp"
#include "platform/log.hpp"
#include "render/renderer.hpp"

namespace {

// Takes the stream as a parameter because the same text goes to stdout for --help and to stderr
// after an unknown option.
void Usage(std::ostream& out) {
  out << "Usage: samloc [options]\n"
         "The card game Sâm lốc against computer players, in a window.\n"
         "  --headless             run without a window or sound, driven by --script\n"
         "  --script FILE          headless command file, one JSON command a line (- for stdin)\n"
         "  --data-dir DIR         save and log folder (default ~/.local/share/samloc)\n"
         "  --seed N               seed the random generator (repeatable runs)\n"
         "  --width W              window width, or the headless screen width (default 1280)\n"
         "  --height H             window height, or the headless screen height (default 720)\n"
         "  --fullscreen           start in full screen (F11 toggles)\n"
         "  --clock ISO            headless: start the device clock at this local time\n"
         "  --offline              headless: the device has no network\n"
         "  --boot-id ID           headless: the device's boot id (default: a new boot each run)\n"
         "  --count-frames         headless: count the frames a window would present (dump)\n"
         "  --assets DIR           the game's assets folder\n"
         "  --art-cache DIR        where a window keeps its painted art between runs\n"
         "                         (default ~/.cache/samloc; none: not kept)\n"
         "  --version              print the version and exit\n"
         "  --help                 print this text and exit\n";
}

// Succeeds only when the whole string is one decimal number: "12x" leaves end before the
// terminator and "" leaves it at the start, so both fail. strtoll reports overflow through errno
// and does not reset it on success, hence the clearing beforehand. out is written even when the
// result is false.
bool ParseInt(const char* s, long long& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(s, &end, 10);
  return errno == 0 && end && *end == '\0' && end != s;
}

}  // namespace

// Exit status 2 means a bad command line and 1 a failed boot or unreadable script; otherwise the
// status comes from the windowed run or the driver. Options are handled strictly left to right, so
// --help or --version ends the run before later arguments are looked at.
int main(int argc, char** argv) {
  AppOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Captures i by reference and moves it on, so the loop does not read the value as an option.
    // Whatever follows is taken: in "--seed --headless" the second word becomes the seed's value,
    // which ParseInt then refuses.
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::cerr << "samloc: " << name << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    long long n = 0;
    if (arg == "--help" || arg == "-h") {
      Usage(std::cout);
      return 0;
    } else if (arg == "--version") {
      std::cout << "samloc " << build_settings::kVersion << "\n";
      return 0;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--script") {
      options.script = value("--script");
    } else if (arg == "--data-dir") {
      options.data_dir = value("--data-dir");
    } else if (arg == "--assets") {
      options.assets_dir = value("--assets");
    } else if (arg == "--art-cache") {
      options.art_cache_dir = value("--art-cache");
    } else if (arg == "--seed") {
      // The comma expression prints the message and returns 2. Negative seeds are refused before
      // the cast, which would wrap -1 to the largest uint64_t; 0 is accepted.
      if (!ParseInt(value("--seed"), n) || n < 0) return std::cerr << "samloc: bad --seed\n", 2;
      options.seed = static_cast<uint64_t>(n);
    } else if (arg == "--width" || arg == "--height") {
      // Both dimensions share one range, 320 to 8192 inclusive, which also keeps the later cast to
      // int from losing anything.
      if (!ParseInt(value(arg.c_str()), n) || n < 320 || n > 8192) {
        return std::cerr << "samloc: bad " << arg << "\n", 2;
      }
      (arg == "--width" ? options.width : options.height) = static_cast<int>(n);
      // Set even when the given number equals the default, which the width and height alone could
      // not show.
      options.size_given = true;
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--clock") {
      options.clock = value("--clock");
    } else if (arg == "--boot-id") {
      options.boot_id = value("--boot-id");
      if (options.boot_id.empty()) return std::cerr << "samloc: bad --boot-id\n", 2;
    } else if (arg == "--offline") {
      options.offline = true;
    } else if (arg == "--count-frames") {
      options.count_frames = true;
    } else {
      std::cerr << "samloc: unknown option " << arg << "\n";
      Usage(std::cerr);
      return 2;
    }
  }
  // Checked after the loop so that --script may stand before or after --headless.
  if (options.headless && options.script.empty()) {
    std::cerr << "samloc: --headless needs --script FILE (or - for standard input)\n";
    return 2;
  }
  if (options.headless) {
    // Headless runs speak JSON on stdout; the log stays in the file unless something is wrong.
    logger::SetConsoleLevel(logger::Level::kError);
  }

  // Installed before the application is constructed, so the handlers are already in place during
  // Boot.
  Application::InstallSignalHandlers();
  Application app(options);
  std::string error;
  if (!app.Boot(error)) {
    // rfind with position 0 matches only at the start of the string. The prefix is 9 characters
    // long, so substr(9) leaves just the reason: "display: none" gives "none".
    if (!options.headless && error.rfind("display: ", 0) == 0) {
      std::cerr << "samloc: no display to open a window on (" << error.substr(9)
                << "). Run it under a virtual display (xvfb-run -a ./samloc.sh) or without a "
                   "window: samloc --headless --script FILE\n";
    } else {
      std::cerr << "samloc: " << error << "\n";
      // The dialog is for windowed runs that have a boot message; a headless run reports on stderr
      // alone.
      if (!options.headless && !app.boot_message().empty()) {
        render::ShowErrorDialog("Sâm Lốc", app.boot_message());
      }
    }
    return 1;
  }
  if (!options.headless) return app.RunWindowed();

  HeadlessDriver driver(app, std::cout);
  if (options.script == "-") return driver.Run(std::cin);
  // Opened only after a successful boot, so a wrong script path is reported once the application
  // is already up.
  std::ifstream in(options.script);
  if (!in) {
    std::cerr << "samloc: cannot read the script " << options.script << "\n";
    return 1;
  }
  return driver.Run(in);
}
