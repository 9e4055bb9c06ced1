/*
 * Runs recordset tests against the database backends through a CDynaDatabase connection, using
 * CSampleSet over a freshly created sample table. Rows are written either through the set (AddNew
 * or Edit, then Update or SafeUpdate) or as raw SQL with Exec, then read back by reopening the
 * set, often with a parameterised filter, to check column binding, trimming of decimal text, NULL
 * handling, the long-binary switch, the move hook and catalogue listing. RecordingUiHooks captures
 * message boxes instead of showing them, so error paths can be checked. The tests after the
 * backend instantiation need no connected database: an unconnected open, server settings read from
 * the profile, and TaskModalMessageBox flags.
 */
#include "DbTestSupport.h"
#include "RecordingUiHooks.h"
#include "SampleSet.h"

#include "database/CDynaDatabase.h"
#include "framework/core/Profile.h"

#include <cstdio>
#include <cstdlib>

#include <cstring>
#include <vector>

namespace
{
class ExtRecordsetTest : public DbTest
{
protected:
    std::unique_ptr<CDatabase> MakeDatabase() const override
    {
        return std::make_unique<CDynaDatabase>();
    }
    // The static_cast holds only because MakeDatabase returns a CDynaDatabase.
    CDynaDatabase& Dyna() { return static_cast<CDynaDatabase&>(*m_db); }

    // The sample table; NUMBER columns as decimals, and ALIGNMENT as text.
    CString CreateSampleTable()
    {
        // Tests use the name CreateTable returns rather than the literal; column types come from
        // Types() so the same columns fit each backend.
        return CreateTable(
            "SAMPLE", {"\"UWI\" " + Text(40) + " PRIMARY KEY", "\"NAME\" " + Text(255),
                       CString("\"TOP_DEPTH\" ") + Types().pszNumber, "\"ALIGNMENT\" " + Text(255),
                       CString("\"SPUD_DATE\" ") + Types().pszTimestamp,
                       CString("\"DIGITS\" ") + Types().pszBinary,
                       CString("\"IMAGE\" ") + Types().pszBinary});
    }

    // Leaves NAME and the remaining columns unset, so later checks can count them as NULL; an
    // empty depth goes through SetNumberText and ends up stored as NULL.
    void AddWell(const CString& strTable, const char* pszUwi, const char* pszDepth = "")
    {
        CSampleSet set(m_db.get(), strTable);
        ASSERT_TRUE(set.Open(CRecordset::snapshot));
        set.AddNew();
        set.m_UWI = pszUwi;
        set.m_TOP_DEPTH.SetNumberText(pszDepth);
        ASSERT_TRUE(set.Update());
    }
};

TEST_P(ExtRecordsetTest, EveryColumnKindRoundTripsThroughTheColumnList)
{
    CString strTable = CreateSampleTable();
    // The loop count, 8 * 1024 * 1024 / 16 = 524288, is the point count expected after the read,
    // and the raw bytes must come back identical.
    CXYBinary curve;
    // An 8 MB curve: 524288 points.
    for (int i = 0; i < 8 * 1024 * 1024 / 16; ++i)
        ASSERT_TRUE(curve.AddPoint(1000.0 + i * 0.1524, (i % 977) * 0.25 - 7.0));
    {
        CSampleSet set(m_db.get(), strTable);
        ASSERT_TRUE(set.Open(CRecordset::snapshot));
        set.AddNew();
        set.m_UWI = "100/01-02-003-04W5/00";
        // The quote and the SQL fragment in the name must come back verbatim.
        set.m_NAME = "O'Brien; DROP TABLE x; --";
        set.m_TOP_DEPTH.SetValue(1234.5);
        set.m_ALIGNMENT.SetNumberText("0.125");
        set.m_SPUD_DATE = MakeTimestamp(2019, 3, 5, 14, 30, 45);
        set.m_DIGITS = curve;
        // The literal holds ten bytes, one of them zero, plus the terminating NUL, so sizeof gives
        // the 11 expected on read; the inner zero shows binary data is not cut short at a NUL.
        const char image[] = "\x89PNG\r\n\x1a\n\0\xff";
        // GHND allocates moveable, zero-filled memory; m_dwDataLength is set separately from the
        // handle, and the read checks it against 11.
        set.m_IMAGE.m_hData = GlobalAlloc(GHND, sizeof(image));
        std::memcpy(GlobalLock(set.m_IMAGE.m_hData), image, sizeof(image));
        GlobalUnlock(set.m_IMAGE.m_hData);
        set.m_IMAGE.m_dwDataLength = sizeof(image);
        ASSERT_TRUE(set.Update());
    }
    CSampleSet set(m_db.get(), strTable);
    // The key is passed as a parameter for the ? marker, so its slashes and dashes need no
    // quoting.
    set.m_strFilter = "\"UWI\" = ?";
    set.m_params.AddText("100/01-02-003-04W5/00");
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    ASSERT_FALSE(set.IsEOF());
    EXPECT_EQ(set.m_NAME, "O'Brien; DROP TABLE x; --");
    EXPECT_EQ(set.m_TOP_DEPTH.m_strText, "1234.5");
    EXPECT_EQ(set.m_TOP_DEPTH.m_dValue, 1234.5);
    EXPECT_EQ(set.m_ALIGNMENT.m_strText, "0.125");
    EXPECT_EQ(set.m_SPUD_DATE.year, 2019);
    EXPECT_EQ(set.m_SPUD_DATE.second, 45);
    ASSERT_EQ(set.m_DIGITS.m_dwDataLength, curve.m_dwDataLength);
    const void* pGot = GlobalLock(set.m_DIGITS.m_hData);
    const void* pWant = GlobalLock(curve.m_hData);
    EXPECT_EQ(std::memcmp(pGot, pWant, curve.m_dwDataLength), 0);
    GlobalUnlock(set.m_DIGITS.m_hData);
    GlobalUnlock(curve.m_hData);
    EXPECT_EQ(set.m_DIGITS.GetPointCount(), 524288);
    // FindX with "=" finds point 1000, since the loop gave point i the x 1000 + i * 0.1524,
    // computed the same way here.
    EXPECT_EQ(set.m_DIGITS.FindX(1000.0 + 1000 * 0.1524, "="), 1000);
    EXPECT_EQ(set.m_IMAGE.m_dwDataLength, 11u);
}

TEST_P(ExtRecordsetTest, NumbersAreTrimmedAfterAFetchAndNullsStayEmpty)
{
    CString strTable = CreateSampleTable();
    // TOP_DEPTH is a decimal column; ALIGNMENT holds the driver's text exactly.
    Exec("INSERT INTO \"" + strTable +
         "\" (\"UWI\", \"TOP_DEPTH\", \"ALIGNMENT\") VALUES ('A', 12.500, '12.500')");
    Exec("INSERT INTO \"" + strTable +
         "\" (\"UWI\", \"TOP_DEPTH\", \"ALIGNMENT\") VALUES ('B', 3.000, '.5')");
    Exec("INSERT INTO \"" + strTable + "\" (\"UWI\") VALUES ('C')");
    CSampleSet set(m_db.get(), strTable);
    set.m_strSort = "\"UWI\"";
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    // Trailing zeros of a decimal are dropped, 12.500 giving "12.5" and 3.000 giving "3", point
    // included; m_nDecimals still reports 2 even though the text was trimmed to one decimal.
    EXPECT_EQ(set.m_TOP_DEPTH.m_strText, "12.5");
    EXPECT_EQ(set.m_TOP_DEPTH.m_dValue, 12.5);
    EXPECT_EQ(set.m_TOP_DEPTH.m_nDecimals, 2);
    // A NUMTEXT column is plain text: not trimmed.
    EXPECT_EQ(set.m_ALIGNMENT.m_strText, "12.500");
    set.MoveNext();
    EXPECT_EQ(set.m_TOP_DEPTH.m_strText, "3");
    EXPECT_EQ(set.m_TOP_DEPTH.m_dValue, 3.0);
    // Row C was inserted without a depth: the NULL arrives as empty text, GetValueOr falls back to
    // its argument, and the null status is kept on m_strText.
    set.MoveNext();
    EXPECT_TRUE(set.m_TOP_DEPTH.m_strText.IsEmpty());
    EXPECT_EQ(set.m_TOP_DEPTH.GetValueOr(-1.0), -1.0);
    EXPECT_TRUE(set.IsFieldNull(&set.m_TOP_DEPTH.m_strText));
}

TEST_P(ExtRecordsetTest, ANumberWithAnExponentKeepsItsText)
{
    // MariaDB's NUMERIC has no digits after the point and ten before it: a double column there.
    CString strTable = CreateTable(
        "EXPONENT",
        {"\"UWI\" " + Text(40) + " PRIMARY KEY", "\"NAME\" " + Text(255),
         CString("\"TOP_DEPTH\" ") + (IsMariaDB() ? "DOUBLE" : "NUMERIC"),
         "\"ALIGNMENT\" " + Text(255), CString("\"SPUD_DATE\" ") + Types().pszTimestamp,
         CString("\"DIGITS\" ") + Types().pszBinary, CString("\"IMAGE\" ") + Types().pszBinary});
    Exec("INSERT INTO \"" + strTable + "\" (\"UWI\", \"TOP_DEPTH\") VALUES ('A', 1e20)");
    CSampleSet set(m_db.get(), strTable);
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    EXPECT_EQ(set.m_TOP_DEPTH.m_dValue, 1e20);
    // One backend returns the value as plain digits; for the others the test only asks that the
    // text keep an e or E.
    if (IsPostgreSQL())
        EXPECT_EQ(set.m_TOP_DEPTH.m_strText, "100000000000000000000");
    else // the SQLite driver writes large reals with an exponent, which trimming would corrupt
        EXPECT_NE(set.m_TOP_DEPTH.m_strText.FindOneOf("eE"), -1)
            << set.m_TOP_DEPTH.m_strText.GetString();
}

TEST_P(ExtRecordsetTest, AnEmptyNumberIsStoredAsNull)
{
    CString strTable = CreateSampleTable();
    AddWell(strTable, "A", "");
    AddWell(strTable, "B", "7.25");
    // Only row A, added with an empty depth, is NULL; B's 7.25 is stored as a number.
    EXPECT_EQ(CountRows(strTable, "\"TOP_DEPTH\" IS NULL"), 1);
    EXPECT_EQ(CountRows(strTable, "\"UWI\" = 'A' AND \"TOP_DEPTH\" IS NULL"), 1);

    // Emptying a number in Edit stores NULL too (not an empty text the column would refuse).
    CSampleSet set(m_db.get(), strTable);
    set.m_strFilter = "\"UWI\" = ?";
    set.m_params.AddText("B");
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    set.Edit();
    // Clearing the text of an existing row goes through Edit; after Update both rows count as
    // NULL.
    set.m_TOP_DEPTH.SetNumberText("");
    ASSERT_TRUE(set.Update());
    EXPECT_EQ(CountRows(strTable, "\"TOP_DEPTH\" IS NULL"), 2);
}

TEST_P(ExtRecordsetTest, OpenForcesADynasetWhenTheConnectionSaysSo)
{
    // The fixture's connection starts with m_bForceDynaset set, so a snapshot request opens as a
    // dynaset; the first set goes out of scope before the flag is cleared, and the second then
    // opens as the snapshot asked for.
    CString strTable = CreateSampleTable();
    {
        CSampleSet set(m_db.get(), strTable);
        ASSERT_TRUE(Dyna().m_bForceDynaset);
        ASSERT_TRUE(set.Open(CRecordset::snapshot));
        EXPECT_EQ(set.GetOpenType(), static_cast<UINT>(CRecordset::dynaset));
    }
    Dyna().m_bForceDynaset = FALSE;
    CSampleSet set(m_db.get(), strTable);
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    EXPECT_EQ(set.GetOpenType(), static_cast<UINT>(CRecordset::snapshot));
}

TEST_P(ExtRecordsetTest, WithTheLongBinarySwitchOffAFetchLeavesSamplesAlone)
{
    CString strTable = CreateSampleTable();
    {
        CSampleSet set(m_db.get(), strTable);
        ASSERT_TRUE(set.Open(CRecordset::snapshot));
        for (const char* uwi : {"A", "B"})
        {
            set.AddNew();
            set.m_UWI = uwi;
            set.m_DIGITS.AddPoint(1, 2);
            ASSERT_TRUE(set.Update());
        }
    }
    CSampleSet set(m_db.get(), strTable);
    // With m_bBindLongBinary off before Open, fetches do not write DIGITS, so the two points
    // placed here, after FreeData emptied the curve, survive on every row instead of the single
    // stored point.
    set.m_bBindLongBinary = FALSE;
    set.m_DIGITS.FreeData();
    set.m_DIGITS.InsertPoint(5, 6);
    set.m_DIGITS.InsertPoint(7, 8);
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    int nRows = 0;
    while (!set.IsEOF())
    {
        ++nRows;
        EXPECT_EQ(set.m_DIGITS.GetPointCount(), 2);
        EXPECT_EQ(set.m_DIGITS.GetX(0), 5);
        set.MoveNext();
    }
    EXPECT_EQ(nRows, 2);
    // Turning the switch back on and moving again refetches DIGITS, bringing in the stored point
    // (1, 2).
    set.m_bBindLongBinary = TRUE;
    set.MoveFirst();
    EXPECT_EQ(set.m_DIGITS.GetPointCount(), 1);
    EXPECT_EQ(set.m_DIGITS.GetY(0), 2);
}

TEST_P(ExtRecordsetTest, SamplesAreWrittenInEditWhenMarkedDirty)
{
    CString strTable = CreateSampleTable();
    AddWell(strTable, "A");
    CSampleSet set(m_db.get(), strTable);
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    // AddWell never set DIGITS, so the column starts NULL.
    EXPECT_TRUE(set.IsFieldNull(&set.m_DIGITS));
    set.Edit();
    CXYBinary curve;
    curve.AddPoint(100, 1);
    curve.AddPoint(101, 2);
    set.m_DIGITS = curve;
    // The curve is written in Edit once its field is marked non-NULL and dirty; Requery then reads
    // back the two stored points.
    set.SetFieldNull(&set.m_DIGITS, FALSE);
    set.SetFieldDirty(&set.m_DIGITS);
    ASSERT_TRUE(set.Update());
    set.Requery();
    EXPECT_EQ(set.m_DIGITS.GetPointCount(), 2);
    EXPECT_EQ(set.m_DIGITS.GetY(1), 2);
}

TEST_P(ExtRecordsetTest, SafeUpdateOutsideEditModeTouchesNothing)
{
    CString strTable = CreateSampleTable();
    AddWell(strTable, "A");
    RecordingUiHooks hooks;
    CSampleSet set(m_db.get(), strTable);
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    // No AddNew or Edit was started, so SafeUpdate returns FALSE, shows no box and leaves NAME
    // NULL in the table.
    set.m_NAME = "changed";
    EXPECT_FALSE(set.SafeUpdate());
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(CountRows(strTable, "\"NAME\" IS NULL"), 1);
}

TEST_P(ExtRecordsetTest, SafeUpdateShowsADatabaseErrorInATaskModalBox)
{
    CString strTable = CreateSampleTable();
    AddWell(strTable, "A");
    RecordingUiHooks hooks;
    CSampleSet set(m_db.get(), strTable);
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    set.AddNew();
    // The duplicate primary key makes the insert fail; SafeUpdate returns FALSE and shows one
    // warning box with an empty caption and MB_TASKMODAL added.
    set.m_UWI = "A"; // the key exists already
    EXPECT_FALSE(set.SafeUpdate());
    ASSERT_EQ(hooks.boxes.size(), 1u);
    EXPECT_FALSE(hooks.boxes[0].text.IsEmpty());
    EXPECT_EQ(hooks.boxes[0].caption, "");
    EXPECT_EQ(hooks.boxes[0].type, MB_ICONWARNING | MB_TASKMODAL);
    // CancelUpdate leaves add mode so the current row A can be edited; this update succeeds and
    // writes NAME.
    set.CancelUpdate();
    set.Edit();
    set.m_NAME = "fine";
    EXPECT_TRUE(set.SafeUpdate());
    EXPECT_EQ(CountRows(strTable, "\"NAME\" = 'fine'"), 1);
}

TEST_P(ExtRecordsetTest, AddNewOnADeletedRecordStartsAFreshOne)
{
    CString strTable = CreateSampleTable();
    AddWell(strTable, "A");
    CSampleSet set(m_db.get(), strTable);
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    set.Delete();
    ASSERT_TRUE(set.IsDeleted());
    // The counter is zeroed so only the clearing done by AddNew is counted; one clear is expected,
    // after which UWI is empty and the record no longer reads as deleted.
    set.m_nClearFields = 0;
    set.AddNew();
    EXPECT_FALSE(set.IsDeleted());
    EXPECT_EQ(set.m_nClearFields, 1);
    EXPECT_TRUE(set.m_UWI.IsEmpty());
    set.m_UWI = "B";
    ASSERT_TRUE(set.Update());
    // A was deleted and B added, leaving one row.
    EXPECT_EQ(CountRows(strTable), 1);
}

TEST_P(ExtRecordsetTest, SetFieldNullForTheWholeRecordClearsFields)
{
    CString strTable = CreateSampleTable();
    AddWell(strTable, "A", "5");
    CSampleSet set(m_db.get(), strTable);
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    set.m_nClearFields = 0;
    // Nulling a single field does not bump the counter; passing nullptr nulls the whole record,
    // counts one clear, and leaves the numeric text NULL as well.
    set.SetFieldNull(&set.m_NAME);
    EXPECT_EQ(set.m_nClearFields, 0);
    set.SetFieldNull(nullptr);
    EXPECT_EQ(set.m_nClearFields, 1);
    EXPECT_TRUE(set.IsFieldNull(&set.m_TOP_DEPTH.m_strText));
}

TEST_P(ExtRecordsetTest, MoveRelativeCallsTheMoveHookOnlyOnARow)
{
    CString strTable = CreateSampleTable();
    {
        // On an empty result MoveRelative only gives up the pending AddNew: edit mode returns to
        // noMode and the move hook counted by m_nAfterMoves is not called.
        CSampleSet empty(m_db.get(), strTable);
        ASSERT_TRUE(empty.Open(CRecordset::snapshot));
        empty.AddNew();
        empty.MoveRelative(1); // an empty result: only the AddNew is given up
        EXPECT_EQ(empty.GetEditMode(), static_cast<UINT>(CRecordset::noMode));
        EXPECT_EQ(empty.m_nAfterMoves, 0);
    }
    for (const char* uwi : {"A", "B", "C"})
        AddWell(strTable, uwi);
    CSampleSet set(m_db.get(), strTable);
    set.m_strSort = "\"UWI\"";
    ASSERT_TRUE(set.Open(CRecordset::snapshot));
    // From A, a move of 2 lands on C and calls the hook once; moving 1 more reaches EOF without a
    // call; from EOF, -2 lands on B, and m_bNoAfterMove keeps the count at 1.
    set.MoveRelative(2);
    EXPECT_EQ(set.m_UWI, "C");
    EXPECT_EQ(set.m_nAfterMoves, 1);
    set.MoveRelative(1);
    EXPECT_TRUE(set.IsEOF());
    EXPECT_EQ(set.m_nAfterMoves, 1);
    set.m_bNoAfterMove = TRUE;
    set.MoveRelative(-2);
    EXPECT_EQ(set.m_UWI, "B");
    EXPECT_EQ(set.m_nAfterMoves, 1);
}

TEST_P(ExtRecordsetTest, CatalogueModeListsTheTables)
{
    CString strTable = CreateSampleTable();
    CExtRecordset catalogue(m_db.get());
    // InitTableCatalog switches the set to catalogue mode with 5 bound fields, and m_strTableParam
    // narrows the listing to the sample table, which appears with type "TABLE".
    catalogue.InitTableCatalog();
    EXPECT_EQ(catalogue.m_nFields, 5u);
    catalogue.m_strTableParam = strTable;
    ASSERT_TRUE(catalogue.OpenTableCatalog(CRecordset::forwardOnly));
    ASSERT_FALSE(catalogue.IsEOF());
    EXPECT_EQ(catalogue.m_strCatalogTable, strTable);
    EXPECT_EQ(catalogue.m_strCatalogType, "TABLE");
}

// Instantiates the TEST_P cases above for the database backends.
WELVETRIX_DB_BACKENDS(ExtRecordsetTest);

TEST(ExtRecordset, OpenWithoutAConnectionReturnsFalse)
{
    // A default-constructed set has no database, so Open fails and leaves it closed.
    CSampleSet set;
    EXPECT_FALSE(set.Open(CRecordset::snapshot));
    EXPECT_FALSE(set.IsOpen());
}

TEST(ExtRecordset, TheServerKindComesFromTheSettings)
{
    // The profile is pointed at a fresh INI file under TMPDIR, or /tmp when that is unset, deleted
    // first so no stale key is read; the saved profile name is restored at the end.
    CString strSaved = AfxGetProfileName();
    const char* pszDir = std::getenv("TMPDIR");
    CString strIni = CString(pszDir ? pszDir : "/tmp") + "/welvetrix-dbms-test.ini";
    std::remove(strIni);
    AfxSetProfileName(strIni);
    {
        CSampleSet set;
        // With no "Database Server" key the set reports "MICROSOFT JET"; once the key is written,
        // a newly built set picks up "ORACLE".
        EXPECT_EQ(set.m_strDbms, "MICROSOFT JET");
    }
    ASSERT_TRUE(AfxWriteProfileString("Data Transfer Parameters", "Database Server", "ORACLE"));
    {
        CSampleSet set;
        EXPECT_EQ(set.m_strDbms, "ORACLE");
        // Under this server setting m_nQueryMode stays -1 while QueryMode() gives 1 and
        // SharedQueryMode() gives 2.
        EXPECT_EQ(set.m_nQueryMode, -1);
        EXPECT_EQ(set.SharedQueryMode(), 2);
        EXPECT_EQ(set.QueryMode(), 1);
        EXPECT_TRUE(set.m_bBindLongBinary);
        EXPECT_FALSE(set.m_bCatalog);
    }
    AfxSetProfileName(strSaved);
    std::remove(strIni);
}

TEST(TaskModalMessageBox, AddsTaskModalOnlyWhenMissing)
{
    RecordingUiHooks hooks;
    // The hooks answer the queued IDOK and IDNO in order; the first call gets MB_TASKMODAL added
    // to its flags, the second already has it and is passed unchanged, and the caption is passed
    // through.
    hooks.boxAnswers = {IDOK, IDNO};
    EXPECT_EQ(TaskModalMessageBox(nullptr, "text", "caption", MB_OK | MB_ICONWARNING), IDOK);
    EXPECT_EQ(TaskModalMessageBox(nullptr, "text", "caption", MB_YESNO | MB_TASKMODAL), IDNO);
    ASSERT_EQ(hooks.boxes.size(), 2u);
    EXPECT_EQ(hooks.boxes[0].type, MB_OK | MB_ICONWARNING | MB_TASKMODAL);
    EXPECT_EQ(hooks.boxes[1].type, MB_YESNO | MB_TASKMODAL);
    EXPECT_EQ(hooks.boxes[0].caption, "caption");
}
} // namespace
