// The few library routines gcc may call in a freestanding program.
#include "platform/dos/dos.h"

// For block copies and clears; there is no library.
extern "C" void* memcpy(void* to, const void* from, size_t n) {
  CopyBytes(to, from, n);
  return to;
}

extern "C" void* memmove(void* to, const void* from, size_t n) {
  if (to <= from) return memcpy(to, from, n);
  void* result = to;
  char* last = static_cast<char*>(to) + n - 1;
  const char* lastFrom = static_cast<const char*>(from) + n - 1;
  asm volatile("std\n\trep movsb\n\tcld" : "+D"(last), "+S"(lastFrom), "+c"(n) : : "memory");
  return result;
}

extern "C" void* memset(void* to, int value, size_t n) {
  void* result = to;
  asm volatile("rep stosb" : "+D"(to), "+c"(n) : "a"(value) : "memory");
  return result;
}
