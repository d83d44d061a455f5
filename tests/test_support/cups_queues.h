// A CUPS scheduler of the test's own for the printing tests: cupsd in the foreground with its
// configuration, spool, logs and socket in a scratch folder, and two raw queues on the source
// tree's test backend, "glypho-test" (ready) and "glypho-test-stopped" (stopped), whose jobs
// arrive as files in that folder. Nothing of the machine's own print system is used or changed,
// so any number of test runs may print at once. The programs reach it through CUPS_SERVER.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "test_support/wait_scale.h"

class TestCupsScheduler {
 public:
  TestCupsScheduler() {
    namespace fs = std::filesystem;
    const std::string cupsd = FindCupsd();
    if (cupsd.empty()) return;
    std::string pattern = (fs::temp_directory_path() / "glypho-cups-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      why_ = "no scratch folder for the scheduler";
      return;
    }
    dir_ = pattern;
    socket_ = (dir_ / "cups.sock").string();
    if (socket_.size() >= sizeof(sockaddr_un{}.sun_path)) {
      why_ = "the scratch folder's name is too long for a socket: " + socket_;
      return;
    }
    if (!WriteConfiguration()) return;
    Start(cupsd);
  }
  ~TestCupsScheduler() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      // cupsd ends within a moment of SIGTERM; a hung one is killed.
      const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledMs(5000));
      int status = 0;
      while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= end) {
          kill(pid_, SIGKILL);
          waitpid(pid_, &status, 0);
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }
  TestCupsScheduler(const TestCupsScheduler&) = delete;
  TestCupsScheduler& operator=(const TestCupsScheduler&) = delete;

  // False when cupsd is not installed (Debian package cups): the test is then skipped.
  bool Installed() const { return !dir_.empty(); }
  // Empty when the scheduler answers; else why not.
  const std::string& why() const { return why_; }
  // The setting that sends a program to this scheduler.
  std::string ServerSetting() const { return "CUPS_SERVER=" + socket_; }

  // The jobs the backend has written so far (each appears whole, under its final name).
  std::set<std::filesystem::path> Jobs() const {
    std::set<std::filesystem::path> jobs;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "jobs", error)) {
      if (entry.path().extension() == ".prn") jobs.insert(entry.path());
    }
    return jobs;
  }

  // The jobs that arrived besides `before`, waiting up to waitMs (scaled) for the first.
  std::set<std::filesystem::path> NewJobs(const std::set<std::filesystem::path>& before,
                                          int waitMs) const {
    std::set<std::filesystem::path> arrived;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledMs(waitMs));
    for (;;) {
      for (const auto& job : Jobs()) {
        if (before.count(job) == 0) arrived.insert(job);
      }
      if (!arrived.empty() || std::chrono::steady_clock::now() >= end) return arrived;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

 private:
  static std::string FindCupsd() {
    for (const char* path : {"/usr/sbin/cupsd", "/usr/local/sbin/cupsd"}) {
      if (access(path, X_OK) == 0) return path;
    }
    return "";
  }

  // The folder of the system's filters and helper programs, which cupsd runs backends through.
  static std::filesystem::path SystemServerBin() {
    FILE* pipe = popen("cups-config --serverbin 2>/dev/null", "r");
    std::string path;
    if (pipe != nullptr) {
      char buffer[256];
      if (std::fgets(buffer, sizeof buffer, pipe) != nullptr) path = buffer;
      pclose(pipe);
    }
    while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) path.pop_back();
    return path.empty() ? "/usr/lib/cups" : path;
  }

  bool Fail(const std::string& why) {
    why_ = why;
    return false;
  }

  bool WriteConfiguration() {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const char* sub : {"conf", "bin/backend", "spool/tmp", "cache", "state", "log", "jobs"}) {
      fs::create_directories(dir_ / sub, error);
      if (error) return Fail("cannot make " + (dir_ / sub).string() + ": " + error.message());
    }
    const fs::path systemBin = SystemServerBin();
    for (const char* sub : {"daemon", "filter", "monitor", "notifier"}) {
      if (fs::exists(systemBin / sub))
        fs::create_directory_symlink(systemBin / sub, dir_ / "bin" / sub, error);
    }
    // Owner-only, as cupsd wants of a backend it runs with the rights of its own user.
    const fs::path backend = fs::path(__FILE__).parent_path().parent_path().parent_path() /
                             "scripts" / "cups-test-backend";
    const fs::path installed = dir_ / "bin/backend/glyphotest";
    if (!fs::copy_file(backend, installed, error)) {
      return Fail("cannot copy the test backend " + backend.string() + ": " + error.message());
    }
    chmod(installed.c_str(), 0700);

    const std::string d = dir_.string();
    std::ofstream(dir_ / "conf/cupsd.conf") << "Listen " << socket_ << "\n"
                                            << "Browsing Off\nWebInterface No\nLogLevel info\n";
    std::ofstream(dir_ / "conf/cups-files.conf")
        << "ServerRoot " << d << "/conf\nServerBin " << d << "/bin\nRequestRoot " << d
        << "/spool\nTempDir " << d << "/spool/tmp\nCacheDir " << d << "/cache\nStateDir " << d
        << "/state\nErrorLog " << d << "/log/error_log\nAccessLog " << d
        << "/log/access_log\nPageLog " << d << "/log/page_log\n";
    // Raw queues (no model): each job's bytes reach the backend untouched.
    std::ofstream printers(dir_ / "conf/printers.conf");
    for (const auto& [name, state] :
         {std::pair{"glypho-test", "Idle"}, std::pair{"glypho-test-stopped", "Stopped"}}) {
      printers << "<Printer " << name << ">\nInfo Glypho test queue\nDeviceURI glyphotest:" << d
               << "/jobs\nState " << state << "\nAccepting Yes\nShared No\n</Printer>\n";
    }
    return printers.good() || Fail("cannot write the scheduler's configuration");
  }

  void Start(const std::string& cupsd) {
    const std::string log = (dir_ / "log/cupsd.out").string();
    const std::string conf = (dir_ / "conf/cupsd.conf").string();
    const std::string files = (dir_ / "conf/cups-files.conf").string();
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // it never outlives the test
      const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
      }
      execl(cupsd.c_str(), "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid_ < 0) {
      why_ = "cannot start cupsd";
      return;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ScaledMs(10000));
    while (!Answers()) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        why_ = "cupsd ended at start: " + Tail(log) + Tail((dir_ / "log/error_log").string());
        return;
      }
      if (std::chrono::steady_clock::now() >= end) {
        why_ = "cupsd does not answer on " + socket_;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // Whether the scheduler takes connections on its socket.
  bool Answers() const {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socket_.copy(address.sun_path, sizeof address.sun_path - 1);
    const bool answers = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answers;
  }

  static std::string Tail(const std::string& path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
  }

  std::filesystem::path dir_;
  std::string socket_;
  pid_t pid_ = -1;
  std::string why_;
};
