// What the DOSBox suites share: files on the host, the BIOS words of keys,
// KEYRUN.COM's set-up and result files (keyrun.asm), one headless DOSBox
// start that runs a batch file from drive D with drive C beside it, and
// one boot of FreeDOS inside DOSBox that runs a batch file from its floppy.
#ifndef TAVIK_TESTS_DOS_DOSBOX_H
#define TAVIK_TESTS_DOS_DOSBOX_H

#include <stdint.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace dosbox {

namespace fs = std::filesystem;
typedef std::vector<uint8_t> Bytes;

inline Bytes ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const fs::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

inline std::string ReadText(const fs::path& p) {
  Bytes b = ReadFile(p);
  return std::string(b.begin(), b.end());
}

inline void WriteText(const fs::path& p, const std::string& s) { WriteFile(p, Bytes(s.begin(), s.end())); }

// ---- Keys, as BIOS keyboard words.

const uint16_t Break = 0x0000;  // the BIOS word of Ctrl-Break, which KEYRUN acts out
const uint16_t Enter = 0x1C0D;
const uint16_t Esc = 0x011B;
const uint16_t Backspace = 0x0E08;
inline uint16_t F(int n) { return uint16_t((58 + n) << 8); }
inline uint16_t ShiftF(int n) { return uint16_t((83 + n) << 8); }
inline uint16_t CtrlF(int n) { return uint16_t((93 + n) << 8); }
inline uint16_t AltF(int n) { return uint16_t((103 + n) << 8); }

inline void Type(std::vector<uint16_t>& keys, const std::string& text) {
  for (char c : text) keys.push_back(c == '\r' ? Enter : uint8_t(c));
}

inline std::vector<uint16_t> Keys(std::initializer_list<std::vector<uint16_t>> parts) {
  std::vector<uint16_t> keys;
  for (const auto& p : parts) keys.insert(keys.end(), p.begin(), p.end());
  return keys;
}

inline std::vector<uint16_t> Text(const std::string& s) {
  std::vector<uint16_t> keys;
  Type(keys, s);
  return keys;
}

// ---- KEYRUN.COM's files.

// NAME.KEY: how KEYRUN sets the run up, and the keys it places.
struct Setup {
  uint8_t mode = 0xFF;  // video mode set before the run
  uint8_t fault = 0, faultArg = 0;
  std::string faultName{};
  uint8_t colours = 0;  // left at the cursor before the run
  std::vector<uint16_t> keys{};
};

const uint8_t ShellEnds = 6;    // the fault that ends a shell whose keys ran out
const uint8_t TypistsPace = 8;  // the keys come one at a time, each when a call finds none

inline void WriteSetup(const fs::path& file, const Setup& s) {
  Bytes setup(68, 0);
  setup[0] = s.mode;
  setup[1] = s.fault;
  setup[2] = s.faultArg;
  setup[3] = s.colours;
  for (size_t i = 0; i < s.faultName.size() && i < 63; i++) setup[4 + i] = uint8_t(s.faultName[i]);
  for (uint16_t k : s.keys) {
    setup.push_back(uint8_t(k));
    setup.push_back(uint8_t(k >> 8));
  }
  WriteFile(file, setup);
}

// NAME.RES, and the standard output the batch file caught in NAME.OUT.
struct Result {
  bool present = false;
  uint8_t status = 0, exitType = 0, mode = 0, columns = 0, rows = 0, column = 0, row = 0, flags = 0;
  uint8_t criticalAnswer = 0;
  uint16_t keysLeft = 0, childCs = 0, outputWrites = 0;
  std::vector<std::string> screen;  // rows without trailing blanks
  std::vector<uint8_t> attributes;  // of every cell
  std::string output;               // standard output
};

inline Result ReadResult(const fs::path& drive, const std::string& name) {
  Result r;
  Bytes b = ReadFile(drive / (name + ".RES"));
  if (b.size() < 16 || b[0] != 'K') return r;
  r.present = true;
  r.status = b[1];
  r.exitType = b[2];
  r.mode = b[3];
  r.columns = b[4];
  r.rows = b[5];
  r.column = b[6];
  r.row = b[7];
  r.flags = b[8];
  r.criticalAnswer = b[9];
  r.keysLeft = uint16_t(b[10] | b[11] << 8);
  r.childCs = uint16_t(b[12] | b[13] << 8);
  r.outputWrites = uint16_t(b[14] | b[15] << 8);
  for (int row = 0; row < r.rows; row++) {
    std::string text;
    for (int col = 0; col < r.columns; col++) {
      size_t at = 16 + size_t(row * r.columns + col) * 2;
      if (at + 1 >= b.size()) break;
      text += char(b[at]);
      r.attributes.push_back(b[at + 1]);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == 0)) text.pop_back();
    r.screen.push_back(text);
  }
  r.output = ReadText(drive / (name + ".OUT"));
  return r;
}

// The colours of a cell (row and column from 1), 0 where there is none.
inline uint8_t Colours(const Result& r, int row, int column) {
  ptrdiff_t at = ptrdiff_t(row - 1) * r.columns + (column - 1);
  return at >= 0 && size_t(at) < r.attributes.size() ? r.attributes[size_t(at)] : 0;
}

inline std::string Row(const Result& r, int row) { return row <= int(r.screen.size()) ? r.screen[row - 1] : "?"; }

// Rows 1 to n as one text, "\n" after each; trailing blanks are not seen.
inline std::string Rows(const Result& r, int n) {
  std::string s;
  for (int i = 1; i <= n; i++) s += Row(r, i) + "\n";
  return s;
}

inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string s;
  for (std::string l : lines) {
    while (!l.empty() && l.back() == ' ') l.pop_back();
    s += l + "\n";
  }
  return s;
}

// ---- DOSBox.

inline std::string FindDosbox() {
  const char* path = getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    fs::path p = fs::path(dir) / "dosbox";
    if (access(p.c_str(), X_OK) == 0) return p.string();
  }
  return "";
}

// Runs D:\CASES.BAT (ended by "exit") from C:, in WORK/c and WORK/d, on
// that machine type: no window, no sound, the fastest cycles.  Bounded,
// so that a case that hangs shows as missing results, not as a hung test.
// Gives "" when DOSBox ended by itself, else what went wrong and where:
// DOSBox logs each redirection, and STEP names the step that the last one,
// a file's name, belongs to.
inline std::string RunDosbox(const std::string& dosbox, const fs::path& work, const std::string& machine,
                             double& seconds, const std::function<std::string(const std::string&)>& step) {
  // clang-format off
  std::string conf =
      "[sdl]\noutput=surface\n[dosbox]\nmachine=" + machine + "\nmemsize=4\n[cpu]\ncore=normal\ncycles=max\n"
      "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n[autoexec]\n"
      "mount c \"" + (work / "c").string() + "\"\nmount d \"" + (work / "d").string() + "\"\nc:\nd:\\cases.bat\nexit\n";
  // clang-format on
  WriteText(work / "dosbox.conf", conf);
  std::string command = "cd \"" + work.string() + "\" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 \"" +
                        dosbox + "\" -conf dosbox.conf -noconsole > dosbox.log 2>&1";
  auto start = std::chrono::steady_clock::now();
  int rc = system(command.c_str());
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (rc == 0) return "";
  std::string log = ReadText(work / "dosbox.log");
  size_t last = log.rfind("Redirect output to ");
  std::string where =
      last == std::string::npos ? "" : ", in " + step(log.substr(last + 19, log.find('\n', last) - last - 19));
  int status = WIFEXITED(rc) ? WEXITSTATUS(rc) : rc;
  return (status == 124 ? std::string("dosbox timed out") : "dosbox ended with " + std::to_string(status)) + where +
         " (see " + (work / "dosbox.log").string() + ")";
}

// A script of console calls for CONIO.COM (tests/dos/conio.asm): a record
// a call, the function first.
struct Script {
  Bytes bytes;
  std::string written;  // what CONIO gives for the writes through 40h: the counts
  Script& Call(uint8_t function, const std::string& data) {
    for (size_t at = 0; at < data.size() || at == 0; at += 255) {
      std::string part = data.substr(at, 255);
      bytes.push_back(function);
      bytes.push_back(uint8_t(part.size()));
      bytes.insert(bytes.end(), part.begin(), part.end());
    }
    return *this;
  }
  Script& Write(int handle, const std::string& data) {
    bytes.insert(bytes.end(), {0x40, uint8_t(handle), uint8_t(data.size()), uint8_t(data.size() >> 8)});
    bytes.insert(bytes.end(), data.begin(), data.end());
    written += char(data.size()) + std::string(1, char(data.size() >> 8));
    return *this;
  }
  // DATA through 40h in pieces of SIZE bytes.
  Script& Pieces(const std::string& data, size_t size) {
    for (size_t at = 0; at < data.size(); at += size) Write(1, data.substr(at, size));
    return *this;
  }
  Script& Ask(uint8_t function, uint8_t n) {
    bytes.insert(bytes.end(), {function, n});
    return *this;
  }
};

// ---- FreeDOS, booted from a copy of its floppy by tests/dos/freedos.sh,
// for the suites given TAVIK_FREEDOS_RUNNER and TAVIK_FREEDOS_IMAGE ("" where
// there is no floppy).
#ifdef TAVIK_FREEDOS_IMAGE

inline const bool FreeDosThere = TAVIK_FREEDOS_IMAGE[0] != 0;  // else the FreeDOS runs are left out

// Boots FreeDOS, as RunDosbox starts DOSBox, from WORK: the files of its
// folder c on the floppy and d/CASES.BAT as its AUTOEXEC.BAT, booted in
// WORK/boot; what the batch left in the floppy's root comes back to c, and
// what it left on drive B: to c/B.  OPTIONS go to the runner as they are.
// Gives "" when the batch ran to its end, else what went wrong.
inline std::string RunFreeDos(const fs::path& work, double& seconds, const std::string& options = "") {
  fs::path boot = work / "boot", batch = work / "d" / "CASES.BAT", folder = work / "c";
  fs::path log = boot.string() + ".log";
  std::string command = std::string("sh \"") + TAVIK_FREEDOS_RUNNER + "\" " + options + " \"" + TAVIK_FREEDOS_IMAGE +
                        "\" \"" + boot.string() + "\" \"" + batch.string() + "\" \"" + folder.string() + "\"/* 2> \"" +
                        log.string() + "\"";
  auto start = std::chrono::steady_clock::now();
  int rc = system(command.c_str());
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (fs::exists(boot / "a"))
    fs::copy(boot / "a", folder, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
  if (fs::exists(boot / "b")) fs::copy(boot / "b", folder / "B", fs::copy_options::recursive);
  return rc == 0 ? "" : ReadText(log);
}
#endif

}  // namespace dosbox

#endif
