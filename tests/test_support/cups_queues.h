// The CUPS test queues for the printing tests: set up by the source tree's script (as root,
// where cupsd can be started), and the jobs their raw backend has written so far.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

// Where the test queues' backend leaves each job, as a .prn file.
constexpr const char* kCupsOutput = "/var/tmp/glypho-cups-test";

// Runs the CUPS set-up script of the source tree; "" when the spooler is ready, else why not.
inline std::string SetUpCupsQueues() {
  const std::filesystem::path script =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "scripts" /
      "cups-test-setup.sh";
  if (!std::filesystem::exists(script)) return "no set-up script at " + script.string();
  const std::string command = "'" + script.string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "cannot run " + script.string();
  std::string output;
  char buffer[256];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  return "the CUPS test set-up could not run here: " + output;
}

// The jobs in the backend's folder now.
inline std::set<std::filesystem::path> CupsJobs() {
  std::set<std::filesystem::path> jobs;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(kCupsOutput, error)) {
    if (entry.path().extension() == ".prn") jobs.insert(entry.path());
  }
  return jobs;
}
