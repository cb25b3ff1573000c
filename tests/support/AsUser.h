#pragma once
// Runs a piece of a test as an unprivileged user. As root every file can be written and every
// folder entered, so a permission case run as root proves nothing: the action runs in a child
// process that has given root up, and hands back the text it returns.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <string>

namespace quillarde::testing {

// The user the actions run as: "nobody" under root, else the user running the tests.
[[nodiscard]] inline uid_t TestUser() { return geteuid() == 0 ? 65534 : geteuid(); }
[[nodiscard]] inline gid_t TestGroup() { return geteuid() == 0 ? 65534 : getegid(); }

// Runs `action` (returning a text) in a child process, dropping root first when `asUser`;
// `status` receives the child's wait status.
template <class Action>
std::string InChildProcess(Action&& action, bool asUser, int* status = nullptr) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    std::string text = "could not drop privileges";
    if (!asUser || geteuid() != 0 ||
        (setgroups(0, nullptr) == 0 && setgid(TestGroup()) == 0 && setuid(TestUser()) == 0 &&
         setuid(0) != 0)) {
      // Nothing may leave the child but its text: an escaping exception would run the rest of
      // the test program a second time here.
      try {
        text = action();
      } catch (const std::exception& failure) {
        text = std::string("exception: ") + failure.what();
      } catch (...) {
        text = "exception";
      }
    }
    const ssize_t written = write(pipeEnds[1], text.data(), text.size());
    _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
  }
  close(pipeEnds[1]);
  std::string text;
  char buffer[512];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(got));
  close(pipeEnds[0]);
  int ignored = 0;
  waitpid(child, status ? status : &ignored, 0);
  return text;
}

template <class Action>
std::string AsUser(Action&& action) {
  if (geteuid() != 0) return action();
  return InChildProcess(action, true);
}

}  // namespace quillarde::testing
