/*
 * Estimates the heap bytes of model records from allocation sizes rounded as the heap rounds them,
 * counting each string's own buffer and each record's slot in a doubling array.
 */
#include "lasfile/Clas3ModelBytes.h"

#include <algorithm>

namespace Clas3ModelBytes
{
// Allocation(20) gives (20+8+15)/16*16 = 32, and Allocation(40) gives 63/16*16 = 48.
size_t Allocation(size_t nBytes)
{
    // glibc: an 8-byte header, 16-byte steps, 32 bytes at least.
    return std::max<size_t>(32, (nBytes + 8 + 15) / 16 * 16);
}

size_t Text(const CString& str)
{
    const size_t capacity = str.Str().capacity();
    // A capacity of 15 or less stays inside the string and costs nothing; a capacity of 30 costs
    // Allocation(31) = 48.
    return capacity > 15 ? Allocation(capacity + 1) : 0;
}

size_t ArrayText(const CString& str)
{
    return ArraySlot(sizeof(CString)) + Text(str);
}

namespace
{
size_t Texts(const CStringArray& texts)
{
    // The element buffer counts once, sized to the current element count.
    size_t bytes = texts.IsEmpty() ? 0 : Allocation(texts.GetSize() * sizeof(CString));
    for (const CString& text : texts)
        bytes += Text(text);
    return bytes;
}
} // namespace

size_t Definition(const Clas3Definition& def)
{
    // The record itself plus its pointer slot in its set.
    size_t bytes = Allocation(sizeof(Clas3Definition)) + ArraySlot(sizeof(void*));
    for (const CString* text : {&def.m_strSection, &def.m_strMnem, &def.m_strUnit,
                                &def.m_strDescription, &def.m_strFormat})
        bytes += Text(*text);
    if (!def.m_values.IsEmpty())
        bytes += Allocation(def.m_values.GetSize() * sizeof(double));
    bytes += Texts(def.m_textValues) + Texts(def.m_associations);
    // The file's list of mnemonics, and the view of it the association check sorts.
    return bytes + ArrayText(def.m_strMnem) + 2 * sizeof(void*);
}

size_t Column(const Clas3Column& column)
{
    return Allocation(sizeof(Clas3Column)) + ArraySlot(sizeof(void*)) +
           Text(column.m_strDataSection) + Text(column.m_strDefinitionSection) +
           Text(column.m_strMnem);
}
} // namespace Clas3ModelBytes
