// The committed golden files of tests/golden, which the C++ tests check
// the program against and so prove for the shell tests that use them too:
//   default.cfg  the default record, as -i writes it
//   reset.out    the bytes -r writes to standard output
//   help.txt     the help screen, a row a line; the rows that name the
//                build say @VERSION@ and @COMPILER@ for its version and
//                its compiler
#ifndef TAVIK_TESTS_COMMON_GOLDEN_H
#define TAVIK_TESTS_COMMON_GOLDEN_H

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/common/records.h"

namespace golden {

inline std::string Bytes(const std::string& name) {
  std::ifstream f(std::string(TAVIK_GOLDEN_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline records::Record DefaultRecord() {
  std::string bytes = Bytes("default.cfg");
  return records::Record(bytes.begin(), bytes.end());
}

// Each @NAME@ of a row replaced by its value.
inline std::string Filled(std::string row) {
  const std::pair<std::string, std::string> values[] = {{"@VERSION@", TAVIK_VERSION},
                                                        {"@COMPILER@", TAVIK_COMPILER_NAME}};
  for (const auto& v : values)
    for (size_t at; (at = row.find(v.first)) != std::string::npos;) row.replace(at, v.first.size(), v.second);
  return row;
}

// The rows of the help screen, naming the version of the project and the
// compiler that built this program (both from the build).
inline std::vector<std::string> HelpRows() {
  std::vector<std::string> rows;
  std::stringstream lines(Bytes("help.txt"));
  for (std::string row; std::getline(lines, row);) rows.push_back(Filled(row));
  return rows;
}

}  // namespace golden

#endif
