#pragma once
// Plain text of a rich-text (RTF) value, as the export writes rich descriptions and annotations:
// what a reader would see, without fonts, colours, pictures or other document tables.

#include "framework/core/CString.h"

// TRUE when the value is rich text as the program's editors store it (a Windows-1252 document with
// a default font), the form the export converts.
BOOL IsRichTextValue(const CString& strValue);

// The visible text of an RTF document. Paragraph and line breaks become "\r", tabs "\t"; text in
// ignorable destinations (font, colour and style tables, document information, pictures, field
// instructions, "\*" groups) is dropped. "\'hh" gives byte hh (the document's code page is
// Windows-1252, the program's own); a "\u" character outside one byte gives "?". Trailing breaks
// are dropped. Text that is not RTF comes back unchanged, and malformed RTF never fails: what
// could be read is returned.
CString RtfToPlainText(const CString& strRtf);
