#pragma once
// What the records of a LAS model cost in memory, estimated from their sizes as the heap hands
// them out. The reader adds these up as it goes, so that a file made of little but header lines,
// comments or refused lines cannot make the model many times larger than the file.

#include "framework/core/CString.h"
#include "lasfile/Clas3Column.h"
#include "lasfile/Clas3Definition.h"

#include <cstddef>

namespace Clas3ModelBytes
{
// One heap allocation of nBytes, with the heap's own header and rounding.
size_t Allocation(size_t nBytes);
// The heap part of a string (nothing while it fits in the string itself).
size_t Text(const CString& str);
// A slot of nSlotBytes in an array that grows by doubling: while it moves to twice its size, the
// old and the new array are both held, three slots for every element.
constexpr size_t ArraySlot(size_t nSlotBytes)
{
    return 3 * nSlotBytes;
}
// A string kept in a string array.
size_t ArrayText(const CString& str);
// A parameter or definition line, with its place in its set and its mnemonic in the file's list.
size_t Definition(const Clas3Definition& def);
// A column record and its place in its set (its texts are counted with their block).
size_t Column(const Clas3Column& column);
} // namespace Clas3ModelBytes
