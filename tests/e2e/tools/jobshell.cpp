// jobshell: the smallest job-control shell, for the end-to-end tests of stopping a program. It runs
// its arguments as one job in a process group of its own, in the terminal's foreground (so that
// the job can be stopped, which the kernel refuses to a process group with no shell above it).
// When the job stops, jobshell takes the terminal, writes "jobshell: stopped" and reads lines
// until one says "fg"; then it gives the job the terminal again and continues it. It ends with
// the job's exit code, or 128 + the signal that ended the job.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kJobControlSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// Reads lines from the terminal until "fg"; false at the end of input.
bool WaitForForeground() {
  char line[256];
  while (std::fgets(line, sizeof(line), stdin) != nullptr) {
    if (std::strncmp(line, "fg", 2) == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: jobshell PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  // As a shell does: it is never stopped itself, and may hand the terminal around.
  for (int sig : kJobControlSignals) signal(sig, SIG_IGN);

  pid_t job = fork();
  if (job < 0) return 127;
  if (job == 0) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpgrp());
    for (int sig : kJobControlSignals) signal(sig, SIG_DFL);
    execv(argv[1], argv + 1);
    _exit(127);
  }
  setpgid(job, job);
  tcsetpgrp(STDIN_FILENO, job);

  for (;;) {
    int status = 0;
    if (waitpid(job, &status, WUNTRACED) < 0) return 127;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    if (!WIFSTOPPED(status)) continue;
    tcsetpgrp(STDIN_FILENO, getpgrp());
    std::printf("jobshell: stopped by signal %d\n", WSTOPSIG(status));
    std::fflush(stdout);
    if (!WaitForForeground()) {
      kill(-job, SIGHUP);
      kill(-job, SIGCONT);
      return 129;
    }
    tcsetpgrp(STDIN_FILENO, job);
    kill(-job, SIGCONT);
  }
}
