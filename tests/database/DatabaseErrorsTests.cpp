// How a driver's text reads in the program's boxes: the lines a driver adds that say nothing, or
// say again what another diagnostic record said, are left out; the password never shows.

#include "database/DatabaseErrors.h"

#include <gtest/gtest.h>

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
        {"The connection is down\nFailed to send 'SELECT \"PRJ_ID\", \"LOG_CONFIG_ID\" FROM "
         "\"KV_LOG_LAYER\" WHERE \"PRJ_ID\" = ?'\nThe connection is down\nFailed to send "
         "'SELECT \"PRJ_ID\", \"LOG_CONFIG_ID\" FROM \"KV_LOG_LAYER\" WHERE \"PRJ_ID\" = ?'\n",
         "The connection is down\nFailed to send '...'"},
        {"Failed to send 'insert INTO \"KV_WELL\" (\"UWI\", \n", "Failed to send '..."},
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
         "The connection is down\nFailed to send '...'"},
        // Quoted names and words are not statements; nor is a line that names one.
        {"ERROR: relation \"SELECT_KV\" does not exist\nvalue 'set' refused\n",
         "ERROR: relation \"SELECT_KV\" does not exist\nvalue 'set' refused"},
        {"internal SAVEPOINT failed\n", "internal SAVEPOINT failed"},
        {"first\n  \n--\n\nsecond\nfirst\n", "first\nsecond"},
        {"Relation \xC3\xA9t\xC3\xA9\n\xE9\n", "Relation \xC3\xA9t\xC3\xA9\n\xE9"},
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

// The password is masked wherever it stands whole in the driver's text (quoted, after "=", between
// blanks or punctuation), whatever its case, and never as letters inside a longer word; the rest of
// each line stays, so the reason can still be read.
TEST(DriverReasonText, TheLoginFailureTextMasksThePasswordAndKeepsTheReason)
{
    const char* const pszPg = "FATAL:  password authentication failed for user \"me\"\n";
    const char* const pszPgSocket =
        "connection to server on socket \"/run/pg/.s.PGSQL.5432\" failed: FATAL:  password "
        "authentication failed for user \"me\"\n";
    const char* const pszMaria =
        "[ma-3.1.15][10.11.6-MariaDB]Access denied for user 'me'@'localhost' (using password: "
        "YES)\n";
    const struct
    {
        const char* pszDriver;
        const char* pszPassword;
        const char* pszShown; // under "Failed to connect to database."
    } cases[] = {
        {"connection failed\n;\npassword \"p;w\" rejected\nconnection failed\n", "p;w",
         "connection failed\npassword \"***\" rejected"},
        {pszPg, "not-the-password", "FATAL:  password authentication failed for user \"me\""},
        {pszPg, "password", "FATAL:  *** authentication failed for user \"me\""},
        {pszPg, "PassWord", "FATAL:  *** authentication failed for user \"me\""},
        // A quoted value.
        {pszPg, "me", "FATAL:  password authentication failed for user \"***\""},
        {pszPg, "FATAL:  password authentication failed for user \"me\"", ""},
        // One letter, or a piece of a word, is never masked inside the words of the reason.
        {pszPgSocket, "e",
         "connection to server on socket \"/run/pg/.s.PGSQL.5432\" failed: FATAL:  password "
         "authentication failed for user \"me\""},
        {pszPgSocket, "ass",
         "connection to server on socket \"/run/pg/.s.PGSQL.5432\" failed: FATAL:  password "
         "authentication failed for user \"me\""},
        {pszPgSocket, "CON",
         "connection to server on socket \"/run/pg/.s.PGSQL.5432\" failed: FATAL:  password "
         "authentication failed for user \"me\""},
        {pszPg, "a", "FATAL:  password authentication failed for user \"me\""},
        {"user a refused\n", "A", "user *** refused"},
        {pszMaria, "YES",
         "[ma-3.1.15][10.11.6-MariaDB]Access denied for user 'me'@'localhost' (using password: "
         "***)"},
        {pszMaria, "yes",
         "[ma-3.1.15][10.11.6-MariaDB]Access denied for user 'me'@'localhost' (using password: "
         "***)"},
        {pszMaria, "me",
         "[ma-3.1.15][10.11.6-MariaDB]Access denied for user '***'@'localhost' (using password: "
         "YES)"},
        // A value after "=", and one that only starts a longer value.
        {"bad attribute PWD=secret;UID=me\n", "secret", "bad attribute PWD=***;UID=me"},
        {"bad attribute PWD=secretive;UID=me\n", "secret", "bad attribute PWD=secretive;UID=me"},
        {"bad attribute PWD=s_1\n", "s", "bad attribute PWD=s_1"},
        // An end of the password that is not a letter or digit needs no blank beside it.
        {"key a;x refused\n", ";x", "key a*** refused"},
        // Overlapping occurrences are masked as one stretch: nothing of either is left.
        {"user aa refused\n", "aa", "user *** refused"},
        {"user aaaa refused\n", "aa", "user aaaa refused"},
        {"key a-a-a refused\n", "a-a", "key *** refused"},
        // A password that spans two lines is masked across them.
        {"first half\nsecond half\n", "half\nsecond", "first *** half"},
        // The braced form of a connect string, each "}" doubled.
        {"bad attribute PWD={a}}b;c}\n", "a}b;c", "bad attribute PWD={***}"},
        // The mask never holds a character of the password, so it cannot complete one with the
        // text beside it; a password that holds a character of every mask keeps nothing back.
        {"user a*** refused\n", "a***", "user ### refused"},
        {"got * and #\n", "*#", "got * and #"},
        {"got *# twice *#\n", "*#", "got ??? twice ???"},
        {"key ?#* refused\nanother line\n", "?#*", ""},
        // Once masked, two lines that say the same are shown once.
        {"refused x1\nrefused X1\n", "x1", "refused ***"},
        {"no password here\n", "", "no password here"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pszPassword << " in " << c.pszDriver);
        const CDBException e(SQL_ERROR, c.pszDriver, "SQLDriverConnect");
        const CString strShown =
            LoginFailureText("Failed to connect to database.", e, c.pszPassword);
        EXPECT_EQ(strShown, *c.pszShown ? CString("Failed to connect to database.\n") + c.pszShown
                                        : CString("Failed to connect to database."));
    }
}
// A lost connection in plain words, however the driver told it; a failure whose only text is a
// step of the driver's own gives the program's words alone.
TEST(ConnectionLostText, GivesTheReasonOnlyWhereItSaysWhy)
{
    const struct
    {
        const char* pszState;
        bool bDeadWhenAsked;
        const char* pszDriver;
        const char* pszReason; // between the first and the last line
    } cases[] = {
        {"57P05", false,
         "FATAL: terminating connection due to idle-session timeout;\nThe connection "
         "has been lost\n",
         "FATAL: terminating connection due to idle-session timeout\nThe "
         "connection has been lost\n"},
        {"HY000", true, "internal SAVEPOINT failed\n", ""},
        {"HY000", true,
         "FATAL:  terminating connection due to idle-session timeout\nError while "
         "preparing parameters\n",
         "FATAL:  terminating connection due to idle-session timeout\n"
         "Error while preparing parameters\n"},
        {"08S01", false,
         "The connection is down\nFailed to send 'SELECT \"ID\" FROM \"KV_WELL\"'\n",
         "The connection is down\nFailed to send '...'\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszDriver);
        CDBException e(SQL_ERROR, c.pszDriver, "SQLExecute");
        e.m_strSqlState = c.pszState;
        e.m_bConnectionDead = c.bDeadWhenAsked ? TRUE : FALSE;
        ASSERT_TRUE(e.IsConnectionLost());
        EXPECT_EQ(ConnectionLostText(e), CString("The connection to the database was lost.\n") +
                                             c.pszReason + "Restart the program to connect again.");
    }
}
} // namespace
