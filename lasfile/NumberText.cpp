#include "lasfile/NumberText.h"

#include <charconv>

CString ShortestNumberText(double value)
{
    char buf[64];
    auto fixed = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (fixed.ec == std::errc())
        return CString(buf, static_cast<int>(fixed.ptr - buf));
    // Too many digits for plain decimals (a huge or tiny value): the exponent form.
    auto any = std::to_chars(buf, buf + sizeof buf, value);
    return CString(buf, static_cast<int>(any.ptr - buf));
}
