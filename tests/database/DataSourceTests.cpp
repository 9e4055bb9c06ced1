/*
 * Tests CDataSource and CDynaDatabase against the ODBC data sources that the test scripts set up;
 * each test skips unless the three environment variables are set. They list the data sources, open
 * one with the connection string held in a variable, and check that SafeExecuteSQL reports a
 * failing statement in a message box only when it is not asked to be quiet.
 */
#include "DbTestSupport.h"
#include "RecordingUiHooks.h"

#include "database/CDataSource.h"

#include <cstdlib>
#include <vector>

namespace
{
// True only when all three variables are set; the DSN variables hold what Open is given.
bool HaveTestDataSources()
{
    return std::getenv("ODBCINI") && std::getenv("WELVETRIX_TEST_DSN_SQLITE") &&
           std::getenv("WELVETRIX_TEST_DSN_PG");
}

TEST(CDataSource, ListsTheDataSourcesOfTheOdbcIni)
{
    if (!HaveTestDataSources())
        GTEST_SKIP() << "needs the ODBC set-up of scripts/test (scripts/test-env)";
    CDataSource sources;
    std::vector<CString> entries;
    CString strEntry;
    // GetFirstDataSource starts the listing and GetNextDataSource goes on until it returns FALSE;
    // each entry reads as a name and a description in parentheses.
    for (BOOL bMore = sources.GetFirstDataSource(strEntry); bMore;
         bMore = sources.GetNextDataSource(strEntry))
        entries.push_back(strEntry);
    // unixODBC gives a data source's driver as its description.
    auto has = [&](const char* pszEntry)
    {
        for (const CString& s : entries)
            if (s == pszEntry)
                return true;
        return false;
    };
    EXPECT_TRUE(has("KORVELIN_TEST_SQLITE (SQLite3)"));
    EXPECT_TRUE(has("KORVELIN_TEST_PG (PostgreSQL Unicode)"));
}

TEST(CDataSource, OpensAConnectionLikeAnyOther)
{
    if (!HaveTestDataSources())
        GTEST_SKIP() << "needs the ODBC set-up of scripts/test (scripts/test-env)";
    CDataSource source;
    EXPECT_TRUE(source.m_bForceDynaset);
    ASSERT_TRUE(source.Open(std::getenv("WELVETRIX_TEST_DSN_PG"), FALSE, FALSE, "ODBC;", TRUE));
    EXPECT_TRUE(source.IsOpen());
    CString strEntry;
    // Listing still works on a source that has an open connection.
    EXPECT_TRUE(source.GetFirstDataSource(strEntry));
}

TEST(CDynaDatabase, SafeExecuteSqlReportsErrorsUnlessQuiet)
{
    if (!HaveTestDataSources())
        GTEST_SKIP() << "needs the ODBC set-up of scripts/test (scripts/test-env)";
    // The hooks record each message box instead of showing it.
    RecordingUiHooks hooks;
    CDynaDatabase db;
    ASSERT_TRUE(db.Open(std::getenv("WELVETRIX_TEST_DSN_PG")));
    EXPECT_TRUE(db.SafeExecuteSQL("SELECT 1", FALSE));
    // With TRUE the failure only returns FALSE and shows no box.
    EXPECT_FALSE(db.SafeExecuteSQL("SELECT * FROM \"NO_SUCH_TABLE\"", TRUE));
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_FALSE(db.SafeExecuteSQL("SELECT * FROM \"NO_SUCH_TABLE\"", FALSE));
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_NE(hooks.boxes[0].text.Find("NO_SUCH_TABLE"), -1);
    // The box text carries the driver's message and a line giving the SQL state.
    EXPECT_NE(hooks.boxes[0].text.Find("\nState:42P01"), -1) << hooks.boxes[0].text.GetString();
    EXPECT_EQ(hooks.boxes[0].caption, "");
    EXPECT_EQ(hooks.boxes[0].type, MB_OK);
}
} // namespace
