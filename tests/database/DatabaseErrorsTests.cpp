// How a driver's text reads in the program's boxes: the lines a driver adds that say nothing, or
// say again what another diagnostic record said, are left out; the password never shows.

#include "database/DatabaseErrors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
TEST(DriverReasonText, KeepsEachLineThatSaysSomethingOnce)
{
    const struct
    {
        const char* pszDriver;
        const char* pszShown;
    } cases[] = {
        // A lost PostgreSQL session: a record ended by a lone ";", then a second record that
        // repeats the record's last line.
        {"server closed the connection unexpectedly\n\tThis probably means the server terminated "
         "abnormally\n;\nThe connection has been lost\nThe connection has been lost\n",
         "server closed the connection unexpectedly\nThis probably means the server terminated "
         "abnormally\nThe connection has been lost"},
        {"ERROR: permission denied for table KV_SYSTEM_SETUP;\nError while executing the query\n",
         "ERROR: permission denied for table KV_SYSTEM_SETUP\nError while executing the query"},
        // What a driver repeats of the statement is left out: psqlODBC's lost connection quotes
        // the statement in each of its two records, cut or whole; MariaDB's syntax error quotes
        // the statement's rest after "near"; PostgreSQL shows the statement's line.
        // A line that only quoted the statement says nothing else once it is out.
        {"The connection is down\nFailed to send 'SELECT \"PRJ_ID\", \"LOG_CONFIG_ID\" FROM "
         "\"KV_LOG_LAYER\" WHERE \"PRJ_ID\" = ?'\nThe connection is down\nFailed to send "
         "'SELECT \"PRJ_ID\", \"LOG_CONFIG_ID\" FROM \"KV_LOG_LAYER\" WHERE \"PRJ_ID\" = ?'\n",
         "The connection is down"},
        {"Failed to send 'insert INTO \"KV_WELL\" (\"UWI\", \n", ""},
        // A statement cut before its closing quote: the quotes of its literals close nothing.
        {"The connection is down\nFailed to send 'SELECT \"ID\" FROM \"KV_WELL\" WHERE \"UWI\" = "
         "'W1' AND \"NAME\" =\n",
         "The connection is down"},
        // A statement that goes on in the next lines: its own line breaks, or the driver's next
        // record; the lines after the one that closes it are the driver's again.
        {"The connection is down\nFailed to send 'INSERT INTO \"KV_WELL_REMARK\" VALUES ('W1', "
         "'first line\nsecond line', 'A')';\nFailed to send 'INSERT INTO \"KV_WELL_REMARK\" "
         "VALUES ('W1', 'first line\nsecond line', 'A')'\ncould not send data to server: Broken "
         "pipe\n",
         "The connection is down\ncould not send data to server: Broken pipe"},
        {"The connection is down\nFailed to send 'UPDATE \"KV_DIGITAL_CURVE\" SET \"SAMPLES\" = "
         "'\\x0000\n0000803f\n0000004000', \"NAME\" = 'DT\n' WHERE \"ID\" = 'DT\n",
         "The connection is down"},
        {"You have an error in your SQL syntax; check the manual for the right syntax to use near "
         "'FROM \"KV_WELL\" WHERE \"UWI\" = ?' at line 1\n",
         "You have an error in your SQL syntax; check the manual for the right syntax to use near "
         "'...' at line 1"},
        {"ERROR: syntax error at or near \"FROM\";\nLINE 1: SELECT FROM \"KV_WELL\"\n"
         "               ^\nError while executing the query\n",
         "ERROR: syntax error at or near \"FROM\"\nError while executing the query"},
        // psqlODBC's lost connection after a wait, as it reads with its records joined by ";".
        {"The connection is down\nFailed to send 'SELECT \"ID\" FROM \"KV_LOG_LAYER\" WHERE "
         "\"PRJ_ID\" = 'MAIN' AND \"OBJ_TYPE\" = '1'';\nFailed to send 'SELECT \"ID\" FROM "
         "\"KV_LOG_LAYER\" WHERE \"PRJ_ID\" = 'MAIN' AND \"OBJ_TYPE\" = '1''\n",
         "The connection is down"},
        // Quoted names and words are not statements; nor is a line that names one.
        {"ERROR: relation \"SELECT_KV\" does not exist\nvalue 'set' refused\n",
         "ERROR: relation \"SELECT_KV\" does not exist\nvalue 'set' refused"},
        {"internal SAVEPOINT failed\n", "internal SAVEPOINT failed"},
        {"first\n  \n--\n\nsecond\nfirst\n", "first\nsecond"},
        {"Relation \xC3\xA9t\xC3\xA9\n\xE9\n", "Relation \xC3\xA9t\xC3\xA9\n\xE9"},
        // Quotes and spaces of other languages, in UTF-8 and Windows-1252, say nothing.
        {"\xC2\xAB\xC2\xA0\xC2\xBB\n\x93\x94\xA0\n\xE2\x80\x9C\xE2\x80\x9D\nsaid\n", "said"},
        {"1\n", "1"},
        {";\n \n", ""},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszDriver);
        EXPECT_EQ(DriverReasonText(c.pszDriver), c.pszShown);
    }
}

// A lost connection in plain words, however the driver told it; a failure whose only text is a
// step of the driver's own gives the program's words alone. A session is lost when the driver
// says that it ended, whatever the state: a state of class 08 that a server raised while the
// session lives is the error it is. A SQLite file that cannot be read or written
// is told as such, without a restart: the file put back, the connection works again.
TEST(ConnectionLostText, GivesTheReasonOnlyWhereItSaysWhy)
{
    const char* const pszLost = "The connection to the database was lost.\n";
    const char* const pszRestart = "Restart the program to connect again.";
    const char* const pszFile = "The database file cannot be read or written.\n";
    const char* const pszTryAgain =
        "Check that the file is in its place and can be written, then try again.";
    const struct
    {
        const char* pszState;
        const char* pszOrigin;
        long nNative;
        bool bSessionEnded;
        const char* pszDriver;
        const char* pszFirst; // nullptr: not a lost connection, the reason alone is shown
        const char* pszReason;
        const char* pszLast;
    } cases[] = {
        {"57P05", "", 35, true,
         "FATAL: terminating connection due to idle-session timeout;\nThe connection "
         "has been lost\n",
         pszLost,
         "FATAL: terminating connection due to idle-session timeout\nThe "
         "connection has been lost\n",
         pszRestart},
        {"HY000", "", 8, true, "internal SAVEPOINT failed\n", pszLost, "", pszRestart},
        {"HY000", "", 1, true,
         "FATAL:  terminating connection due to idle-session timeout\nError while "
         "preparing parameters\n",
         pszLost,
         "FATAL:  terminating connection due to idle-session timeout\n"
         "Error while preparing parameters\n",
         pszRestart},
        // psqlODBC's lost connection: its line that quoted the statement says nothing else,
        // also when the statement was cut inside its literals.
        {"08S01", "", 35, true,
         "The connection is down\nFailed to send 'SELECT \"ID\" FROM \"KV_WELL\"'\n", pszLost,
         "The connection is down\n", pszRestart},
        {"08S01", "", 35, true,
         "The connection is down\nFailed to send 'SELECT \"ID\" FROM \"KV_WELL\" WHERE \"UWI\" "
         "= 'W1' AND \"NAME\" =\n",
         pszLost, "The connection is down\n", pszRestart},
        {"08S01", "[ma-3.1.15][10.11.6-MariaDB]", 2006, true, "Server has gone away\n", pszLost,
         "Server has gone away\n", pszRestart},
        {"HY000", "[ma-3.1.15][10.11.6-MariaDB]", 5014, true, "Write error: Broken pipe (32)\n",
         pszLost, "Write error: Broken pipe (32)\n", pszRestart},
        // States of class 08 that a function or a procedure raised: the session lives on.
        {"08001", "", 1, false,
         "ERROR: cannot reach the remote server;\nError while executing "
         "the query\n",
         nullptr, "ERROR: cannot reach the remote server\nError while executing the query", ""},
        {"08S01", "[ma-3.1.15][10.11.6-MariaDB]", 1644, false, "remote link down\n", nullptr,
         "remote link down", ""},
        // The SQLite database file moved away, made read-only, or replaced.
        {"HY000", "[SQLite]", 8, false, "attempt to write a readonly database (8)\n", pszFile,
         "attempt to write a readonly database (8)\n", pszTryAgain},
        {"HY000", "[SQLite]", 26, false, "file is not a database (26)\n", pszFile,
         "file is not a database (26)\n", pszTryAgain},
        {"HY000", "[SQLite]", 19, false, "UNIQUE constraint failed: KV_WELL.UWI (19)\n", nullptr,
         "UNIQUE constraint failed: KV_WELL.UWI (19)", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszDriver);
        CDBException e(SQL_ERROR, c.pszDriver, "SQLExecute");
        e.m_strSqlState = c.pszState;
        e.m_nNativeError = c.nNative;
        e.m_strStateNativeOrigin.Format("State:%s,Native:%ld,Origin:%s\n", c.pszState, c.nNative,
                                        c.pszOrigin);
        e.m_bSessionEnded = c.bSessionEnded ? TRUE : FALSE;
        EXPECT_EQ(e.IsConnectionLost(), c.pszFirst != nullptr);
        EXPECT_EQ(e.IsSessionEnded(), c.bSessionEnded);
        EXPECT_EQ(DatabaseErrorText(e), c.pszFirst ? CString(c.pszFirst) + c.pszReason + c.pszLast
                                                   : CString(c.pszReason));
    }
}
} // namespace
