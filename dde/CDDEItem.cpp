/*
 * Walks the zero-ended format list; a NULL list supports nothing.
 */
#include "dde/CDDEItem.h"

BOOL CDDEItem::IsSupportedFormat(UINT wFmt)
{
    const WORD* pFormats = GetFormatList();
    if (!pFormats)
        return FALSE;
    for (; *pFormats; ++pFormats)
        if (*pFormats == wFmt)
            return TRUE;
    return FALSE;
}
