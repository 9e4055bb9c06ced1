// Numbering of formation tops within a well and of annotations within a well and group, from the
// highest stored ID.

#include "TablesTestSupport.h"

#include "RecordingUiHooks.h"
#include "database/tables/AllTables.h"
#include "tests/support/QueryRows.h"

#include <fstream>
#include <string>

namespace
{
class TablesNextIdTest : public DatabaseTest
{
protected:
    void AddFormation(CFormationSet& set, const char* pszUwi, double dId)
    {
        set.AddNew();
        set.m_UWI = pszUwi;
        set.m_ID.SetValue(dId);
        ASSERT_TRUE(set.Update());
    }

    void OpenFormations(CFormationSet& set)
    {
        m_test.CreateTable("KV_FORMATION");
        set.m_pDatabase = &db();
        ASSERT_TRUE(set.Open(CRecordset::snapshot, nullptr, CRecordset::none));
    }
};

TEST_P(TablesNextIdTest, FormationsOfAnEmptyWellAreNumberedFromOne)
{
    CFormationSet tops;
    ASSERT_NO_FATAL_FAILURE(OpenFormations(tops));
    ASSERT_NO_FATAL_FAILURE(AddFormation(tops, "OTHER WELL", 40));
    for (int i = 1; i <= 4; ++i)
    {
        tops.AddNew();
        tops.m_UWI = "W1";
        tops.m_FORMATION = "TOP";
        ASSERT_TRUE(tops.AssignNextID());
        CString strExpected;
        strExpected.Format("%d", i);
        EXPECT_EQ(tops.m_ID.m_strText, strExpected);
        EXPECT_EQ(tops.m_ID.m_dValue, i);
        ASSERT_TRUE(tops.Update());
    }
}

TEST_P(TablesNextIdTest, FormationNumberContinuesAfterTheHighest)
{
    CFormationSet tops;
    ASSERT_NO_FATAL_FAILURE(OpenFormations(tops));
    ASSERT_NO_FATAL_FAILURE(AddFormation(tops, "W1", 3));
    ASSERT_NO_FATAL_FAILURE(AddFormation(tops, "W1", 7));
    ASSERT_NO_FATAL_FAILURE(AddFormation(tops, "W10", 12));
    tops.AddNew();
    tops.m_UWI = "W1";
    ASSERT_TRUE(tops.AssignNextID());
    EXPECT_EQ(tops.m_ID.m_strText, "8");
}

// A well name with a quote travels as a parameter like any other.
TEST_P(TablesNextIdTest, FormationWellWithQuoteIsMatchedExactly)
{
    CFormationSet tops;
    ASSERT_NO_FATAL_FAILURE(OpenFormations(tops));
    ASSERT_NO_FATAL_FAILURE(AddFormation(tops, "O'BRIEN 1", 2));
    tops.AddNew();
    tops.m_UWI = "O'BRIEN 1";
    ASSERT_TRUE(tops.AssignNextID());
    EXPECT_EQ(tops.m_ID.m_strText, "3");
}

TEST_P(TablesNextIdTest, AnnotationsAreNumberedWithinWellAndGroup)
{
    m_test.CreateTable("KV_RTF_ANNOTATION");
    CRTFAnnotationSet notes;
    notes.m_pDatabase = &db();
    ASSERT_TRUE(notes.Open(CRecordset::snapshot, nullptr, CRecordset::none));
    const struct
    {
        const char* pszUwi;
        const char* pszGroup;
        double dId;
    } stored[] = {{"W1", "G1", 3}, {"W1", "G1", 7}, {"W1", "G2", 20}, {"W2", "G1", 30}};
    for (const auto& row : stored)
    {
        notes.AddNew();
        notes.m_UWI = row.pszUwi;
        notes.m_GROUP_ID = row.pszGroup;
        notes.m_ID.SetValue(row.dId);
        ASSERT_TRUE(notes.Update());
    }
    const struct
    {
        const char* pszUwi;
        const char* pszGroup;
        const char* pszNext;
    } cases[] = {{"W1", "G1", "8"}, {"W1", "G2", "21"}, {"W1", "G3", "1"}, {"W3", "G1", "1"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.pszUwi) + "/" + c.pszGroup);
        notes.AddNew();
        notes.m_UWI = c.pszUwi;
        notes.m_GROUP_ID = c.pszGroup;
        ASSERT_TRUE(notes.AssignNextID());
        EXPECT_EQ(notes.m_ID.m_strText, c.pszNext);
        notes.CancelUpdate();
    }
}

// Without the table the highest ID cannot be read: the error is shown and no ID is made up.
TEST_P(TablesNextIdTest, DatabaseErrorIsShownAndKeepsTheId)
{
    RecordingUiHooks hooks;
    CFormationSet tops;
    tops.m_pDatabase = &db();
    tops.m_UWI = "W1";
    tops.m_ID.SetValue(5);
    EXPECT_FALSE(tops.AssignNextID());
    EXPECT_EQ(tops.m_ID.m_strText, "5");
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_FALSE(hooks.boxes[0].text.IsEmpty());
    EXPECT_EQ(hooks.boxes[0].caption, "");
    EXPECT_EQ(hooks.boxes[0].type, MB_ICONWARNING | MB_TASKMODAL);

    CRTFAnnotationSet notes;
    notes.m_pDatabase = &db();
    notes.m_ID.SetValue(9);
    EXPECT_FALSE(notes.AssignNextID());
    EXPECT_EQ(notes.m_ID.m_strText, "9");
    EXPECT_EQ(hooks.boxes.size(), 2u);
}

// The connection is lost between two statements, in each way a session can end under the
// program: PostgreSQL's session ended by another connection (pg_terminate_backend) while it waits
// for its next statement, MariaDB's killed by another connection (KILL), the SQLite file
// overwritten by something that is no database. The next ID cannot be read then, and no later
// statement can run either: the error is not shown here but thrown on, so that the operation that
// asked for the ID tells it in its own words, once.
TEST_P(TablesNextIdTest, LostConnectionIsThrownOnWithoutABox)
{
    m_test.CreateTable("KV_FORMATION");
    m_test.CreateTable("KV_RTF_ANNOTATION");
    const Backend backend = GetParam();
    CDatabase other;
    if (backend == Backend::SQLite)
    {
        const std::string strFile =
            QueryRows(db(), "SELECT \"file\" FROM pragma_database_list WHERE \"name\" = 'main'")
                .at(0)
                .at(0);
        std::fstream file(strFile, std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(file.is_open());
        const std::string strNoDatabase(100, 'x');
        file.write(strNoDatabase.data(), static_cast<std::streamsize>(strNoDatabase.size()));
    }
    else
    {
        const bool bPg = backend == Backend::PostgreSQL;
        const std::string strSession =
            QueryRows(db(), bPg ? "SELECT pg_backend_pid()" : "SELECT CONNECTION_ID()").at(0).at(0);
        ASSERT_TRUE(other.Open(nullptr, FALSE, FALSE, db().GetConnect()));
        if (bPg)
            QueryRows(other, ("SELECT pg_terminate_backend(" + strSession + ", 10000)").c_str());
        else
            other.ExecuteSQL(("KILL " + strSession).c_str());
    }

    RecordingUiHooks hooks;
    CFormationSet tops;
    tops.m_pDatabase = &db();
    tops.m_UWI = "W1";
    tops.m_ID.SetValue(5);
    CRTFAnnotationSet notes;
    notes.m_pDatabase = &db();
    notes.m_UWI = "W1";
    notes.m_ID.SetValue(9);
    for (CExtRecordset* pSet :
         {static_cast<CExtRecordset*>(&tops), static_cast<CExtRecordset*>(&notes)})
    {
        try
        {
            pSet->AssignNextID();
            ADD_FAILURE() << "the next ID was read on a lost connection";
        }
        catch (const CDBException& e)
        {
            EXPECT_TRUE(e.IsConnectionLost()) << e.m_strStateNativeOrigin << e.m_strError;
        }
    }
    EXPECT_EQ(tops.m_ID.m_strText, "5");
    EXPECT_EQ(notes.m_ID.m_strText, "9");
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text;
}

INSTANTIATE_TEST_SUITE_P(Backends, TablesNextIdTest, kAllBackends, BackendParamName());

// Regression: a maximum that could not be read at all gave ID 1, a duplicate of a stored top.
TEST(TablesNextId, MaximumThatCannotBeReadGivesNoId)
{
    RecordingUiHooks hooks;
    CFormationSet tops; // no connection: the maximum's record set does not open
    tops.m_UWI = "W1";
    tops.m_ID.SetValue(4);
    EXPECT_FALSE(tops.AssignNextID());
    EXPECT_EQ(tops.m_ID.m_strText, "4");

    CRTFAnnotationSet notes;
    EXPECT_FALSE(notes.AssignNextID());
    EXPECT_TRUE(notes.m_ID.m_strText.IsEmpty());
    EXPECT_TRUE(hooks.boxes.empty());
}
} // namespace
