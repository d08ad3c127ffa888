// The host files: POSIX files by descriptor, with POSIX errors answered as
// DOS error codes.  A save goes through a temporary file beside the target
// (through a link, beside where it points), synced, then renamed over it.
// Where the folder takes no new file, or would refuse the rename (a sticky
// folder such as /tmp, another user's file), and where the disk has no
// room for it (the core asks), the target is written over in place
// instead, its old first record kept in memory to put back should the
// save fail.  A name that does not exist as written names the file
// that differs from it only in case, as on DOS, so that both systems use
// the same files.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host/host.h"
#include "platform/platform.h"

namespace {

// The temporary file of the save under way, and the file it will replace;
// or, for a save in place, the target's old size and first record.
struct PendingSave {
  int fd = -1;
  char temp[PATH_MAX + 16] = {};
  char target[PATH_MAX + 1] = {};
  bool inPlace = false;
  off_t oldSize = 0;
  size_t oldKept = 0;
  char old[RecordBytes] = {};
};

PendingSave Save;

// The name of the last file call, as the core gave it.
char LastName[PATH_MAX + 1];
bool ShortWrite;

// Equal but for the case of ASCII letters, as DOS compares names.
bool SameButForCase(const char* a, const char* b) {
  for (;; a++, b++) {
    char x = *a >= 'a' && *a <= 'z' ? char(*a - 32) : *a;
    char y = *b >= 'a' && *b <= 'z' ? char(*b - 32) : *b;
    if (x != y) return false;
    if (x == 0) return true;
  }
}

// The file a name stands for, as on DOS, where case does not count: the
// name itself when it exists as written (a link too, even a dangling one);
// else the one entry of its folder whose name differs from it only in
// case, the first in byte order when there are several; else the name as
// written.  Only the last part of the name is looked up so.
const char* FoundName(const char* name, char* found) {
  struct stat st;
  if (lstat(name, &st) == 0 || errno != ENOENT) return name;
  const char* slash = strrchr(name, '/');
  size_t dir = slash ? size_t(slash - name + 1) : 0;
  if (name[dir] == 0 || dir > PATH_MAX) return name;
  char folder[PATH_MAX + 1] = ".";
  if (dir != 0) snprintf(folder, sizeof folder, "%.*s", int(dir), name);
  DIR* entries = opendir(folder);
  if (entries == nullptr) return name;
  bool any = false;
  while (const struct dirent* e = readdir(entries)) {
    if (!SameButForCase(e->d_name, name + dir) || dir + strlen(e->d_name) > PATH_MAX) continue;
    if (any && strcmp(e->d_name, found + dir) >= 0) continue;
    snprintf(found, PATH_MAX + 1, "%.*s%s", int(dir), name, e->d_name);
    any = true;
  }
  closedir(entries);
  return any ? found : name;
}

// The file a call names, kept as the last one named.
const char* Named(const char* given) {
  char found[PATH_MAX + 1];
  snprintf(LastName, sizeof LastName, "%s", FoundName(given, found));
  return LastName;
}

uint16_t DosError(int e, bool creating) {
  // clang-format off
  switch (e) {
    case ENOENT: return creating ? 3 : 2;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return 3;
    case EMFILE: case ENFILE: return 4;
    case ENOSPC: case EDQUOT: case EFBIG: return 101;
    default: return 5;   // access denied: permissions, read-only, a directory
  }
  // clang-format on
}

// Where a name points, through any chain of symbolic links, so that saving
// writes the file a link names and leaves the link itself in place.
bool ResolveLinks(const char* name, char* out) {
  size_t length = strlen(name);
  if (length > PATH_MAX) return false;
  memcpy(out, name, length + 1);
  for (int hops = 0; hops < 40; hops++) {
    struct stat st;
    if (lstat(out, &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    char link[PATH_MAX + 1];
    ssize_t n = readlink(out, link, PATH_MAX);
    if (n < 0) return false;
    link[n] = 0;
    if (link[0] == '/') {
      memcpy(out, link, size_t(n) + 1);
    } else {
      char* slash = strrchr(out, '/');
      size_t dir = slash ? size_t(slash - out + 1) : 0;
      if (dir + size_t(n) > PATH_MAX) return false;
      memcpy(out + dir, link, size_t(n) + 1);
    }
  }
  errno = ELOOP;
  return false;
}

// In a sticky folder only root and the owners of the file or of the folder
// may rename over the file.
bool StickyFolderRefusesRename(const struct stat& file, size_t dir) {
  char folder[PATH_MAX + 1];
  if (dir == 0) memcpy(folder, ".", 2);
  else {
    memcpy(folder, Save.target, dir);
    folder[dir] = 0;
  }
  struct stat st;
  if (stat(folder, &st) != 0 || !(st.st_mode & S_ISVTX)) return false;
  uid_t me = geteuid();
  return me != 0 && file.st_uid != me && st.st_uid != me;
}

// The old file opened to be written over from its start, never cut first.
uint16_t OpenInPlace(FileHandle* handle) {
  int fd = open(Save.target, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return DosError(errno, true);
  struct stat st;
  ssize_t n = fstat(fd, &st) == 0 ? pread(fd, Save.old, sizeof Save.old, 0) : -1;
  if (n < 0) {
    int e = errno;
    close(fd);
    return DosError(e, false);
  }
  Save.oldSize = st.st_size;
  Save.oldKept = size_t(n);
  Save.inPlace = true;
  Save.fd = fd;
  *handle = FileHandle(fd);
  return 0;
}

// A save in place that did not finish: the old bytes go back.
void PutBackInPlace() {
  if (pwrite(Save.fd, Save.old, Save.oldKept, 0) < 0 || ftruncate(Save.fd, Save.oldSize) != 0) {}
}

}  // namespace

// Nothing but the descriptor's own three: a closed one is pointed at
// /dev/null, so that no file the program opens can take its number.  A
// closed standard output gets it for reading only: it still refuses every
// write, and the definitions sent to it are seen to be lost.
void HostKeepStandardDescriptors() {
  for (int fd = 0; fd <= 2; fd++)
    if (fcntl(fd, F_GETFD) < 0) {
      int null = open("/dev/null", fd == 1 ? O_RDONLY : O_RDWR);
      if (null >= 0 && null != fd) {
        dup2(null, fd);
        close(null);
      }
    }
}

void HostRemoveTemporary() {
  if (Save.inPlace) {
    Save.inPlace = false;
    if (Save.fd >= 0) {
      PutBackInPlace();
      close(Save.fd);
      Save.fd = -1;
    }
    return;
  }
  if (Save.temp[0] == 0) return;
  if (Save.fd >= 0) close(Save.fd);
  unlink(Save.temp);
  Save.temp[0] = 0;
  Save.fd = -1;
}

const char* HostFileName() { return LastName; }
bool HostFileWriteCameShort() { return ShortWrite; }

uint16_t FileOpen(const char* name, FileHandle* handle) {
  const char* file = Named(name);
  int fd = open(file, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return DosError(errno, false);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // no FIFOs, devices
    close(fd);
    return 5;
  }
  fcntl(fd, F_SETFL, 0);
  *handle = FileHandle(fd);
  return 0;
}

// Only a missing file is created: one that exists but could not be opened
// is refused as DOS refuses a read-only one, never emptied.
uint16_t FileCreate(const char* name, FileHandle* handle) {
  const char* file = Named(name);
  char target[PATH_MAX + 1];
  if (!ResolveLinks(file, target)) return DosError(errno, true);
  int fd = open(target, O_RDWR | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? 5 : DosError(errno, true);
  *handle = FileHandle(fd);
  return 0;
}

uint16_t FileCreateBeside(const char* name, FileHandle* handle) {
  const char* file = Named(name);
  HostRemoveTemporary();
  if (!ResolveLinks(file, Save.target)) return DosError(errno, true);
  struct stat st;
  bool exists = stat(Save.target, &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return 5;
  if (exists && access(Save.target, W_OK) != 0) return DosError(errno, true);
  const char* slash = strrchr(Save.target, '/');
  size_t dir = slash ? size_t(slash - Save.target + 1) : 0;
  if (exists && StickyFolderRefusesRename(st, dir)) return OpenInPlace(handle);
  // A short name, so that it fits in the folder beside any name that fits.
  snprintf(Save.temp, sizeof Save.temp, "%.*s.tavik-XXXXXX", int(dir), Save.target);
  int fd = mkstemp(Save.temp);
  if (fd < 0) {
    int e = errno;
    Save.temp[0] = 0;
    if (exists && (e == EACCES || e == EPERM)) return OpenInPlace(handle);
    return DosError(e, true);
  }
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  if (exists) {
    fchmod(fd, st.st_mode & 07777);
    if (fchown(fd, st.st_uid, st.st_gid) != 0) {}  // only root can; others keep theirs
  } else {
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }
  Save.fd = fd;
  *handle = FileHandle(fd);
  return 0;
}

// The named file itself, written over, where no new file has room beside it.
uint16_t FileOpenInPlace(const char* name, FileHandle* handle) {
  const char* file = Named(name);
  HostRemoveTemporary();
  struct stat st;
  if (!ResolveLinks(file, Save.target) || stat(Save.target, &st) != 0) return DosError(errno, false);
  if (!S_ISREG(st.st_mode)) return 5;
  return OpenInPlace(handle);
}

uint16_t FileReplace(const char* name) {
  (void)name;
  if (Save.inPlace) {
    Save.inPlace = false;  // the file was written and cut in FileClose
    return 0;
  }
  if (Save.temp[0] == 0) return 2;
  if (rename(Save.temp, Save.target) != 0) return DosError(errno, true);
  Save.temp[0] = 0;
  return 0;
}

uint16_t FileRead(FileHandle handle, void* buffer, uint16_t count, uint16_t* done) {
  size_t got = 0;
  while (got < count) {
    ssize_t n = read(handle, static_cast<char*>(buffer) + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return DosError(errno, false);
    if (n == 0) break;
    got += size_t(n);
  }
  *done = uint16_t(got);
  return 0;
}

uint16_t FileWrite(FileHandle handle, const void* buffer, uint16_t count, uint16_t* done) {
  size_t put = 0;
  while (put < count) {
    ssize_t n = write(handle, static_cast<const char*>(buffer) + put, count - put);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) break;  // a full disk: short
    if (n < 0) return DosError(errno, true);
    put += size_t(n);
  }
  ShortWrite = put < count;
  *done = uint16_t(put);
  return 0;
}

uint16_t FileSize(FileHandle handle, uint32_t* size) {
  struct stat st;
  if (fstat(handle, &st) != 0) return DosError(errno, false);
  *size = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : uint32_t(st.st_size);
  return 0;
}

// The temporary file of a save reaches the disk before it replaces the old.
// A save in place is cut to what was written, or, should that fail, given
// its old bytes back.
uint16_t FileClose(FileHandle handle) {
  if (Save.inPlace && handle == Save.fd) {
    off_t end = lseek(handle, 0, SEEK_CUR);
    uint16_t error = 0;
    if (end < 0 || ftruncate(handle, end) != 0 || (fsync(handle) != 0 && errno != EINVAL)) {
      error = DosError(errno, true);
      PutBackInPlace();
    }
    Save.fd = -1;
    if (close(handle) != 0 && errno != EINTR && error == 0) error = DosError(errno, true);
    if (error != 0) Save.inPlace = false;
    return error;
  }
  if (handle == Save.fd) {
    Save.fd = -1;
    if (fsync(handle) != 0 && errno != EINVAL) {
      int e = errno;
      close(handle);
      return DosError(e, true);
    }
  }
  if (close(handle) != 0 && errno != EINTR) return DosError(errno, true);
  return 0;
}
