// Test helpers: fatal errors as exceptions, captured console output,
// scratch directories and running the real program.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace harness {

// Thrown instead of exiting while a FatalTrap is alive.
struct FatalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Turns I_Error into a FatalError exception for its lifetime.
struct FatalTrap {
  FatalTrap();
  ~FatalTrap();
  FatalTrap(const FatalTrap&) = delete;
  FatalTrap& operator=(const FatalTrap&) = delete;
};

// Collects everything CONS_Printf prints for its lifetime.
struct ConsoleCapture {
  ConsoleCapture();
  ~ConsoleCapture();
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;
  std::string text() const;
  void clear();
};

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path;
  std::string file(const std::string& name) const { return path + "/" + name; }
  void write(const std::string& name, const std::string& contents) const;
  std::string read(const std::string& name) const;
};

struct RunResult {
  int status = -1;  // exit status, or 128 + signal number
  std::string out;
  std::string err;
};

// Runs the real program with a scratch HOME and working directory (`dir`),
// the given arguments and extra environment, killing it after `timeout_s`.
RunResult runVantor(const std::vector<std::string>& args, const std::string& dir,
                    const std::map<std::string, std::string>& env = {}, int timeout_s = 60);

// The same, but from a copy of the program placed in `dir`/.bin, so that
// nothing beside the built program (its resource archive) can be found.
RunResult runVantorIsolated(const std::vector<std::string>& args, const std::string& dir,
                            const std::map<std::string, std::string>& env = {}, int timeout_s = 60);

// A virtual display of its own (an X server started for the test, as large
// as the shared one), so that no other test's window can cover, take or
// vanish under the windows this test looks up, captures or sends keys to.
// `name` is empty when no server could be started. `screen` is the server's
// size and depth.
struct PrivateDisplay {
  explicit PrivateDisplay(const char* screen = "1280x1024x24");
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;
  std::string name;  // as for DISPLAY, such as ":5"
  int pid = -1;
};

// Whether a program of that name is on the PATH.
bool haveTool(const std::string& name);

// Number of pixels in which two pictures (or the given region of both, as
// "[WxH+X+Y]") differ, through ImageMagick's compare; -1 on failure.
long differingPixels(const std::string& a, const std::string& b, const std::string& region = "");

// Waits up to `seconds` for a file to appear; false when it did not.
bool waitForFile(const std::string& path, int seconds);

// Paths of the build: the program, the resource archive, the source tree.
std::string vantorBinary();
std::string buildDir();
std::string sourceDir();

}  // namespace harness
