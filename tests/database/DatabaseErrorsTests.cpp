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
         "ERROR: permission denied for table KV_SYSTEM_SETUP;\nError while executing the query"},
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

// The password is masked wherever the driver's text holds it, whatever its case and also inside a
// word, and the rest of each line stays, so the reason can still be read.
TEST(DriverReasonText, TheLoginFailureTextMasksThePasswordAndKeepsTheReason)
{
    const char* const pszPg = "FATAL:  password authentication failed for user \"me\"\n";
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
        {pszPg, "me", "FATAL:  password authentication failed for user \"***\""},
        {pszPg, "a", "F***T***L:  p***ssword ***uthentic***tion f***iled for user \"me\""},
        {pszPg, "FATAL:  password authentication failed for user \"me\"", ""},
        {pszMaria, "YES",
         "[ma-3.1.15][10.11.6-MariaDB]Access denied for user 'me'@'localhost' (using password: "
         "***)"},
        {pszMaria, "yes",
         "[ma-3.1.15][10.11.6-MariaDB]Access denied for user 'me'@'localhost' (using password: "
         "***)"},
        // Overlapping occurrences are masked as one stretch: nothing of either is left.
        {"user aaaa refused\n", "aa", "user *** refused"},
        {"key ababa refused\n", "aba", "key *** refused"},
        {"ab abab\n", "bab", "ab a***"},
        // A password that spans two lines is masked across them.
        {"first half\nsecond half\n", "half\nsecond", "first *** half"},
        // The braced form of a connect string, each "}" doubled.
        {"bad attribute PWD={a}}b;c}\n", "a}b;c", "bad attribute PWD={***}"},
        // The mask never holds a character of the password, so it cannot complete one with the
        // text beside it; a password that holds a character of every mask keeps nothing back.
        {"user aa*** refused\n", "a***", "user a### refused"},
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
} // namespace
