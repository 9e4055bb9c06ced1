#pragma once
// How the program words database failures that the user can act on: a connection that is gone,
// and a login that was refused. Both keep the driver's own reason beside the program's words, so
// that an administrator can tell one cause from another.

#include "framework/core/UiHooks.h"
#include "framework/db/CDBException.h"

#include <vector>

// The driver's reason as a box shows it: its lines trimmed, with a ";" that ends one taken off, a
// line with no letter or digit left out (a driver may end a record with a lone ";"), what the
// driver repeats of the statements the program sent taken out (WithoutStatementsSent: a box never
// shows a statement, nor a line that only quoted one, while a value the server quotes in its
// refusal stays), and a line it repeats (two diagnostic records that say the same) shown once.
// When strSecret is not empty, each occurrence that stands whole (quoted in the quotes of any
// language, after "=", between blanks or punctuation; never letters inside a longer word of any
// script), in any case, also in UTF-8 (the secret is the system's Windows-1252 text) and as the
// braced value of a connect string, is masked ("***", or "###" or "???" for a secret that holds a
// "*") and the rest of its line kept; a secret that holds all three mask characters leaves no
// reason at all. The text may be UTF-8 or Windows-1252; a line in UTF-8 is given in the program's
// Windows-1252 by its characters ("?" for one that Windows-1252 lacks), after the mask. Every text
// below gives the reason in this form; the reason may be empty.
CString DriverReasonText(const CString& strDriverText, const CString& strSecret = CString(),
                         const std::vector<CDBStatementSent>& statementsSent = {});
// The reason of a database error: its text, without the statements the failed call sent.
CString DriverReasonText(const CDBException& e);

// strText, then the driver's reason (as DriverReasonText gives it) on the lines after it; strText
// alone when the reason says nothing.
CString WithDriverReason(const CString& strText, const CString& strDriverText,
                         const CString& strSecret = CString());
CString WithDriverReason(const CString& strText, const CDBException& e);

// The text of a lost connection: that it was lost, the driver's reason (in whatever language
// the server gives it), and what the user can do. An embedded database's file that cannot be read
// or written is told as such, and that putting it right lets the user try again.
CString ConnectionLostText(const CDBException& e);

// The text of a database error for a box, never empty: ConnectionLostText for a lost connection,
// otherwise the driver's reason (DriverReasonText of the error), or, when nothing of it is left,
// that the database reported an error, with its state.
CString DatabaseErrorText(const CDBException& e);

// Shows a database error in one box: a lost connection in the words of ConnectionLostText (caption
// "Database Message", error icon), any other error with the text, caption and type given. Within a
// CSingleLostConnectionBox only the first lost connection is shown. Returns TRUE when the
// connection was lost.
BOOL ShowDatabaseError(const CDBException& e, const CString& strText, const CString& strCaption,
                       UINT nType);

// One user action that reads the database in several independent steps (the import screen fills
// each of its lists) says once that the connection is gone: while an object of this class lives,
// ShowDatabaseError shows the first lost connection and passes over the others. Nests.
class CSingleLostConnectionBox
{
public:
    CSingleLostConnectionBox();
    ~CSingleLostConnectionBox();
    CSingleLostConnectionBox(const CSingleLostConnectionBox&) = delete;
    CSingleLostConnectionBox& operator=(const CSingleLostConnectionBox&) = delete;
};

// A failed login: the program's own text, then the driver's reason on a line of its own. The
// password is masked wherever it stands whole in the reason, so it is never shown while the
// reason stays readable.
CString LoginFailureText(const CString& strText, const CException& e, const CString& strPassword);
