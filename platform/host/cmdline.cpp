// The host command line as DOS would give it: the arguments joined into a
// command tail, and an environment block that ends with the program's path.
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/host.h"
#include "platform/platform.h"

namespace {

struct HostCommandLine {
  char tail[256];
  size_t tailLength;
  char environment[3 + PATH_MAX + 1];
  size_t environmentLength;
};

HostCommandLine CommandLine;

// Appends one argument so that the program's own splitter gives it back:
// an empty one, one holding a blank or beginning with a double quote is
// wrapped in quotes with its inner quotes doubled; others go as typed.
bool AppendArgument(const char* arg, bool first) {
  char quoted[2 * 255 + 3];
  size_t n = 0;
  bool quote = arg[0] == 0 || arg[0] == '"' || strchr(arg, ' ') != nullptr;
  if (quote) quoted[n++] = '"';
  for (const char* p = arg; *p; p++) {
    if (n + 3 > sizeof quoted) return false;
    if (quote && *p == '"') quoted[n++] = '"';
    quoted[n++] = *p;
  }
  if (quote) quoted[n++] = '"';
  size_t need = (first ? 0 : 1) + n;
  if (CommandLine.tailLength + need > 254) return false;  // the splitter adds one blank
  if (!first) CommandLine.tail[CommandLine.tailLength++] = ' ';
  memcpy(CommandLine.tail + CommandLine.tailLength, quoted, n);
  CommandLine.tailLength += n;
  return true;
}

void BuildCommandTail(int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    if (!AppendArgument(argv[i], i == 1)) {
      static const char message[] = "tavik:  error:  command line too long\n";
      if (write(2, message, sizeof message - 1) < 0) {}
      _exit(1);
    }
  }
}

// The path that started the program, as DOS gives it: argv[0] as typed
// when it holds a "/", else the first match in PATH, made absolute from
// the current folder, with links left as they are, so that a link to the
// program finds its file beside the link.  Where argv[0] gives nothing,
// the program's own file.
size_t ProgramPath(const char* argv0, char* path) {
  char found[PATH_MAX + 1] = {};
  const char* given = nullptr;
  if (strchr(argv0, '/') != nullptr) {
    given = argv0;
  } else if (argv0[0] != 0) {
    const char* dirs = getenv("PATH");
    for (const char* d = dirs ? dirs : ""; given == nullptr && *d;) {
      const char* end = strchr(d, ':');
      size_t n = end ? size_t(end - d) : strlen(d);
      if (snprintf(found, sizeof found, "%.*s%s%s", int(n), n ? d : ".", "/", argv0) < int(sizeof found)) {
        struct stat st;
        if (stat(found, &st) == 0 && S_ISREG(st.st_mode) && access(found, X_OK) == 0) given = found;
      }
      d += n + (end ? 1 : 0);
    }
  }
  if (given == nullptr) {
    ssize_t n = readlink("/proc/self/exe", path, PATH_MAX);
    return n > 0 ? size_t(n) : 0;
  }
  while (given[0] == '.' && given[1] == '/') given += 2;
  size_t n = 0;
  if (given[0] != '/' && getcwd(path, PATH_MAX - 1) != nullptr) {
    n = strlen(path);
    if (n == 0 || path[n - 1] != '/') path[n++] = '/';
  }
  size_t rest = strnlen(given, PATH_MAX);
  if (n + rest > PATH_MAX) rest = PATH_MAX - n;
  memcpy(path + n, given, rest);
  return n + rest;
}

// The environment block as DOS lays it out after the strings: an empty
// string, the word 1, the program's path, NUL.
void BuildEnvironment(const char* argv0) {
  char path[PATH_MAX + 1];
  size_t n = ProgramPath(argv0, path);
  CommandLine.environment[0] = 0;
  CommandLine.environment[1] = 1;
  CommandLine.environment[2] = 0;
  memcpy(CommandLine.environment + 3, path, n);
  CommandLine.environment[3 + n] = 0;
  CommandLine.environmentLength = 3 + n + 1;
}

}  // namespace

void HostBuildCommandLine(int argc, char** argv) {
  BuildCommandTail(argc, argv);
  BuildEnvironment(argc > 0 && argv[0] ? argv[0] : "");
}

uint8_t CommandTailLength() { return uint8_t(CommandLine.tailLength); }
uint8_t CommandTailByte(uint8_t index) { return uint8_t(CommandLine.tail[index]); }
uint16_t EnvironmentSize() { return uint16_t(CommandLine.environmentLength); }
uint8_t EnvironmentByte(uint16_t index) { return uint8_t(CommandLine.environment[index]); }

char* AllocateArgumentText() {
  static char pool[ArgumentTexts][256];
  static int used;
  return used < ArgumentTexts ? pool[used++] : nullptr;
}
