#include "keys/configfile.h"
#include "args/args.h"
#include "base/state.h"
#include "console/screen.h"
#include "keys/keytable.h"
#include "platform/platform.h"
#include "platform/stop.h"

namespace {

FileHandle ConfigFile;  // while ThisRun.configFileIsOpen

void CloseConfigFile() {
  if (!ThisRun.configFileIsOpen) return;
  ThisRun.configFileIsOpen = false;
  StopOnError(FileClose(ConfigFile));
}

// The default name beside the program, or the second argument with ".cfg"
// when it holds no "." at all; the quiet flag is never a file name.
void ResolveConfigFileName() {
  ArgText second = ArgStr(2);
  if (ArgCount() <= 1 || Equals(UpperCase(second), "/Q")) {
    Assign(ConfigFileName, ProgDir);
    Append(ConfigFileName, ProgName);
    Append(ConfigFileName, ".CFG");
    return;
  }
  Assign(ConfigFileName, second);
  if (!Contains(ConfigFileName, '.')) Append(ConfigFileName, ".cfg");
}

bool FileIsEmpty() {
  uint32_t size = 1;
  if (FileSize(ConfigFile, &size) != 0) return false;  // the read will tell
  return size == 0;
}

void ReadRecord() {
  uint16_t done = 0;
  StopOnError(FileRead(ConfigFile, KeyTable, sizeof(KeyTable), &done));
  if (done < sizeof(KeyTable)) RunError(100);
}

// A write that takes fewer bytes than the record: the disk is full.
const uint8_t DiskFull = 101;

// Writes the record to a file of the save and closes it.  Answers
// DiskFull, with the file left open, where the disk took less; a failure
// of another kind stops the program.
uint16_t PutRecord(FileHandle file) {
  uint16_t done = 0;
  StopOnError(FileWrite(file, KeyTable, sizeof(KeyTable), &done));
  if (done < sizeof(KeyTable)) return DiskFull;
  StopOnError(FileClose(file));
  return 0;
}

}  // namespace

void OpenConfigFile() {
  ResolveConfigFileName();
  CloseConfigFile();
  uint16_t openError = FileOpen(NulEnded(ConfigFileName), &ConfigFile);
  FileOpened = openError == 0;
  ThisRun.configFileIsOpen = FileOpened;
  ArgText option = UpperCase(ArgStr(1));
  if (!FileOpened) {
    // Create and initialize go on only where no file is there: one that is
    // there but cannot be opened (read-only, no handle free, drive not
    // ready) would be emptied by the create, or replaced by initialize
    // without its question.  The stop is the error the create would meet.
    bool missing = openError == 2;
    if (!missing && (Equals(option, "/C") || Equals(option, "/I"))) StopOnError(openError);
    if (Equals(option, "/C")) {
      StopOnError(FileCreate(NulEnded(ConfigFileName), &ConfigFile));
      ThisRun.configFileIsOpen = true;
      return;
    }
    if (Equals(option, "/I")) return;
    WriteLine("Unable to open file ", ConfigFileName);
    ProgramEnd(0);
  }
  if (FileIsEmpty() || Equals(option, "/I")) return;
  ReadRecord();
}

// The record goes to a new file beside the old one, which is replaced only
// once all of it is written and closed: a failed save leaves the old file.
// Where the disk has no room for the new file, the old file's own space
// takes the record, written over in place; should that come short too,
// the file gets its old bytes back as the program ends.  An old file that
// cannot be opened stops the save with its own error; where there is none
// (a new file), there is no space of its own and the disk is full.
void WriteConfigFile() {
  CloseConfigFile();
  const char* name = NulEnded(ConfigFileName);
  FileHandle file;
  uint16_t error = FileCreateBeside(name, &file);
  if (error == 0) error = PutRecord(file);
  if (error == 0) error = FileReplace(name);
  else if (error == DiskFull) {
    error = FileOpenInPlace(name, &file);
    if (error == 0) error = PutRecord(file);
    else if (error == 2) error = DiskFull;
  }
  StopOnError(error);
}
