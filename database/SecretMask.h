#pragma once
// A secret kept out of the texts the program shows: a driver may repeat the password it was given
// (in a refused login, in a connect string it quotes), and the box must keep the rest of the
// driver's reason readable.
//
// What is a letter, a digit or a mark that joins a letter comes from GLib's character tables,
// which follow the Unicode version GLib was built with and never the user's locale, so the mask
// cannot change with the environment the program runs in.

#include "framework/core/CString.h"

// strText with each occurrence of strSecret that stands whole masked.
//
// The secret is the system's Windows-1252 text; it is looked for by its characters, in UTF-8 and
// Windows-1252 text alike, and as the braced value of a connect string (each "}" doubled). It
// stands whole where, at an end of it that is a letter, a digit or "_" (of any script), the text
// beside it is not one: a value quoted in the quotes of any language, after "=", or between
// blanks, punctuation, symbols, controls, code points no script has, or bytes that are no
// character; letters inside a longer word of any script are never masked, so a one-letter secret
// stars no letter of the reason nor shows the secret letter by letter. Marks that join the
// secret's last letter (an accent written after it) are masked with it: the secret shows through
// them. Case is compared by Unicode's full case folding ("JÜRGEN" is "Jürgen", "GROSS" is "groß"),
// and characters by their canonical decomposition.
//
// The text may be UTF-8, Windows-1252 or both. A line whose bytes beyond ASCII all read as UTF-8
// is UTF-8; any other line is also read byte by byte as Windows-1252, and the secret is masked
// when either reading finds it whole (a Windows-1252 letter and the punctuation after it can form
// a UTF-8 character). A UTF-8 character cut off inside its bytes is a character unknown, which
// stands between words. Each mask covers whole characters of the reading that found it.
//
// The mask is "***", or "###" or "???" when the secret holds a "*" (or a "#" too), so it cannot
// join with the text beside it into a new occurrence; occurrences that overlap or touch become
// one mask, so neither the secret nor its length shows. When the secret holds all three mask
// characters and stands whole somewhere, nothing of the text is kept (an empty text). An empty
// secret masks nothing.
CString MaskSecret(const CString& strText, const CString& strSecret);

// Whether strText holds a letter or a digit of any script, in either of the readings above.
bool HasWordCharacter(const CString& strText);
