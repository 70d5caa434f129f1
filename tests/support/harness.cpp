/*
 * Gives tests control over the engine's global hooks and over child processes. The hook holders
 * install a plain function on construction and clear it on destruction, so one of each kind is
 * meant to live at a time. Program runs go through a display-aware retry to a fork and exec, whose
 * output lands in files in the scratch directory and is read back once the child has ended. The
 * remaining helpers ask outside tools or poll the file system.
 */
#include "harness.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "core/console.h"
#include "platform/i_system.h"

namespace harness {

static void throwFatal(const char* message) { throw FatalError(message); }

FatalTrap::FatalTrap() { I_SetErrorHook(throwFatal); }
FatalTrap::~FatalTrap() { I_SetErrorHook(nullptr); }

// The output hook is a bare function with no object passed to it, so the text is kept here and
// shared by every ConsoleCapture.
static std::string captured;
static void captureOutput(const char* text) { captured += text; }

ConsoleCapture::ConsoleCapture() {
  captured.clear();
  CONS_SetOutputHook(captureOutput);
}
ConsoleCapture::~ConsoleCapture() { CONS_SetOutputHook(nullptr); }
std::string ConsoleCapture::text() const { return captured; }
void ConsoleCapture::clear() { captured.clear(); }

TempDir::TempDir() {
  // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "vantor-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken permissions away from the directory; removal needs them back. Errors go
  // to `ec` because a destructor must not throw.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path, ec);
}

void TempDir::write(const std::string& name, const std::string& contents) const {
  std::ofstream f(file(name), std::ios::binary);
  f << contents;
}

std::string TempDir::read(const std::string& name) const {
  std::ifstream f(file(name), std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string vantorBinary() { return VANTOR_BINARY; }
std::string buildDir() { return VANTOR_BUILD_DIR; }
std::string sourceDir() { return VANTOR_SOURCE_DIR; }

// A file that cannot be opened reads as an empty string.
static std::string slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

static RunResult runProgram(const std::string& bin, const std::vector<std::string>& args,
                            const std::string& dir, const std::map<std::string, std::string>& env,
                            int timeout_s) {
  const std::string outPath = dir + "/.stdout", errPath = dir + "/.stderr";
  const pid_t pid = fork();
  if (pid < 0) return {};
  // The child leaves through _exit on failure, so the test process's exit handlers and buffered
  // output are not run a second time. 126 means the setup failed, 127 that the program could not
  // be executed.
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("HOME", dir.c_str(), 1);
    for (const auto& [k, v] : env) {
      // An empty value removes the variable from the child instead of setting it to nothing.
      if (v.empty()) unsetenv(k.c_str());
      else setenv(k.c_str(), v.c_str(), 1);
    }
    // Files rather than pipes: the parent reads nothing until the child is done, and a full pipe
    // would block the child until the timeout.
    if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) _exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(bin.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    _exit(127);
  }
  RunResult r;
  int wstatus = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  for (;;) {
    // WNOHANG keeps the wait from blocking, so the deadline is checked about every 10 ms.
    const pid_t done = waitpid(pid, &wstatus, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // The killed child is still reaped, and its status then reads as 128 + 9 = 137.
      waitpid(pid, &wstatus, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
  else if (WIFSIGNALED(wstatus)) r.status = 128 + WTERMSIG(wstatus);
  r.out = slurp(outPath);
  r.err = slurp(errPath);
  return r;
}

PrivateDisplay::PrivateDisplay(const char* screen) {
  int fds[2];
  if (pipe(fds) != 0) return;
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return;
  }
  if (child == 0) {
    close(fds[0]);
    // The server picks a free display number itself and writes it to the pipe.
    const std::string fd = std::to_string(fds[1]);
    if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's copy of the write end closed, a server that dies or never starts gives end
  // of file below, and `name` stays empty.
  close(fds[1]);
  pid = child;
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    // Polling in 100 ms slices lets the loop notice its 60 second deadline even if the server
    // writes nothing.
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    // The number ends at the newline: the bytes "5\n" become the name ":5".
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (!number.empty()) name = ":" + number;
}

PrivateDisplay::~PrivateDisplay() {
  // Without a server pid is -1, and kill with -1 would signal every process the user may signal.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// On a display shared by many tests at once the platform library now and
// then fails to connect at start-up; that says nothing about the program,
// so such a start is tried again. Without a display it is the result.
static RunResult runWithDisplay(const std::string& bin, const std::vector<std::string>& args,
                                const std::string& dir, const std::map<std::string, std::string>& env,
                                int timeout_s) {
  // A DISPLAY given for the run overrides the inherited one, and an empty one counts as no
  // display.
  const auto set = env.find("DISPLAY");
  const char* display = set != env.end() ? set->second.c_str() : std::getenv("DISPLAY");
  const bool haveDisplay = display && *display;
  RunResult r;
  for (int attempt = 0; attempt < 5; attempt++) {
    r = runProgram(bin, args, dir, env, timeout_s);
    // Only exit status 1 together with this message is retried, up to five starts in all; any
    // other result is returned at once.
    if (!haveDisplay || r.status != 1 || r.err.find("cannot start the platform library") == std::string::npos)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return r;
}

RunResult runVantor(const std::vector<std::string>& args, const std::string& dir,
                    const std::map<std::string, std::string>& env, int timeout_s) {
  return runWithDisplay(vantorBinary(), args, dir, env, timeout_s);
}

RunResult runVantorIsolated(const std::vector<std::string>& args, const std::string& dir,
                            const std::map<std::string, std::string>& env, int timeout_s) {
  const std::filesystem::path bin = std::filesystem::path(dir) / ".bin" / "vantor";
  std::error_code ec;
  std::filesystem::create_directories(bin.parent_path(), ec);
  std::filesystem::copy_file(vantorBinary(), bin, std::filesystem::copy_options::overwrite_existing, ec);
  // The copy overwrites `ec`, but it also fails if the directory could not be made, so one check
  // covers both steps.
  if (ec) return {};
  return runWithDisplay(bin.string(), args, dir, env, timeout_s);
}

bool haveTool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

long differingPixels(const std::string& a, const std::string& b, const std::string& region) {
  // compare prints the metric on its error stream, hence the redirection; "null:" discards the
  // difference picture. The region is appended to each file name, which ImageMagick reads as a
  // crop.
  const std::string cmd = "compare -metric AE '" + a + region + "' '" + b + region + "' null: 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  char buf[128] = {0};
  if (!p || !fgets(buf, sizeof buf, p.get())) return -1;
  char* end = nullptr;
  // Parsed as a double because large counts may come in exponent form, such as 1.31072e+06 for
  // 1310720. Text that does not start with a number, like an error message, gives -1.
  const double n = std::strtod(buf, &end);
  return end == buf ? -1 : static_cast<long>(n);
}

bool waitForFile(const std::string& path, int seconds) {
  // Ten checks a second, so 2 seconds means 20 checks; with 0 the file is not looked for and the
  // result is false.
  for (int i = 0; i < seconds * 10; ++i) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

}  // namespace harness
