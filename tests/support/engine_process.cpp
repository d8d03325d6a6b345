#include "support/engine_process.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace quendle::test {

namespace {

void CloseIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

EngineRun RunEngine(const std::string& input, const std::vector<std::string>& args) {
  std::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
    std::vector<char*> argv;
    std::string binary = QUENDLE_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  int writeFd = in[1], outFd = out[0], errFd = err[0];
  EngineRun run;
  std::size_t written = 0;
  if (input.empty()) CloseIfOpen(writeFd);
  while (outFd >= 0 || errFd >= 0) {
    pollfd fds[3];
    int n = 0;
    if (writeFd >= 0) fds[n++] = {writeFd, POLLOUT, 0};
    if (outFd >= 0) fds[n++] = {outFd, POLLIN, 0};
    if (errFd >= 0) fds[n++] = {errFd, POLLIN, 0};
    if (::poll(fds, static_cast<nfds_t>(n), 120000) <= 0) break;
    for (int i = 0; i < n; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == writeFd) {
        const ssize_t w = ::write(writeFd, input.data() + written, input.size() - written);
        if (w <= 0) {
          CloseIfOpen(writeFd);
        } else if ((written += static_cast<std::size_t>(w)) == input.size()) {
          CloseIfOpen(writeFd);
        }
        continue;
      }
      char buffer[65536];
      const ssize_t r = ::read(fds[i].fd, buffer, sizeof buffer);
      std::string& sink = fds[i].fd == outFd ? run.out : run.err;
      if (r <= 0) {
        CloseIfOpen(fds[i].fd == outFd ? outFd : errFd);
      } else {
        sink.append(buffer, static_cast<std::size_t>(r));
      }
    }
  }
  CloseIfOpen(writeFd);
  CloseIfOpen(outFd);
  CloseIfOpen(errFd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

}  // namespace quendle::test
