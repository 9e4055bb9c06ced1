// The curve import through the program's window when the database fails part way: three curves
// mapped onto the log's layers, and either the database refuses the second one, or the database is
// lost while the second one is written (PostgreSQL ends the session; SQLite has its file moved
// away, so that it can no longer be written). Each curve is stored on its own: the closing box
// says that the import failed and names the curves stored and those not stored, and a database
// lost ends the import at once with that one box. A SQLite file moved back is written again by the
// next import, without a restart.

#include "RecordImportScreenFixture.h"

#include "resources/Resource.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace
{
using namespace screentests;

enum class Cause
{
    RefusedCurve, // a trigger (SQLite) or a constraint (PostgreSQL) refuses the second curve
    LostConnection,
};

struct CurveFailureCase
{
    Cause cause;
    size_t nBoxes;               // boxes of the press, the closing box last
    const char* pszWhy;          // in the first box: what went wrong
    std::vector<CString> stored; // curves in the database afterwards
    const char* pszClosing;      // the closing box's lines after the reason
    // On SQLite, when it differs: the file that cannot be written is no lost connection.
    const char* pszSqliteWhy = nullptr;
    const char* pszSqliteClosing = nullptr;
};

const std::vector<CurveFailureCase>& Cases()
{
    static const std::vector<CurveFailureCase> cases{
        {Cause::RefusedCurve,
         2,
         "refuse",
         {"DT", "NPHI"},
         "Curves stored: DT, NPHI\nCurves not stored: RHOB"},
        {Cause::LostConnection,
         1,
         "The connection to the database was lost.\n",
         {"DT"},
         "Restart the program to connect again.\nCurves stored: DT\nCurves not stored: RHOB, NPHI",
         "The database file cannot be read or written.\n",
         "Check that the file is in its place and can be written, then try again.\nCurves stored: "
         "DT\nCurves not stored: RHOB, NPHI"},
    };
    return cases;
}

class CurveImportFailureScreenTest : public ImportScreenFixture,
                                     public testing::WithParamInterface<std::tuple<Backend, Cause>>
{
protected:
    void SetUp() override
    {
        SetUpFor(std::get<0>(GetParam()));
        if (IsSkipped() || HasFatalFailure())
            return;
        // Log "1" of the well has one layer per curve to import; none has a stored curve yet.
        db().ExecuteSQL("INSERT INTO \"KV_PROJECT\" (\"ID\", \"PRIMARY_UWI\", \"MEASURE_UNITS\") "
                        "VALUES ('1', '100010200304W500', 'M')");
        for (const char* pszCurve : {"DT", "RHOB", "NPHI"})
            db().ExecuteSQL(CString("INSERT INTO \"KV_LOG_LAYER\" (\"PRJ_ID\", \"ID\", "
                                    "\"OBJ_TYPE\", \"KV_DIGITAL_CURVE_ID\") VALUES ('1', '") +
                            pszCurve + "', 1, '" + pszCurve + "')");
    }

    void TearDown() override
    {
        backend.onStateChanged = nullptr;
        if (!m_strMovedFile.empty())
            std::filesystem::rename(m_strMovedFile + ".away", m_strMovedFile);
        ImportScreenFixture::TearDown();
    }

    bool IsPostgreSQL() const { return m_backend == Backend::PostgreSQL; }

    void RefuseTheSecondCurve()
    {
        if (IsPostgreSQL())
            db().ExecuteSQL("ALTER TABLE \"KV_DIGITAL_CURVE\" ADD CONSTRAINT refuse_rhob CHECK "
                            "(\"ID\" <> 'RHOB')");
        else
            db().ExecuteSQL("CREATE TRIGGER refuse_rhob BEFORE INSERT ON \"KV_DIGITAL_CURVE\" "
                            "WHEN NEW.\"ID\" = 'RHOB' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }

    // The connection is lost when the status bar says that the second curve is being written:
    // PostgreSQL ends the program's session from a second connection, which stays to look at the
    // rows; SQLite's file is moved away (and back at the end of the test).
    void LoseTheConnectionAtTheSecondCurve()
    {
        if (IsPostgreSQL())
        {
            const CString strPid = Rows("SELECT pg_backend_pid()").at(0).at(0).c_str();
            ASSERT_TRUE(m_admin.Open(nullptr, FALSE, FALSE, db().GetConnect()));
            m_admin.ExecuteSQL("SET search_path TO " +
                               CString(Rows("SELECT current_schema()").at(0).at(0).c_str()));
            m_strLoseConnection = "SELECT pg_terminate_backend(" + strPid + ")";
        }
        else
        {
            m_strFile = Rows("SELECT \"file\" FROM pragma_database_list WHERE \"name\" = 'main'")
                            .at(0)
                            .at(0);
        }
        backend.onStateChanged = [this](HWND hWnd)
        {
            auto* pBar = dynamic_cast<CStatusBar*>(CWnd::FromHandlePermanent(hWnd));
            if (!pBar || pBar->GetPaneText(0) != "Writing to Database..." || ++m_nWrites != 2)
                return;
            if (IsPostgreSQL())
            {
                m_admin.ExecuteSQL(m_strLoseConnection);
            }
            else
            {
                std::filesystem::rename(m_strFile, m_strFile + ".away");
                m_strMovedFile = m_strFile;
            }
        };
    }

    // The stored curves, read on the program's connection, or on the second one when the
    // program's session was ended.
    std::vector<CString> StoredCurves()
    {
        if (!m_strMovedFile.empty())
        {
            std::filesystem::rename(m_strMovedFile + ".away", m_strMovedFile);
            m_strMovedFile.clear();
        }
        CDatabase* pDatabase = m_admin.IsOpen() ? &m_admin : nullptr;
        std::vector<CString> curves;
        for (const auto& row :
             Rows("SELECT \"ID\" FROM \"KV_DIGITAL_CURVE\" ORDER BY \"ID\"", pDatabase))
            curves.push_back(row.at(0).c_str());
        return curves;
    }

    // Drags a LAS column onto the curve layer of the same name.
    void MapCurve(const char* pszCurve)
    {
        CListCtrl& columns = View().m_listLasColumns;
        CListCtrl& fields = View().m_listFields;
        const int nColumn = Row(columns, pszCurve);
        const int nField = Row(fields, pszCurve);
        ASSERT_GE(nColumn, 0);
        ASSERT_GE(nField, 0);
        backend.Drag(HeadlessBackend::ListItemPoint(columns.m_hWnd, nColumn),
                     HeadlessBackend::ListItemPoint(fields.m_hWnd, nField), 50);
        ASSERT_EQ(fields.GetItemText(nField, 2), pszCurve);
    }

    CDatabase m_admin;
    CString m_strLoseConnection;
    std::string m_strFile;
    std::string m_strMovedFile;
    int m_nWrites = 0;
};

TEST_P(CurveImportFailureScreenTest, ClosingBoxNamesTheCurvesStoredAndNotStored)
{
    const Cause cause = std::get<1>(GetParam());
    const CurveFailureCase& c = Cases().at(cause == Cause::RefusedCurve ? 0 : 1);
    ASSERT_NO_FATAL_FAILURE(Start(Corpus("3.0/las-30a-revised-2010.las")));
    ClickSection("log_data");
    backend.SelectComboItem(View().m_comboDataType.m_hWnd, IMPORT_CURVES);
    backend.SelectComboItem(View().m_comboDepthColumn.m_hWnd, 0); // DEPT
    ASSERT_EQ(View().m_listFields.GetItemCount(), 3);
    for (const char* pszCurve : {"DT", "RHOB", "NPHI"})
        ASSERT_NO_FATAL_FAILURE(MapCurve(pszCurve));
    if (cause == Cause::RefusedCurve)
        RefuseTheSecondCurve();
    else
        ASSERT_NO_FATAL_FAILURE(LoseTheConnectionAtTheSecondCurve());

    PressImport();
    backend.onStateChanged = nullptr;

    const bool bSqlite = !IsPostgreSQL() && c.pszSqliteWhy != nullptr;
    const char* pszWhy = bSqlite ? c.pszSqliteWhy : c.pszWhy;
    const char* pszClosing = bSqlite ? c.pszSqliteClosing : c.pszClosing;
    ASSERT_EQ(hooks.boxes.size(), c.nBoxes) << testing::PrintToString(BoxTexts());
    EXPECT_NE(hooks.boxes.front().text.Find(pszWhy), -1) << hooks.boxes.front().text;
    const RecordedBox& closing = hooks.boxes.back();
    EXPECT_EQ(closing.text.Left(15), "Import Failed.\n") << closing.text;
    EXPECT_EQ(closing.text.Right(static_cast<int>(strlen(pszClosing))), pszClosing) << closing.text;
    if (bSqlite)
    {
        EXPECT_EQ(closing.text.Find("connection"), -1) << closing.text;
        EXPECT_EQ(closing.text.Find("Restart"), -1) << closing.text;
    }
    EXPECT_EQ(closing.text.Find("Finished Import"), -1);
    EXPECT_EQ(closing.caption, "Import Curves");
    EXPECT_EQ(closing.type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(StoredCurves(), c.stored);
    if (bSqlite)
    {
        // The file is back in its place: the same screen stores the curves it could not.
        hooks.boxes.clear();
        PressImport();
        ASSERT_EQ(hooks.boxes.size(), 1u) << testing::PrintToString(BoxTexts());
        EXPECT_EQ(hooks.boxes[0].text.Find("Import Failed"), -1) << hooks.boxes[0].text;
        EXPECT_EQ(StoredCurves(), (std::vector<CString>{"DT", "NPHI", "RHOB"}));
    }
}

// The well and log chooser on a connection that is gone: one box says so in plain words, with
// the driver's reason, and the dialog does not open on a tree that would look like a database
// without wells.
class ChooserOnALostConnectionTest : public ImportScreenFixture,
                                     public testing::WithParamInterface<Backend>
{
protected:
    void SetUp() override { SetUpFor(GetParam()); }
};

TEST_P(ChooserOnALostConnectionTest, SaysSoOnceAndShowsNoEmptyTree)
{
    ASSERT_NO_FATAL_FAILURE(Start(Corpus("3.0/las-30a-revised-2010.las")));
    if (GetParam() == Backend::PostgreSQL)
    {
        // The session ends itself, as when an administrator or a restart of the server ends it.
        try
        {
            db().ExecuteSQL("SELECT pg_terminate_backend(pg_backend_pid())");
        }
        catch (const CDBException&)
        {
        }
    }
    else
    {
        // The file is overwritten by something that is no database.
        const std::string strFile =
            Rows("SELECT \"file\" FROM pragma_database_list WHERE \"name\" = 'main'").at(0).at(0);
        std::fstream file(strFile, std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(file.is_open());
        const std::string strNoDatabase(100, 'x');
        file.write(strNoDatabase.data(), static_cast<std::streamsize>(strNoDatabase.size()));
    }
    hooks.boxes.clear();
    pFrame->SendMessage(WM_COMMAND, ID_CHOOSE_WELL_LOG, 0);

    ASSERT_EQ(hooks.boxes.size(), 1u) << testing::PrintToString(BoxTexts());
    const CString& strText = hooks.boxes[0].text;
    // SQLite's file is not a connection: put right, it works again without a restart.
    const CString strFirst = GetParam() == Backend::PostgreSQL
                                 ? "The connection to the database was lost.\n"
                                 : "The database file cannot be read or written.\n";
    const CString strLast =
        GetParam() == Backend::PostgreSQL
            ? "\nRestart the program to connect again."
            : "\nCheck that the file is in its place and can be written, then try again.";
    EXPECT_EQ(strText.Left(strFirst.GetLength()), strFirst) << strText;
    EXPECT_EQ(strText.Right(strLast.GetLength()), strLast) << strText;
    EXPECT_GT(strText.GetLength(), strFirst.GetLength() + strLast.GetLength())
        << "the driver's reason is given";
    EXPECT_EQ(hooks.boxes[0].caption, "Database Message");
    EXPECT_EQ(hooks.modalCount, 0) << "the chooser is not shown";
    EXPECT_EQ(app.m_strUwi, kWell) << "the choice stays as it was";
}

INSTANTIATE_TEST_SUITE_P(Backends, ChooserOnALostConnectionTest, kBothBackends,
                         [](const testing::TestParamInfo<Backend>& info)
                         { return BackendName(info.param); });

struct CaseName
{
    std::string operator()(const testing::TestParamInfo<std::tuple<Backend, Cause>>& info) const
    {
        return BackendName(std::get<0>(info.param)) +
               (std::get<1>(info.param) == Cause::RefusedCurve ? "_RefusedCurve"
                                                               : "_LostConnection");
    }
};

INSTANTIATE_TEST_SUITE_P(Backends, CurveImportFailureScreenTest,
                         testing::Combine(kBothBackends, testing::Values(Cause::RefusedCurve,
                                                                         Cause::LostConnection)),
                         CaseName());
} // namespace
