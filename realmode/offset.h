// SHARED_OFFSET(name, offset): an offset, or another number, that
// assembly and C++ read from one header, a .set symbol in a .S file and a
// constant in C++, where static_assert checks an offset against the struct
// it lies in.
#ifndef TAVIK_REALMODE_OFFSET_H
#define TAVIK_REALMODE_OFFSET_H

#ifdef __ASSEMBLER__
#define SHARED_OFFSET(name, offset) .set name, offset
#else
#define SHARED_OFFSET(name, offset) const unsigned name = offset;
#endif

#endif
