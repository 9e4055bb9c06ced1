// Database errors while the import screen and the well and log chooser fill their lists: each is
// shown in a box and the screen goes on with what it has. A table of the sample database is
// renamed for the length of a test so that its queries fail.

#include "ImportViewTestsFixture.h"
#include "database/CDynaDatabase.h"
#include "import/CChooseLogDlg.h"

#include <cstdlib>

namespace
{
// Renames a table away and back again when it goes.
class TableAway
{
public:
    TableAway(CDatabase& db, const char* pszTable) : m_db(db), m_strTable(pszTable)
    {
        m_db.ExecuteSQL("ALTER TABLE \"" + m_strTable + "\" RENAME TO \"" + m_strTable + "_AWAY\"");
    }
    ~TableAway()
    {
        m_db.ExecuteSQL("ALTER TABLE \"" + m_strTable + "_AWAY\" RENAME TO \"" + m_strTable + "\"");
    }
    TableAway(const TableAway&) = delete;
    TableAway& operator=(const TableAway&) = delete;

private:
    CDatabase& m_db;
    CString m_strTable;
};

class ImportDbErrors : public ImportScreen
{
protected:
    long Count(const char* pszTable)
    {
        CRecordset rs(app->m_pDatabase);
        rs.Open(CRecordset::forwardOnly, CString("SELECT COUNT(*) FROM \"") + pszTable + "\"");
        CString strCount;
        rs.GetFieldValue(static_cast<short>(0), strCount);
        rs.Close();
        return std::atol(strCount);
    }
    // The one box an error gave: the driver's text naming the table, with an OK button.
    void ExpectOneErrorBox(const char* pszTable, const char* pszCaption = nullptr)
    {
        ASSERT_EQ(hooks.boxes.size(), 1u);
        EXPECT_NE(hooks.boxes[0].text.Find(pszTable), -1) << hooks.boxes[0].text;
        if (pszCaption)
            EXPECT_EQ(hooks.boxes[0].caption, pszCaption);
        else // the ODBC state text of the error
            EXPECT_EQ(hooks.boxes[0].caption.Left(6), "State:") << hooks.boxes[0].caption;
        EXPECT_EQ(hooks.boxes[0].type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    }
};
} // namespace

TEST_F(ImportDbErrors, CurveLayersThatCannotBeReadSayDbError)
{
    TableAway away(*app->m_pDatabase, "KV_LOG_LAYER");
    SelectSection("log_data");
    ExpectOneErrorBox("KV_LOG_LAYER", "DB Error");
    EXPECT_EQ(view->m_listFields.GetItemCount(), 0);
}

TEST_F(ImportDbErrors, TargetFieldsThatCannotBeReadAreShownAndTheOpenTransactionRolledBack)
{
    app->m_pDatabase->ExecuteSQL("CREATE TABLE \"SCRATCH_ROWS\" (\"X\" INTEGER)");
    {
        TableAway away(*app->m_pDatabase, "KV_FORMATION");
        ASSERT_TRUE(app->m_pDatabase->BeginTrans());
        app->m_pDatabase->ExecuteSQL("INSERT INTO \"SCRATCH_ROWS\" (\"X\") VALUES (1)");
        ChooseDataType(IMPORT_FORMATIONS);
        ExpectOneErrorBox("KV_FORMATION");
        EXPECT_EQ(view->m_listFields.GetItemCount(), 0);
    }
    EXPECT_EQ(Count("SCRATCH_ROWS"), 0) << "the insert of the open transaction was rolled back";
    app->m_pDatabase->ExecuteSQL("DROP TABLE \"SCRATCH_ROWS\"");
}

TEST_F(ImportDbErrors, TestNumbersThatCannotBeReadLeaveTheirListEmpty)
{
    ChooseDataType(IMPORT_DST);
    ASSERT_EQ(view->m_comboGroup.GetCount(), 1);
    ASSERT_EQ(view->m_comboTestNo.GetCount(), 1);
    hooks.boxes.clear();
    TableAway away(*app->m_pDatabase, "KV_WELL_FORMATION_TEST");
    backend.SelectComboItem(view->m_comboGroup.m_hWnd, 0);
    ExpectOneErrorBox("KV_WELL_FORMATION_TEST");
    EXPECT_EQ(view->m_comboTestNo.GetCount(), 0);
}

TEST_F(ImportDbErrors, TheChooserShowsTheErrorAndKeepsTheWellsItListed)
{
    TableAway away(*app->m_pDatabase, "KV_PROJECT");
    std::vector<CString> wells;
    size_t nBoxesAtOpen = 0;
    hooks.dialogScripts.push_back(
        [&](CDialog& dlg) -> INT_PTR
        {
            nBoxesAtOpen = hooks.boxes.size();
            CTreeCtrl& tree = dynamic_cast<CChooseLogDlg&>(dlg).m_wellList;
            HTREEITEM hRoot = tree.GetRootItem();
            EXPECT_EQ(tree.GetItemText(hRoot), "Available wells");
            for (HTREEITEM h = tree.GetChildItem(hRoot); h; h = tree.GetNextSiblingItem(h))
                wells.push_back(tree.GetItemText(h));
            return IDCANCEL;
        });
    frame->SendMessage(WM_COMMAND, ID_CHOOSE_WELL_LOG, 0);
    EXPECT_EQ(nBoxesAtOpen, 1u) << "the box comes while the dialog opens";
    ExpectOneErrorBox("KV_PROJECT");
    // The filling stopped at the first well's logs; that well stays listed.
    EXPECT_EQ(wells, (std::vector<CString>{kSampleWell}));
}
