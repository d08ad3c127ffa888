// Running the Linux program in a test: in a new session without a
// controlling terminal, in a folder of the test's, with its standard input
// from a file, its standard output caught, and its dialogue on standard
// error as plain text.
#ifndef TAVIK_TESTS_HOST_PROGRAM_H
#define TAVIK_TESTS_HOST_PROGRAM_H

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace program {

struct Result {
  int status;          // -1: ended by a signal
  std::string out;     // standard output
  std::string screen;  // the dialogue
};

inline std::string Slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline Result Run(const std::string& dir, const std::vector<std::string>& args, const std::string& input = "",
                  const std::string& binary = TAVIK_BINARY) {
  std::string in = dir + "/.in", out = dir + "/.out", err = dir + "/.err";
  std::ofstream(in, std::ios::binary) << input;
  pid_t pid = fork();
  if (pid == 0) {
    setsid();
    if (chdir(dir.c_str()) != 0) _exit(99);
    dup2(open(in.c_str(), O_RDONLY), 0);
    dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(98);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
}

}  // namespace program

#endif
