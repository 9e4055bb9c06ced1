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

TEST(DriverReasonText, TheLoginFailureTextLeavesOutThePasswordAndTheEmptyLines)
{
    const CDBException e(SQL_ERROR,
                         "connection failed\n;\npassword \"p;w\" rejected\nconnection failed\n",
                         "SQLDriverConnect");
    EXPECT_EQ(LoginFailureText("Failed to connect to database.", e, "p;w"),
              "Failed to connect to database.\nconnection failed");
}
} // namespace
