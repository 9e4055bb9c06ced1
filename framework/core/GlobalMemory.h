#pragma once
// Movable global memory blocks as the long-binary exchange and the curve samples use them. A handle
// stays valid across GlobalReAlloc (the block behind it moves, the handle does not), so a value
// that holds a handle can grow without telling anyone else.

#include "framework/core/WinTypes.h"

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Returns a new block of nBytes, or nullptr when memory is short. GMEM_ZEROINIT zero-fills it.
HGLOBAL GlobalAlloc(UINT uFlags, size_t nBytes);
// Resizes the block; with GMEM_ZEROINIT the added bytes are zero. Returns the same handle, or
// nullptr (block unchanged) when memory is short or the handle is null.
HGLOBAL GlobalReAlloc(HGLOBAL hMem, size_t nBytes, UINT uFlags);
// Returns the block's bytes (nullptr for a null handle or a zero-sized block) and counts the lock.
LPVOID GlobalLock(HGLOBAL hMem);
// Releases one lock; FALSE once no lock is left.
BOOL GlobalUnlock(HGLOBAL hMem);
// The block's size in bytes; 0 for a null handle.
size_t GlobalSize(HGLOBAL hMem);
// Frees the block; returns nullptr on success, the handle when it could not be freed.
HGLOBAL GlobalFree(HGLOBAL hMem);
