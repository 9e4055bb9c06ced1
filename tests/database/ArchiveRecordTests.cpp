// Transfer-archive records of every table class without a database: each class reads back what it
// wrote, byte for byte and field for field; golden bytes pin the classes whose record order is not
// the bind order; older archives are read with their version gates; the version comparison, the
// timestamp check and the delete statements that need no lookup.

#include "database/Archive.h"
#include "database/tables/AllTables.h"
#include "framework/core/Profile.h"

#include "FailingReads.h"
#include "RecordingUiHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Every class with its column list: every table's, and the two that read only MAX(ID).
#define KV_TEST_CLASSES(X)                                                                         \
    KV_ALL_TABLES(X)                                                                               \
    X("KV_RTF_ANNOTATION", CRTFAnnotationMaxIDSet, KV_RTF_ANNOTATION_MAX_ID_COLUMNS)               \
    X("KV_FORMATION", CFormationMaxIDSet, KV_FORMATION_MAX_ID_COLUMNS)

// Expands one column-list entry into an ArchiveField: the column name made into a string, the kind
// pasted onto KV_COLKIND_, the size, and the address of the member inside `obj`. It only compiles
// inside a function whose parameter is named obj.
#define KV_TEST_FIELD_(kind, name, size, member)                                                   \
    ArchiveField{#name, KV_COLKIND_##kind, size, &obj.member},
// Defines one FieldsOf overload per class. Each field points into the object passed in, so the
// vector is usable only while that object lives, and two objects of one class give two separate
// field sets. The attribute keeps an overload that no test calls from drawing a warning.
#define KV_FIELDS_OF_(TABLE, CLS, LIST)                                                            \
    [[maybe_unused]] std::vector<ArchiveField> FieldsOf(CLS& obj)                                  \
    {                                                                                              \
        return {LIST(KV_TEST_FIELD_)};                                                             \
    }
// Runs for every table class and the two MAX(ID) classes. The fields come back in column-list
// order, which the golden tests below call the bind order.
KV_TEST_CLASSES(KV_FIELDS_OF_)

constexpr const char* kCurrentVersion = kArchiveWriterVersion;

// A settings file of the test's own, so the profile reads and the linked-file folder are known.
class ProfileScope
{
public:
    // mkdtemp replaces the X's of szDir in place, so the template must be a writable array. The
    // INI path inside the new directory becomes the profile, and the previous profile name is kept
    // for the destructor.
    ProfileScope()
    {
        char szDir[] = "/tmp/welvetrix-archive-XXXXXX";
        m_dir = ::mkdtemp(szDir);
        m_strIni = (m_dir / "KORVELIN32.INI").string().c_str();
        m_strPrevious = AfxGetProfileName();
        AfxSetProfileName(m_strIni);
    }
    // Puts the previous profile name back before the directory goes. The error_code overload of
    // remove_all keeps a failed removal from throwing out of a destructor.
    ~ProfileScope()
    {
        AfxSetProfileName(m_strPrevious);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    // Writes one key into the test's own INI, so profile reads during a load, such as the Home
    // Directory, see only what the test set.
    void Set(const char* pszSection, const char* pszKey, const char* pszValue)
    {
        WritePrivateProfileString(pszSection, pszKey, pszValue, m_strIni);
    }
    const std::filesystem::path& Dir() const { return m_dir; }

private:
    // The one directory under which everything a test writes lands: the INI, the Linked_Files
    // folder and any source files.
    std::filesystem::path m_dir;
    CString m_strIni;
    CString m_strPrevious;
};

// Frees any handle the binary already holds, then allocates exactly bytes.size() zeroed movable
// memory and copies the bytes in. Empty input leaves a null handle and a zero length, the form
// GetBytes reads as no data and the golden records write as a zero length.
void SetBytes(CLongBinary& value, const std::string& bytes)
{
    if (value.m_hData)
        GlobalFree(value.m_hData);
    value.m_hData = nullptr;
    value.m_dwDataLength = 0;
    if (bytes.empty())
        return;
    value.m_hData = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    std::memcpy(GlobalLock(value.m_hData), bytes.data(), bytes.size());
    GlobalUnlock(value.m_hData);
    value.m_dwDataLength = static_cast<DWORD>(bytes.size());
}

// A null handle and a zero length both give "", so two binaries that hold nothing compare equal
// whichever of the two forms they have.
std::string GetBytes(const CLongBinary& value)
{
    if (!value.m_hData || value.m_dwDataLength == 0)
        return "";
    std::string bytes(static_cast<const char*>(GlobalLock(value.m_hData)), value.m_dwDataLength);
    GlobalUnlock(value.m_hData);
    return bytes;
}

// A distinct value in every column: texts with 8-bit characters (the long ones past 254
// characters, so they take the WORD length form), numbers, valid dates and samples.
void Fill(const std::vector<ArchiveField>& fields, int nSeed)
{
    // i numbers the columns from 1 in field order, so two columns of the same kind still get
    // different values. nSeed then tells apart the written object from the object that is read
    // into.
    int i = 0;
    for (const ArchiveField& field : fields)
    {
        ++i;
        CString str;
        switch (field.kind)
        {
        case ColumnKind::Text:
            // Column name, seed and the 8-bit byte 0xE9. For example, UWI with seed 3 gives
            // "UWI-3\xE9", which LoadOld's expectations spell out with seed 7.
            str.Format("%s-%d\xE9", field.pszName, nSeed);
            // Only for a column wider than 255: 300 filler letters push the text past 254
            // characters before the cut, so the long length form is written. The letter changes
            // with the column index.
            if (field.nSize > 255)
                str += CString(std::string(300, static_cast<char>('a' + i % 26)));
            *static_cast<CString*>(field.pv) = str.Left(field.nSize);
            break;
        case ColumnKind::Number:
        case ColumnKind::NumberText:
            // A valid decimal text unique per column and seed. For example, the 4th column with
            // seed 3 gives "34.03": 4 + 10*3, then the seed padded to two digits.
            str.Format("%d.%02d", i + 10 * nSeed, nSeed);
            static_cast<CFormattedNumber*>(field.pv)->m_strText = str;
            break;
        case ColumnKind::Timestamp:
        {
            auto* pts = static_cast<TIMESTAMP_STRUCT*>(field.pv);
            // Day 1–28 and month 1–12 keep every date valid in any month, and hour and minute stay
            // within their ranges, so the timestamp check never changes a filled value. For
            // example, column 5 with seed 3 gives 2005-6-9 5:05:03.
            pts->year = static_cast<short>(2000 + i % 20);
            pts->month = static_cast<unsigned short>(1 + i % 12);
            pts->day = static_cast<unsigned short>(1 + (i + nSeed) % 28);
            pts->hour = static_cast<unsigned short>(i % 24);
            pts->minute = static_cast<unsigned short>(i % 60);
            pts->second = static_cast<unsigned short>(nSeed % 60);
            pts->fraction = 0;
            break;
        }
        case ColumnKind::Samples:
        case ColumnKind::LongBinary:
        {
            // 48 + i bytes, byte k being k*7 + seed cut to a char. For example, seed 3 starts 3,
            // 10, 17. The length differs per column, so a swapped pair of binaries would show.
            std::string bytes(48 + static_cast<size_t>(i), '\0');
            for (size_t k = 0; k < bytes.size(); ++k)
                bytes[k] = static_cast<char>(k * 7 + static_cast<size_t>(nSeed));
            SetBytes(*static_cast<CLongBinary*>(field.pv), bytes);
            break;
        }
        }
    }
}

// The value of a column as a comparable text.
std::string ValueOf(const ArchiveField& field)
{
    // Falls to the default branch for both binary kinds, so any kind not listed here is read as a
    // CLongBinary.
    switch (field.kind)
    {
    case ColumnKind::Text:
        return static_cast<CString*>(field.pv)->Str();
    case ColumnKind::Number:
    case ColumnKind::NumberText:
        return static_cast<CFormattedNumber*>(field.pv)->m_strText.Str();
    case ColumnKind::Timestamp:
    {
        const auto* pts = static_cast<TIMESTAMP_STRUCT*>(field.pv);
        char sz[64];
        // Every field, including the fraction, is printed, so a load that touched any part of a
        // date makes the texts differ.
        std::snprintf(sz, sizeof(sz), "%d-%u-%u %u:%u:%u.%u", pts->year, pts->month, pts->day,
                      pts->hour, pts->minute, pts->second, pts->fraction);
        return sz;
    }
    default:
        return GetBytes(*static_cast<CLongBinary*>(field.pv));
    }
}

// Serializes the same object nTimes into a memory file. Close flushes the archive's buffer into
// the file before the bytes are taken; without it the last bytes could still sit in the archive.
std::string Store(CExtRecordset& rs, int nTimes = 1)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    for (int i = 0; i < nTimes; ++i)
        rs.Serialize(ar);
    ar.Close();
    return file.GetBytes();
}

// Loads nTimes records; FALSE when the archive holds bytes beyond them.
bool LoadExactly(CExtRecordset& rs, const std::string& bytes, int nTimes = 1)
{
    // After nTimes records, one more single-byte Read must return 0 bytes. That holds only if the
    // records ended exactly at the end of the archive, so a load that read too few columns fails
    // here.
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    for (int i = 0; i < nTimes; ++i)
        rs.Serialize(ar);
    BYTE by;
    return ar.Read(&by, 1) == 0;
}

// The per-class adjustments a round trip needs: a linked file to carry, keys the fill reader takes
// as they are.
void PrepareForRoundTrip(CExtRecordset& rs, const ProfileScope& profile)
{
    // Only links sets need a file on disk; the dynamic_cast picks them out among all the classes.
    if (auto* pLinks = dynamic_cast<CLinksSet*>(&rs))
    {
        // A file already in the folder a load writes to: the load finds it equal and keeps it.
        const std::filesystem::path folder = profile.Dir() / "Linked_Files";
        // The folder a load writes linked files into, under the Home Directory that the round trip
        // sets to the temp directory.
        std::filesystem::create_directories(folder);
        pLinks->m_LINK_FILE = "well-log.pdf";
        // LINK_PATH is given in the backslash form the loader itself produces (see
        // LoadedFileLandsInTheLinkedFilesFolder), so the path read back equals the path written.
        pLinks->m_LINK_PATH = (profile.Dir().string() + "\\Linked_Files\\").c_str();
        std::FILE* pFile = std::fopen((folder / "well-log.pdf").c_str(), "wb");
        std::fputs("%PDF linked file\n", pFile);
        std::fclose(pFile);
    }
}

// One parameter of the round-trip suite: the class name, which is also the test name; a factory
// that constructs with a null argument; and a field getter. The getter casts the base to the
// concrete class, so it must only get an object from the same case's make.
struct RoundTripCase
{
    const char* pszClass;
    std::function<std::unique_ptr<CExtRecordset>()> make;
    std::function<std::vector<ArchiveField>(CExtRecordset&)> fields;
};

std::vector<RoundTripCase> AllClasses()
{
    std::vector<RoundTripCase> cases;
// Adds one case per class of KV_TEST_CLASSES, and is undefined right after so the name cannot leak
// into later code.
#define KV_CASE_(TABLE, CLS, LIST)                                                                 \
    cases.push_back({#CLS, [] { return std::make_unique<CLS>(nullptr); },                          \
                     [](CExtRecordset& rs) { return FieldsOf(static_cast<CLS&>(rs)); }});
    KV_TEST_CLASSES(KV_CASE_)
#undef KV_CASE_
    return cases;
}

class ArchiveRoundTrip : public testing::TestWithParam<RoundTripCase>
{
};

TEST_P(ArchiveRoundTrip, EveryClassReadsBackItsOwnRecordsByteForByte)
{
    ProfileScope profile;
    // The links load writes its file under the Home Directory, so the round trip points it at the
    // temp directory first.
    profile.Set("General", "Home Directory", profile.Dir().c_str());
    RecordingUiHooks hooks;

    // Writer filled with seed 3 and stamped with the current version, so every column is written.
    auto pWritten = GetParam().make();
    const std::vector<ArchiveField> written = GetParam().fields(*pWritten);
    Fill(written, 3);
    PrepareForRoundTrip(*pWritten, profile);
    pWritten->m_strVersion = kCurrentVersion;
    // Tops and annotations are renumbered per well as they load (a test of its own): a second
    // record of the same well would count on from the first.
    const std::string strClass = GetParam().pszClass;
    // One record only for these two classes; every other class writes two, so the second read must
    // start exactly where the first ended.
    const int nRecords = strClass == "CFormationSet" || strClass == "CRTFAnnotationSet" ? 1 : 2;
    const std::string bytes = Store(*pWritten, nRecords);

    auto pRead = GetParam().make();
    const std::vector<ArchiveField> read = GetParam().fields(*pRead);
    // With seed 5 every column differs from the writer's before the load, so a column the load
    // skipped keeps a seed-5 value and fails the comparison.
    Fill(read, 5); // every column holds something else before the load
    pRead->m_strVersion = kCurrentVersion;
    ASSERT_TRUE(LoadExactly(*pRead, bytes, nRecords)) << "the records were not read to their end";

    // A class whose record is empty (the three of the extent test) has nothing to compare field by
    // field; only the re-store and the no-box checks apply to it.
    const bool bWritesNothing = bytes.empty();
    if (!bWritesNothing)
        for (size_t i = 0; i < written.size(); ++i)
        {
            // The run's test date does not travel; the row keeps its own.
            if (std::string(GetParam().pszClass) == "CSideWallCoreRunSet" &&
                std::string(written[i].pszName) == "TEST_DATE")
                continue;
            // Compared as text per column, with the column name on failure.
            EXPECT_EQ(ValueOf(read[i]), ValueOf(written[i])) << written[i].pszName;
        }
    // Storing what was read must give the same bytes, which holds only if the load reads every
    // column the store writes, in the same order and forms.
    EXPECT_EQ(Store(*pRead, nRecords), bytes);
    EXPECT_TRUE(hooks.boxes.empty()) << hooks.boxes.front().text.GetString();
}

// Each case is named by its class name, which is a valid test-name identifier.
INSTANTIATE_TEST_SUITE_P(Classes, ArchiveRoundTrip, testing::ValuesIn(AllClasses()),
                         [](const testing::TestParamInfo<RoundTripCase>& info)
                         { return info.param.pszClass; });

// Fills each class with seed 1 and stores one record. A class whose record is empty goes into
// silent, which is sorted so the comparison does not depend on the order of KV_TEST_CLASSES.
TEST(ArchiveRoundTripExtent, OnlyTheMaxIdAndSetUpClassesWriteNothing)
{
    std::vector<std::string> silent;
    for (const RoundTripCase& c : AllClasses())
    {
        auto pSet = c.make();
        Fill(c.fields(*pSet), 1);
        if (Store(*pSet).empty())
            silent.push_back(c.pszClass);
    }
    std::sort(silent.begin(), silent.end());
    EXPECT_EQ(silent, (std::vector<std::string>{"CFormationMaxIDSet", "CRTFAnnotationMaxIDSet",
                                                "CSystemSetupSet"}));
}

// Golden records: each text and number column holds its own name, timestamps one fixed date,
// binaries nothing; the record is then the names in record order.
constexpr char kGoldenDate[] = "\xE3\x07\x03\x00\x05\x00\x06\x00\x07\x00\x08\x00\x09\x00\x00\x00";

// Builds the bytes a record must have for the given column order. Each name is found by a linear
// scan, and a name with no field is a test failure that adds nothing. Dates add the 16 golden
// bytes, binaries a 4-byte zero length, and texts and numbers one length byte then the text. That
// single length byte is the short form, right only for texts of up to 254 characters.
std::string GoldenRecord(const std::vector<ArchiveField>& fields,
                         const std::vector<std::string>& order)
{
    std::string bytes;
    for (const std::string& name : order)
    {
        const ArchiveField* pField = nullptr;
        for (const ArchiveField& field : fields)
            if (name == field.pszName)
                pField = &field;
        if (!pField)
            ADD_FAILURE() << "no column " << name;
        else if (pField->kind == ColumnKind::Timestamp)
            bytes.append(kGoldenDate, 16);
        else if (pField->kind == ColumnKind::Samples || pField->kind == ColumnKind::LongBinary)
            bytes.append(4, '\0');
        else
        {
            // A text column carries its name cut to the column width, as FillWithNames stored it;
            // a number column carries the whole name.
            const std::string text = pField->kind == ColumnKind::Text
                                         ? name.substr(0, static_cast<size_t>(pField->nSize))
                                         : name;
            bytes += static_cast<char>(text.size());
            bytes += text;
        }
    }
    return bytes;
}

// Makes each text and number column hold its own name, so a stored record spells out its column
// order. Dates get one fixed value and binaries are emptied.
void FillWithNames(const std::vector<ArchiveField>& fields)
{
    for (const ArchiveField& field : fields)
    {
        switch (field.kind)
        {
        case ColumnKind::Text:
            *static_cast<CString*>(field.pv) = CString(field.pszName).Left(field.nSize);
            break;
        case ColumnKind::Number:
        case ColumnKind::NumberText:
            static_cast<CFormattedNumber*>(field.pv)->m_strText = field.pszName;
            break;
        case ColumnKind::Timestamp:
            std::memcpy(field.pv, kGoldenDate, 16);
            *static_cast<TIMESTAMP_STRUCT*>(field.pv) = TIMESTAMP_STRUCT{2019, 3, 5, 6, 7, 8, 9};
            break;
        default:
            SetBytes(*static_cast<CLongBinary*>(field.pv), "");
            break;
        }
    }
}

// The column names in column-list order, the list each reorder function in ExpectGolden receives.
std::vector<std::string> BindOrder(const std::vector<ArchiveField>& fields)
{
    std::vector<std::string> names;
    for (const ArchiveField& field : fields)
        names.push_back(field.pszName);
    return names;
}

// Builds a TSet, fills it with names and stores one record. That record must equal the golden
// bytes in the order the given function makes from the bind order. A function that ignores its
// argument states the whole order outright.
template <class TSet>
void ExpectGolden(const std::function<std::vector<std::string>(std::vector<std::string>)>& order)
{
    TSet rs(nullptr);
    const std::vector<ArchiveField> fields = FieldsOf(rs);
    FillWithNames(fields);
    EXPECT_EQ(Store(rs), GoldenRecord(fields, order(BindOrder(fields))));
}

// Exchanges two names in a copy of the list; if either name is missing, the test fails.
std::vector<std::string> Swap(std::vector<std::string> names, const char* pszA, const char* pszB)
{
    auto a = std::find(names.begin(), names.end(), pszA);
    auto b = std::find(names.begin(), names.end(), pszB);
    EXPECT_TRUE(a != names.end() && b != names.end());
    std::iter_swap(a, b);
    return names;
}

TEST(ArchiveGolden, ReorderedClassesWriteTheirOwnRecordOrder)
{
    using Names = std::vector<std::string>;
    ExpectGolden<CBitRecordSet>(
        [](Names names)
        {
            // Drops the last six bind-order names and appends the six named ones, so the record
            // ends with these six in this sequence. The six must match the number appended, or the
            // expected record would gain or lose columns.
            names.resize(names.size() - 6);
            for (const char* psz : {"PUMP1_INT_LINER_SIZE", "PUMP1_MAIN_LINER_SIZE", "IADC_NUM",
                                    "IADC_CHAR", "PUMP2_INT_LINER_SIZE", "PUMP2_MAIN_LINER_SIZE"})
                names.push_back(psz);
            return names;
        });
    // The whole record order written out, so a change to any position in this class's Serialize
    // shows here.
    ExpectGolden<CCoreHeaderSet>(
        [](Names)
        {
            return Names{"UWI",
                         "LOGGED_BY",
                         "TOP_DEPTH",
                         "BASE_DEPTH",
                         "ON_DEPTH_REMARK",
                         "SLABBED",
                         "QA",
                         "REMARKS",
                         "CORE_DATE",
                         "TOTAL_CORE_RECOV",
                         "CALC_CORE_RECOV",
                         "CASING_DEPTH",
                         "WELL_LEASE",
                         "LABORATORY",
                         "PROJECT"};
        });
    ExpectGolden<CGeoPermeabilitySet>(
        [](Names) {
            return Names{"UWI", "TOP_DEPTH", "BASE_DEPTH", "PERMEABILITY_TYPE", "GROUP_ID"};
        });
    ExpectGolden<CSideWallCoreRunSet>(
        [](Names)
        {
            return Names{"UWI",        "RUN_NO",          "TOP_DEPTH",
                         "BASE_DEPTH", "GEOLOGIST",       "SERVICE_COMPANY",
                         "TOOL_TYPE",  "CORES_REQUESTED", "CORES_OBTAINED",
                         "CORES_LOST", "DISPLAY"};
        });
    // The same as the bind order but for one pair of adjacent texts swapped.
    ExpectGolden<CSideWallCoreSet>([](Names names)
                                   { return Swap(names, "REMARK", "REMARK_LONG"); });
    ExpectGolden<CCorePlugDataSet>(
        [](Names names)
        {
            // SOLIDS, FLUIDS, TOTAL in the table; TOTAL, FLUIDS, SOLIDS in the record.
            return Swap(names, "ST_BLK_MASS_FRC_SOLIDS", "ST_BLK_MASS_FRC_TOTAL");
        });
    ExpectGolden<CProjectSet>(
        [](Names)
        {
            return Names{"ID",
                         "OBJ_TYPE",
                         "REMARK",
                         "CREATOR",
                         "CLIENT",
                         "CLIENT_CONTACT_1",
                         "CLIENT_CONTACT_2",
                         "CONTRACTOR",
                         "CONTRACTOR_CONTACT_1",
                         "CONTRACTOR_CONTACT_2",
                         "PRIMARY_UWI",
                         "MEASURE_UNITS",
                         "INPUT_LITH_TP_ID",
                         "OUTPUT_LITH_TP_ID",
                         "CREATION_DATE",
                         "START_DATE",
                         "END_DATE",
                         "SURVEY_SYS",
                         "TP_NAME"};
        });
    // The two scale columns are exchanged; everything else follows the bind order.
    ExpectGolden<CDigitalCurveScaleSet>([](Names names)
                                        { return Swap(names, "LEFT_SCALE", "RIGHT_SCALE"); });
    ExpectGolden<CLayerDisplaySet>(
        [](Names)
        {
            return Names{"PRJ_ID", "LOG_CONFIG_ID", "TRACK_ID", "ID",   "OBJ_TYPE", "REF_ID",
                         "NUM1",   "NUM2",          "NUM3",     "NUM4", "NUM5",     "TXT1",
                         "TXT2",   "TXT3",          "TXT4",     "TXT5"};
        });
    // MULTI_ID and MDT_RUN_NO change places; the rest is the bind order.
    ExpectGolden<CLogLayerSet>([](Names names) { return Swap(names, "MULTI_ID", "MDT_RUN_NO"); });
    ExpectGolden<CFillTypesSet>(
        [](Names)
        {
            return Names{"GROUP_ID",       "FILL_ID",       "LONG_NAME",    "BG_COLOR_RED",
                         "BG_COLOR_GREEN", "BG_COLOR_BLUE", "FG_COLOR_RED", "FG_COLOR_GREEN",
                         "FG_COLOR_BLUE",  "PATTERN",       "GRADIENT",     "SEQ_NO",
                         "TYPE",           "TEXT1",         "SAMPLE",       "SAMPLE_MIN",
                         "SAMPLE_MAX",     "LC_MAX",        "FACIES_CODE"};
        });
    // A plain class: the bind order.
    ExpectGolden<CWellSectionSet>([](Names names) { return names; });
}

TEST(ArchiveGolden, TimestampAndLongBinaryForms)
{
    // Every column holds its name, but GRAPHIC holds "AB", so the record ends in a 4-byte length
    // 2, low byte first, then the two bytes. That places GRAPHIC last in the record and shows the
    // length-then-data form of a long binary.
    CGraphicsSet rs(nullptr);
    const std::vector<ArchiveField> fields = FieldsOf(rs);
    FillWithNames(fields);
    SetBytes(rs.m_GRAPHIC, "AB");
    const std::string bytes = Store(rs);
    EXPECT_EQ(bytes.substr(bytes.size() - 6), std::string("\x02\x00\x00\x00"
                                                          "AB",
                                                          6));
    // The project record must contain two golden dates back to back, as its creation, start and
    // end dates are adjacent in its record order.
    CProjectSet project(nullptr);
    FillWithNames(FieldsOf(project));
    const std::string projectBytes = Store(project);
    EXPECT_NE(projectBytes.find(std::string(kGoldenDate, 16) + std::string(kGoldenDate, 16)),
              std::string::npos);
}

// Records of older writers: the columns such a writer wrote, in order, read with its version.
std::string OldRecord(CExtRecordset& rs, const std::vector<ArchiveField>& fields,
                      const std::vector<std::string>& names)
{
    // Writes only the named columns, in the given order, one CArchiveRecord::Write per field, the
    // way an older writer would have. The reader's version then decides which columns it expects,
    // so the record and the gates must agree to the byte.
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    CArchiveRecord record(rs, std::span<const ArchiveField>(fields));
    for (const std::string& name : names)
        record.Write(ar, record.Field(name.c_str()));
    ar.Close();
    return file.GetBytes();
}

// Bind-order names up to and including pszLast. If pszLast is not among them, every name is
// returned.
std::vector<std::string> NamesUpTo(const std::vector<ArchiveField>& fields, const char* pszLast)
{
    std::vector<std::string> names;
    for (const ArchiveField& field : fields)
    {
        names.push_back(field.pszName);
        if (std::strcmp(field.pszName, pszLast) == 0)
            break;
    }
    return names;
}

// The writer uses seed 7, so an archived text reads "NAME-7\xE9". `before` presets reader columns,
// and the version is set after it. The load must use up the old record exactly; then each expected
// column is compared by name. An expected name that matches no field is not checked at all.
template <class TSet>
void LoadOld(
    const char* pszVersion,
    const std::function<std::vector<std::string>(const std::vector<ArchiveField>&)>& written,
    const std::map<std::string, std::string>& expected,
    const std::function<void(TSet&)>& before = {})
{
    // Tags every failure with the version, as several LoadOld calls share a class.
    SCOPED_TRACE(pszVersion);
    TSet writer(nullptr);
    const std::vector<ArchiveField> writerFields = FieldsOf(writer);
    Fill(writerFields, 7);
    const std::string bytes = OldRecord(writer, writerFields, written(writerFields));
    TSet reader(nullptr);
    if (before)
        before(reader);
    reader.m_strVersion = pszVersion;
    ASSERT_TRUE(LoadExactly(reader, bytes)) << "the old record was not read to its end";
    const std::vector<ArchiveField> readerFields = FieldsOf(reader);
    for (const auto& [name, value] : expected)
        for (const ArchiveField& field : readerFields)
        {
            if (name == field.pszName)
            {
                EXPECT_EQ(ValueOf(field), value) << name;
            }
        }
}

TEST(ArchiveVersionGates, OlderRecordsReadOnlyTheirColumnsAndTakeTheDefaults)
{
    RecordingUiHooks hooks;
    using Names = std::vector<std::string>;
    // Columns through REMARK only: the later ones come back empty, while UWI carries the writer's
    // value.
    LoadOld<CWellSet>("3.0", [](const auto& f) { return NamesUpTo(f, "REMARK"); },
                      {{"WELL_STATUS", ""},
                       {"UTM_NORTH", ""},
                       {"HOLE_ID", ""},
                       {"ICP_EW", ""},
                       {"RIG_NO", ""},
                       {"SURFACE_LOCATION", ""},
                       {"UWI", "UWI-7\xE9"}});
    // An old bit record: through OUT_ALIGNMENT, then SEQ_NO. The nozzle counts take "1", and the
    // newer position, IADC and pump-2 columns come back empty.
    LoadOld<CBitRecordSet>("8.0",
                           [](const auto& f)
                           {
                               Names names = NamesUpTo(f, "OUT_ALIGNMENT");
                               names.push_back("SEQ_NO");
                               return names;
                           },
                           {{"NOZZLE1_NUM", "1"},
                            {"NOZZLE4_NUM", "1"},
                            {"POSX_IN", ""},
                            {"POSX_OUT", ""},
                            {"IADC_NUM", ""},
                            {"PUMP2_MAIN_LINER_SIZE", ""}});
    // A version-1.0 formation top ends with EVALUATION and CONCLUSION after ALIGNMENT. SEQ_NO,
    // THICKNESS, DISPLAY_TYPE and DISPLAY take defaults instead of stale or empty values.
    LoadOld<CFormationSet>("1.0",
                           [](const auto& f)
                           {
                               Names names = NamesUpTo(f, "ALIGNMENT");
                               names.push_back("EVALUATION");
                               names.push_back("CONCLUSION");
                               return names;
                           },
                           {{"SEQ_NO", "0"},
                            {"THICKNESS", "0.00"},
                            {"DISPLAY_TYPE", "1"},
                            {"POSX", ""},
                            {"TVD_THICKNESS", ""},
                            {"DISPLAY", "0"},
                            {"CLR", ""}});
    LoadOld<CCasingStringSet>(
        "10.0.0.9", [](const auto& f) { return NamesUpTo(f, "POSX"); },
        {{"DISPLAY_DEPTH", ""}, {"VIEW_SCALE", "100"}, {"SHOW_TEXT", "SHOW_TEXT-7\xE9"}});
    // At 5.0 SHOW_TEXT is not in the record, and the value preset before the load survives, unlike
    // the defaulted columns.
    LoadOld<CCasingStringSet>(
        "5.0", [](const auto& f) { return NamesUpTo(f, "REMARK"); },
        {{"SHOW_TEXT", "kept"}, {"DISPLAY_DEPTH", ""}, {"VIEW_SCALE", "100"}},
        [](CCasingStringSet& rs) { rs.m_SHOW_TEXT = "kept"; });
    LoadOld<CCoreHeaderSet>(
        "7.0.0.0",
        [](const auto&)
        {
            return Names{"UWI",     "LOGGED_BY", "TOP_DEPTH", "BASE_DEPTH", "ON_DEPTH_REMARK",
                         "SLABBED", "QA",        "REMARKS"};
        },
        {{"PROJECT", "kept"}, {"UWI", "UWI-7\xE9"}},
        [](CCoreHeaderSet& rs) { rs.m_PROJECT = "kept"; });
    // At 5.1 no bytes are read, yet the preset "gone" is cleared, so this version resets the
    // columns instead of keeping them.
    LoadOld<CCoreHeaderSet>(
        "5.1", [](const auto&) { return Names{}; }, {{"PROJECT", ""}, {"UWI", ""}},
        [](CCoreHeaderSet& rs) { rs.m_PROJECT = "gone"; });
    LoadOld<CDirSurveySet>("11.0",
                           [](const auto& f)
                           {
                               Names names = NamesUpTo(f, "USER_CALC_FROM");
                               return names;
                           },
                           {{"PROGNOSIS", "N"}});
    // A links record of 11.0 reads nothing and clears UWI and LINK_FILE.
    LoadOld<CLinksSet>(
        "11.0", [](const auto&) { return Names{}; }, {{"UWI", ""}, {"LINK_FILE", ""}},
        [](CLinksSet& rs) { rs.m_UWI = "gone"; });
    // At 4.0 a graphics record is empty. GROUP_ID and GRAPHICS_POSX take the defaults shown, and
    // the other columns come back empty.
    LoadOld<CGraphicsSet>(
        "4.0", [](const auto&) { return Names{}; },
        {{"GROUP_ID", "0"}, {"GRAPHICS_POSX", "0.0000"}, {"UWI", ""}, {"TOP_DEPTH", ""}});
    // Every column but COARSENING_SEQ and MATRIX is written; those two come back empty.
    LoadOld<CLithCarbonateTextureSet>("5.1.1",
                                      [](const auto& f)
                                      {
                                          Names names;
                                          for (const ArchiveField& field : f)
                                              if (std::strcmp(field.pszName, "COARSENING_SEQ") &&
                                                  std::strcmp(field.pszName, "MATRIX"))
                                                  names.push_back(field.pszName);
                                          return names;
                                      },
                                      {{"COARSENING_SEQ", ""}, {"MATRIX", ""}});
    // Without the three newer columns, ABUNDANCE takes "0" and the two flags take "n".
    LoadOld<CNBRSymbolSet>("5.0",
                           [](const auto& f)
                           {
                               Names names;
                               for (const ArchiveField& field : f)
                                   if (std::strcmp(field.pszName, "ABUNDANCE") &&
                                       std::strcmp(field.pszName, "BED_RESTRICTED") &&
                                       std::strcmp(field.pszName, "IS_GENERIC"))
                                       names.push_back(field.pszName);
                               return names;
                           },
                           {{"ABUNDANCE", "0"}, {"BED_RESTRICTED", "n"}, {"IS_GENERIC", "n"}});
    // Through UWI, then five scale columns in this order. BITMASK and DISPLAY_SCALE_LINE take
    // defaults, and MDT_RUN_NO is empty.
    LoadOld<CLogLayerSet>("4.0",
                          [](const auto& f)
                          {
                              Names names = NamesUpTo(f, "UWI");
                              for (const char* psz :
                                   {"SCALE_CHANGES", "POINT_INDICATOR", "BACKUP_SCALE",
                                    "SCALE_INTERVAL", "SCALE_START"})
                                  names.push_back(psz);
                              return names;
                          },
                          {{"BITMASK", "5"}, {"DISPLAY_SCALE_LINE", "Y"}, {"MDT_RUN_NO", ""}});
    // Through FMT_HEADER_LINE_3 only; the three border flags default to "Y".
    LoadOld<CLogTrackSet>(
        "3.2", [](const auto& f) { return NamesUpTo(f, "FMT_HEADER_LINE_3"); },
        {{"LEFT_BORDER", "Y"}, {"RIGHT_BORDER", "Y"}, {"SHOW_HEADER_BORDER", "Y"}});
    // The ten columns of a 7.0 percent fill are read, yet ID and the colour and pattern columns
    // come back empty. OldPercentFillsGoToTheOldFill shows where their values go.
    LoadOld<CPercentFillSet>("7.0",
                             [](const auto&)
                             {
                                 return Names{"ID",
                                              "LOG_ID",
                                              "BG_COLOR_RED",
                                              "BG_COLOR_GREEN",
                                              "BG_COLOR_BLUE",
                                              "FG_COLOR_RED",
                                              "FG_COLOR_GREEN",
                                              "FG_COLOR_BLUE",
                                              "PATTERN",
                                              "GRADIENT"};
                             },
                             {{"ID", ""}, {"BG_COLOR_RED", ""}, {"PATTERN", ""}});
    LoadOld<CMdtRunSet>(
        "9.0.0.4", [](const auto&) { return Names{}; }, {{"UWI", "kept"}},
        [](CMdtRunSet& rs) { rs.m_UWI = "kept"; });
    LoadOld<CLithInterbedSet>("6.0", [](const auto&) { return Names{}; }, {{"MAIN_LITHOLOGY", ""}});
    // None of these old loads may show a message box.
    EXPECT_TRUE(hooks.boxes.empty());
}

// A record set of any table name, for the checks that only need the base.
class CNamedSet : public CExtRecordset
{
public:
    // A bare record set whose GetDefaultSQL returns the given name. The version, delete-statement
    // and export checks take that name as the table.
    explicit CNamedSet(const char* pszTable) : m_strTable(pszTable) {}
    CString GetDefaultSQL() override { return m_strTable; }
    CString m_strTable;
};

TEST(ArchiveCompareVersion, PartByPartForEveryOperator)
{
    struct Case
    {
        const char* pszArchive;
        const char* pszVersion;
        const char* pszOp;
        BOOL bExpected;
    } cases[] = {
        {"10.0.1.0", "10.0.0.14", ">=", TRUE},
        {"10.0.0.14", "10.0.0.14", ">=", TRUE},
        {"10.0.0.13", "10.0.0.14", ">=", FALSE},
        {"9.1", "9.05", ">=", FALSE}, // 9, 1 against 9, 5
        {"9.10", "9.1", "=", TRUE},   // a one-digit second number counts as tens
        {"9.0.0.1", "9.0.0.2", "<", TRUE},
        {"9.0.0.2", "9.0.0.1", "<=", FALSE},
        {"9.0.1.0", "9.0.0.5", "<=", FALSE},
        {"12.0.0.0", "12", "=", TRUE},
        {"2016.0.0.0", "12.0.0.0", ">", TRUE},
        {"3.0", "3.1", ">=", FALSE},
        {"3.2.5", "3.2", ">=", TRUE},
        {"3.3", "3.3", "!=", FALSE}, // an unknown operator never holds
        {"", "3.3", ">=", FALSE},
        {"3.3", "", ">=", FALSE},
        {"3.3", "3.3", "", FALSE},
    };
    for (const Case& c : cases)
    {
        CNamedSet rs("KV_WELL");
        rs.m_strVersion = c.pszArchive;
        EXPECT_EQ(rs.CompareVersion(c.pszVersion, c.pszOp), c.bExpected)
            << c.pszArchive << " " << c.pszOp << " " << c.pszVersion;
    }
}

TEST(ArchiveParseVersion, UpToFourNumbersMissingOnesZero)
{
    CNamedSet rs("KV_WELL");
    int a, b, c, d;
    // With a text argument that text is parsed; missing parts are 0. "1.92" keeps its second part
    // as 92, as written.
    rs.ParseVersion(a, b, c, d, "12");
    EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{12, 0, 0, 0}));
    rs.ParseVersion(a, b, c, d, "1.92");
    EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{1, 92, 0, 0}));
    rs.m_strVersion = "10.0.0.2";
    // Without a text argument, m_strVersion is parsed.
    rs.ParseVersion(a, b, c, d);
    EXPECT_EQ((std::vector<int>{a, b, c, d}), (std::vector<int>{10, 0, 0, 2}));
}

TEST(ArchiveTimestampCheck, CorrectsImpossibleFieldsAndSaysSo)
{
    // FALSE means a field was changed. A year of 1900 fails the check but keeps 1900, hour 25
    // becomes 24, minute 61 becomes 59, day 40 becomes 1, and year 3000 becomes 1900.
    TIMESTAMP_STRUCT ts{1900, 12, 31, 0, 0, 0, 0};
    EXPECT_FALSE(ValidateTimestamp(&ts));
    EXPECT_EQ(ts.year, 1900);
    ts = TIMESTAMP_STRUCT{2010, 5, 6, 25, 61, 0, 0};
    EXPECT_FALSE(ValidateTimestamp(&ts));
    EXPECT_EQ(ts.hour, 24);
    EXPECT_EQ(ts.minute, 59);
    ts = TIMESTAMP_STRUCT{2010, 5, 40, 1, 2, 3, 0};
    EXPECT_FALSE(ValidateTimestamp(&ts));
    EXPECT_EQ(ts.day, 1);
    ts = TIMESTAMP_STRUCT{3000, 5, 6, 1, 2, 3, 0};
    EXPECT_FALSE(ValidateTimestamp(&ts));
    EXPECT_EQ(ts.year, 1900);
    ts = TIMESTAMP_STRUCT{2010, 13, 6, 24, 59, 99, 0}; // month and second are not checked
    EXPECT_TRUE(ValidateTimestamp(&ts));
    // A null pointer is a failure, not a crash.
    EXPECT_FALSE(ValidateTimestamp(nullptr));
}

TEST(ArchiveTextHelpers, TextCheckKeepsTextAndReplaceAllNeedsAllThree)
{
    CNamedSet rs("KV_WELL");
    // With 0 as its second argument, FilterText leaves commas and 8-bit characters as they are.
    EXPECT_EQ(rs.FilterText("a,b\xE9", 0), "a,b\xE9");
    CString str = "a,b,c";
    ReplaceAll(str, ",", "-");
    EXPECT_EQ(str, "a-b-c");
    // An empty search text and an empty replacement each leave the string unchanged, so "a-b-c"
    // survives both calls.
    ReplaceAll(str, "", "x");
    ReplaceAll(str, "-", "");
    EXPECT_EQ(str, "a-b-c");
}

TEST(ArchiveDeleteStatement, RulesByTableWithQuotesDoubled)
{
    // One case per table rule. Filter markers are replaced by the params in order, each quoted
    // with its quotes doubled; the owner prefix is dropped and the table name is written in
    // capitals. "[RETAIN]" marks tables whose rows are kept, and "" means no statement.
    struct Case
    {
        const char* pszTable;
        const char* pszFilter;
        std::vector<const char*> params;
        const char* pszUWI;
        const char* pszLogID;
        const char* pszExpected;
    } cases[] = {
        {"KV_WELL",
         "\"UWI\" = ?",
         {"O'Brien 1"},
         "",
         "",
         "DELETE FROM \"KV_WELL\" WHERE \"UWI\" = 'O''Brien 1'"},
        // No filter on a set of one well or log is a filter left out: no statement, since one
        // that emptied the table would take every other well's rows. On a set of no well or log
        // the block is the whole table, and its reader empties the table first.
        {"KV_WELL", "", {}, "W1", "", ""},
        {"KV_DIGITAL_CURVE", "", {}, "W1", "", ""},
        {"kv_lith_carb_tex", "", {}, "", "L1", ""},
        {"KV_WELL", "", {}, "", "", "DELETE FROM \"KV_WELL\""},
        {"OWNER.KV_DIGITAL_CURVE", "", {}, "", "", "DELETE FROM \"KV_DIGITAL_CURVE\""},
        {"KV_ANNOTATION", "", {}, "", "", "DELETE FROM \"KV_ANNOTATION\""},
        {"kv_lith_carb_tex", "", {}, "", "", "DELETE FROM \"KV_LITH_CARB_TEXTURE\""},
        {"KV_SYMBOL", "\"UWI\" = ?", {"W1"}, "W1", "", "[RETAIN]"},
        {"kv_choice_list", "", {}, "", "", "[RETAIN]"},
        {"OWNER.KV_SYMBOL_REFERENCE", "", {}, "", "", "[RETAIN]"},
        {"OWNER.KV_WELL_CORE",
         "\"UWI\" = ? AND \"ID\" = ?",
         {"W'1", "C?1"},
         "",
         "",
         "DELETE FROM \"KV_WELL_CORE\" WHERE \"UWI\" = 'W''1' AND \"ID\" = 'C?1'"},
        {"kv_lith_carb_tex",
         "\"UWI\" = ?",
         {"W1"},
         "",
         "",
         "DELETE FROM \"KV_LITH_CARB_TEXTURE\" WHERE \"UWI\" = 'W1'"},
        {"KV_DIGITAL_CURVE",
         "\"UWI\" = ? AND \"ID\" = ?",
         {"W1", "GR'"},
         "",
         "",
         "DELETE FROM \"KV_DIGITAL_CURVE\" WHERE \"UWI\" = 'W1' AND \"ID\" = 'GR'''"},
        {"KV_DIRECTIONAL_SURVEY_POINT",
         "\"X\" = ?",
         {"ignored"},
         "W'9",
         "",
         "DELETE FROM \"KV_DIRECTIONAL_SURVEY_POINT\" WHERE \"UWI\" = 'W''9'"},
        {"KV_PERCENT_FILL",
         "",
         {},
         "W1",
         "L'1",
         "DELETE FROM \"KV_PERCENT_FILL\" WHERE \"LOG_ID\" = 'L''1'"},
        {"KV_ANNOTATION",
         "\"UWI\" = ?",
         {"W1"},
         "",
         "",
         "DELETE FROM \"KV_ANNOTATION\" WHERE \"UWI\" = 'W1'"},
        {"KV_RTF_ANNOTATION", "", {}, "W1", "", ""},
        {"KV_DIRECTIONAL_SURVEY", "", {}, "", "", ""},
        {"KV_PERCENT_LAYER", "", {}, "", "", ""},
        // A marker inside a quoted text is not a parameter.
        {"KV_WELL",
         "\"REMARK\" <> '?' AND \"UWI\" = ?",
         {"W1"},
         "",
         "",
         "DELETE FROM \"KV_WELL\" WHERE \"REMARK\" <> '?' AND \"UWI\" = 'W1'"},
    };
    // Each case sets the filter, the params, the UWI and the log ID on a fresh set. Among the
    // cases, a "?" inside a substituted value, as in 'C?1', is not taken as a further marker. The
    // survey-point rule uses m_strUWI in place of its filter, and the percent-fill rule uses
    // m_strLogID.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszTable);
        CNamedSet rs(c.pszTable);
        rs.m_strFilter = c.pszFilter;
        for (const char* psz : c.params)
            rs.m_params.AddText(psz);
        rs.m_strUWI = c.pszUWI;
        rs.m_strLogID = c.pszLogID;
        EXPECT_EQ(rs.GetDeleteStatement(), c.pszExpected);
    }
}

// The fill set that exports the whole table does so whatever well it was given.
TEST(ArchiveDeleteStatement, FillsExportedWholeEmptyTheTable)
{
    // With a UWI and no filter the fill set gives no statement, like other single-well sets.
    CFillTypesSet fills(nullptr);
    fills.m_strUWI = "W1";
    EXPECT_EQ(fills.GetDeleteStatement(), "");
    // m_bExportAll alone turns the same set into a whole-table delete.
    fills.m_bExportAll = TRUE;
    EXPECT_EQ(fills.GetDeleteStatement(), "DELETE FROM \"KV_FACIES_FILL_TYPES\"");
    // A filter still wins over the whole-table form, with the param quoted and its quote doubled.
    fills.m_strFilter = "\"GROUP_ID\" = ?";
    fills.m_params.AddText("G'1");
    EXPECT_EQ(fills.GetDeleteStatement(),
              "DELETE FROM \"KV_FACIES_FILL_TYPES\" WHERE \"GROUP_ID\" = 'G''1'");
}

TEST(ArchiveDeleteStatement, LowerCaseDigitalIsNotTheCurveRule)
{
    // "kv_digital_curve" falls to the general rule, which writes the name without its owner.
    CNamedSet rs("owner.kv_digital_curve");
    rs.m_strFilter = "\"UWI\" = ?";
    rs.m_params.AddText("W1");
    // The owner is dropped and the name is written in capitals, with the UWI filter kept as given.
    EXPECT_EQ(rs.GetDeleteStatement(), "DELETE FROM \"KV_DIGITAL_CURVE\" WHERE \"UWI\" = 'W1'");
}

TEST(ArchiveDeleteStatement, NumbersAndDatesAreStringLiterals)
{
    CDBParamList params;
    params.AddNumberText("12.5");
    params.AddTimestamp(TIMESTAMP_STRUCT{2019, 3, 5, 0, 0, 0, 0});
    params.AddNull();
    // Every kind but null becomes a quoted text: the number text as written, and the date as
    // 'YYYY-MM-DD HH:MM:SS' with the fraction left out. A null param becomes bare NULL.
    EXPECT_EQ(RenderFilter("\"A\" = ? AND \"B\" = ? AND \"C\" = ?", params),
              "\"A\" = '12.5' AND \"B\" = '2019-03-05 00:00:00' AND \"C\" = NULL");
}

TEST(ArchiveBlockName, OwnerRemovedAndCarbonateTextureInFull)
{
    // Everything up to the dot is removed, and the short carbonate-texture name in any letter case
    // becomes the full capitalised name.
    EXPECT_EQ(ArchiveTableName("dbo.KV_WELL_CORE"), "KV_WELL_CORE");
    EXPECT_EQ(ArchiveTableName("Kv_Lith_Carb_Tex"), "KV_LITH_CARB_TEXTURE");
    EXPECT_EQ(ArchiveTableName("KV_WELL"), "KV_WELL");
}

TEST(ArchiveExport, ALoadingArchiveOrNoConnectionWritesNothing)
{
    CNamedSet rs("KV_WELL");
    // One memory file serves all three checks, so any byte written by the store-mode call would
    // still be there when it is checked.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::load);
        // An archive opened for loading refuses the export.
        EXPECT_FALSE(rs.ExportTable(ar, TRUE, nullptr));
    }
    {
        CArchive ar(&file, CArchive::store);
        // A null connection refuses it too, and the archive gets no bytes, not even a header.
        EXPECT_FALSE(rs.ExportTable(ar, TRUE, nullptr));
        ar.Close();
    }
    EXPECT_TRUE(file.GetBytes().empty());
    CFillTypesSet fills(nullptr);
    CArchive ar(&file, CArchive::load);
    // The fill set, with its own export path, also refuses a loading archive.
    EXPECT_FALSE(fills.ExportTable(ar, TRUE, nullptr));
}

// Loads that change what they read.
TEST(ArchiveLoads, FormationTopsCountOnPerWellWithoutAQuery)
{
    // Three identical records of well W1; the reader's IDs must come from its map, not from the
    // archive.
    CFormationSet writer(nullptr);
    Fill(FieldsOf(writer), 1);
    writer.m_UWI = "W1";
    writer.m_strVersion = kCurrentVersion;
    const std::string bytes = Store(writer, 3);
    CFormationSet reader(nullptr);
    reader.m_strVersion = kCurrentVersion;
    // The reader already knows 7 as the last ID of W1, so the three loads must give 8, 9 and 10
    // without asking a database.
    reader.m_mapLastIDByUWI.SetAt("W1", "7");
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    for (const char* pszID : {"8", "9", "10"})
    {
        reader.Serialize(ar);
        EXPECT_EQ(reader.m_ID.m_strText, pszID);
    }
    CString strLast;
    // The map now holds the last ID given, ready for a later record of the same well.
    EXPECT_TRUE(reader.m_mapLastIDByUWI.Lookup("W1", strLast));
    EXPECT_EQ(strLast, "10");
    // One stored value and one name per column of the record, 31 of each.
    EXPECT_EQ(reader.m_mapColumnValues.GetCount(), 31);
    EXPECT_EQ(reader.m_arrColumnNames.GetSize(), 31);
}

TEST(ArchiveLoads, AnnotationsOfOldArchives)
{
    CRTFAnnotationSet writer(nullptr);
    const std::vector<ArchiveField> fields = FieldsOf(writer);
    Fill(fields, 1);
    // Leading and trailing spaces around the group, a text alignment of "left" and a TEXT_Y of
    // "-", each changed by the old-version load.
    writer.m_GROUP_ID = "  G1 ";
    writer.m_TEXT_ALIGNMENT = "left";
    writer.m_TEXT_Y.m_strText = "-";
    std::vector<std::string> names;
    for (const ArchiveField& field : fields)
        if (std::strcmp(field.pszName, "TEXT_RIGHT") && std::strcmp(field.pszName, "TEXT_BOTTOM") &&
            std::strcmp(field.pszName, "LINE_STYLE") &&
            std::strcmp(field.pszName, "LINE_THICKNESS") &&
            std::strcmp(field.pszName, "LINE_HEAD_END") &&
            std::strcmp(field.pszName, "LINE_TAIL_END"))
            names.push_back(field.pszName);
    // A 1.8 annotation has none of the six newer columns.
    const std::string bytes = OldRecord(writer, fields, names);
    CRTFAnnotationSet reader(nullptr);
    reader.m_strVersion = "1.8";
    // The key is UWI, a space and the trimmed group; with seed 1 the UWI is "UWI-1\xE9". The
    // stored "4" makes the loaded ID 5.
    reader.m_mapLastID.SetAt(CString("UWI-1\xE9") + " G1", "4");
    ASSERT_TRUE(LoadExactly(reader, bytes));
    EXPECT_EQ(reader.m_GROUP_ID, "G1");
    EXPECT_EQ(reader.m_TEXT_RIGHT.m_strText, "-1.0000"); // below 1.92 a left-aligned text
    EXPECT_EQ(reader.m_TEXT_BOTTOM.m_strText, "-1.0000");
    EXPECT_EQ(reader.m_LINE_STYLE, "");
    // The missing line columns take defaults: an empty style, thickness "1" and a head-end flag
    // "y".
    EXPECT_EQ(reader.m_LINE_THICKNESS.m_strText, "1");
    EXPECT_EQ(reader.m_LINE_HEAD_END, "y");
    EXPECT_EQ(reader.m_ID.m_strText, "5");
    // The "-" in TEXT_Y is read as "0.00".
    EXPECT_EQ(reader.m_TEXT_Y.m_strText, "0.00");
    EXPECT_EQ(reader.m_mapColumnValues.GetCount(), 34);
}

TEST(ArchiveLoads, FillKeysWithTheReadersMarkersStillReadBack)
{
    // The group may be a plain text, an empty text or a text containing "=", and all three must
    // come back as written.
    for (const char* pszGroup : {"G1", "", "A=B"})
    {
        SCOPED_TRACE(pszGroup);
        CFillTypesSet writer(nullptr);
        Fill(FieldsOf(writer), 2);
        writer.m_GROUP_ID = pszGroup;
        // Commas in the fill ID and long name come back as hyphens.
        writer.m_FILL_ID = "F,1";
        writer.m_LONG_NAME = "a,b";
        writer.m_strVersion = kCurrentVersion;
        const std::string bytes = Store(writer, 2);
        CFillTypesSet reader(nullptr);
        reader.m_strVersion = kCurrentVersion;
        ASSERT_TRUE(LoadExactly(reader, bytes, 2));
        EXPECT_EQ(reader.m_GROUP_ID, pszGroup);
        EXPECT_EQ(reader.m_FILL_ID, "F-1");
        EXPECT_EQ(reader.m_LONG_NAME, "a-b");
        EXPECT_EQ(reader.m_FACIES_CODE, writer.m_FACIES_CODE);
    }
    // An old writer's header text before the keys.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << CString("") << CString("FILL") << CString("GROUP");
        for (int i = 0; i < 9; ++i)
            ar << CString("x");
        ar.Close();
    }
    CFillTypesSet reader(nullptr);
    reader.m_strVersion = "9.0.0.1";
    ASSERT_TRUE(LoadExactly(reader, file.GetBytes()));
    EXPECT_EQ(reader.m_GROUP_ID, "GROUP");
    EXPECT_EQ(reader.m_FILL_ID, "FILL");
    // SEQ_NO stays empty, since the old record has no number for it.
    EXPECT_EQ(reader.m_SEQ_NO.m_strText, "");
}

TEST(ArchiveLoads, GenericFillsOfOldArchivesAndMissingFills)
{
    CGenericSet writer(nullptr);
    Fill(FieldsOf(writer), 2);
    // An empty fill ID is written, and the load turns it into "missing".
    writer.m_FILL_ID = "";
    writer.m_strVersion = kCurrentVersion;
    const std::string bytes = Store(writer);
    CGenericSet reader(nullptr);
    reader.m_strVersion = kCurrentVersion;
    ASSERT_TRUE(LoadExactly(reader, bytes));
    EXPECT_EQ(reader.m_FILL_ID, "missing");

    CGenericSet old(nullptr);
    // fields points into writer, so the "F1" set on the next line is what OldRecord writes.
    const std::vector<ArchiveField> fields = FieldsOf(writer);
    writer.m_FILL_ID = "F1";
    std::vector<std::string> names = NamesUpTo(fields, "DISPLAY_TEXT_OPAQUE");
    old.m_strVersion = "7.0.0.0";
    old.m_SYSTEM_INFO = "kept";
    ASSERT_TRUE(LoadExactly(old, OldRecord(writer, fields, names)));
    EXPECT_EQ(old.m_FILL_ID, "F1   []");
    EXPECT_EQ(old.m_SYSTEM_INFO, "kept");
}

TEST(ArchiveLoads, OldPercentFillsGoToTheOldFill)
{
    CPercentFillSet writer(nullptr);
    const std::vector<ArchiveField> fields = FieldsOf(writer);
    Fill(fields, 1);
    // Every column, in bind order, but read at version 7.0.
    const std::string bytes = OldRecord(writer, fields, BindOrder(fields));
    CPercentFillSet reader(nullptr);
    reader.m_strVersion = "7.0";
    ASSERT_TRUE(LoadExactly(reader, bytes));
    // The same record is loaded twice into one reader, so what is checked after is the state after
    // two loads.
    ASSERT_TRUE(LoadExactly(reader, bytes));
    EXPECT_EQ(reader.m_strOldID, writer.m_ID);
    EXPECT_EQ(reader.m_strOldPattern, writer.m_PATTERN);
    ASSERT_EQ(reader.m_arrOldFillKeys.GetSize(), 2); // an equal key is added again
    // The key is each colour, the gradient, the ID and the pattern, in alphabetical order of their
    // column names, each followed by "|".
    EXPECT_EQ(reader.m_arrOldFillKeys[0],
              writer.m_BG_COLOR_BLUE.m_strText + "|" + writer.m_BG_COLOR_GREEN.m_strText + "|" +
                  writer.m_BG_COLOR_RED.m_strText + "|" + writer.m_FG_COLOR_BLUE.m_strText + "|" +
                  writer.m_FG_COLOR_GREEN.m_strText + "|" + writer.m_FG_COLOR_RED.m_strText + "|" +
                  writer.m_GRADIENT + "|" + writer.m_ID + "|" + writer.m_PATTERN + "|");
    // After the old values are moved out, the record's own columns are emptied.
    EXPECT_EQ(reader.m_ID, "");
    EXPECT_EQ(reader.m_BG_COLOR_RED.m_strText, "");
}

TEST(ArchiveLoads, OracleLithologyKeysAndOldColours)
{
    CDetLithologySet writer(nullptr);
    Fill(FieldsOf(writer), 1);
    writer.m_GROUP_ID = "g1";
    writer.m_MAJOR_ROCK_TYPE = "SH";
    writer.m_COLOR = "vcold";
    writer.m_strVersion = kCurrentVersion;
    const std::string bytes = Store(writer, 2);
    CDetLithologySet reader(nullptr);
    // An Oracle reader of a 3.2 archive: the group is written in capitals, the two equal records
    // make one loaded key, and an SH rock's "vcold" becomes "grn".
    reader.m_strDbms = "ORACLE";
    reader.m_strVersion = "3.2";
    ASSERT_TRUE(LoadExactly(reader, bytes, 2));
    EXPECT_EQ(reader.m_GROUP_ID, "G1");
    EXPECT_EQ(reader.m_arrLoadedKeys.GetSize(), 1);
    EXPECT_EQ(reader.m_COLOR, "grn");

    CDetLithologySet other(nullptr);
    // Another server at the current version takes the record as it stands: no capitals, no keys
    // and no colour change.
    other.m_strDbms = "MICROSOFT JET";
    other.m_strVersion = kCurrentVersion;
    ASSERT_TRUE(LoadExactly(other, bytes, 2));
    EXPECT_EQ(other.m_GROUP_ID, "g1");
    EXPECT_EQ(other.m_arrLoadedKeys.GetSize(), 0);
    EXPECT_EQ(other.m_COLOR, "vcold");
}

TEST(ArchiveLoads, OldObjectTypesAndRockColours)
{
    struct Case
    {
        const char* pszIn;
        const char* pszOut;
    } cases[] = {
        {"sh cold x", "sh grn x"}, {"sh vcol", "grnvcol"}, {"ss cold", "ss cold"}, {"sh", "sh"}};
    for (const Case& c : cases)
    {
        CLithCatTypeSet writer(nullptr);
        Fill(FieldsOf(writer), 1);
        writer.m_OBJ_TYPE = c.pszIn;
        writer.m_strVersion = kCurrentVersion;
        CLithCatTypeSet reader(nullptr);
        reader.m_strVersion = "3.2";
        // An archive older than 10.0.0.10 has no IS_GENERIC.
        const std::vector<ArchiveField> fields = FieldsOf(writer);
        std::vector<std::string> names = BindOrder(fields);
        names.erase(std::find(names.begin(), names.end(), "IS_GENERIC"));
        ASSERT_TRUE(LoadExactly(reader, OldRecord(writer, fields, names)));
        EXPECT_EQ(reader.m_OBJ_TYPE, c.pszOut) << c.pszIn;
        // The missing IS_GENERIC column takes "n".
        EXPECT_EQ(reader.m_IS_GENERIC, "n");
    }
    struct ColourCase
    {
        const char* pszRock;
        const char* pszIn;
        const char* pszOut;
    } colours[] = {{"SH", "dk gn", "grn"},
                   {"sh", "gy", "m gy"},
                   {"clyst", "lt brn", "cold"},
                   {"ss", "gn", "gn"}};
    for (const ColourCase& c : colours)
    {
        CLithRockColorSet writer(nullptr);
        Fill(FieldsOf(writer), 1);
        writer.m_MAJOR_ROCK_TYPE = c.pszRock;
        writer.m_COLOR = c.pszIn;
        writer.m_strVersion = kCurrentVersion;
        const std::string bytes = Store(writer);
        CLithRockColorSet reader(nullptr);
        reader.m_strVersion = "3.2";
        ASSERT_TRUE(LoadExactly(reader, bytes));
        EXPECT_EQ(reader.m_COLOR, c.pszOut) << c.pszRock << " " << c.pszIn;
    }
}

TEST(ArchiveLoads, WellTrimsAndDatesThatFailTheCheckStayInTheRecord)
{
    CWellSet writer(nullptr);
    Fill(FieldsOf(writer), 1);
    // Trailing spaces on the UWI and the well name, and a spud year the timestamp check rejects.
    writer.m_UWI = "100/01-02-003-04W5/0  ";
    writer.m_WELL_NAME = "Well A ";
    writer.m_SPUD_DATE = TIMESTAMP_STRUCT{1800, 1, 1, 0, 0, 0, 0};
    writer.m_strVersion = kCurrentVersion;
    const std::string bytes = Store(writer);
    CWellSet reader(nullptr);
    reader.m_strVersion = kCurrentVersion;
    ASSERT_TRUE(LoadExactly(reader, bytes));
    EXPECT_EQ(reader.m_UWI, "100/01-02-003-04W5/0");
    EXPECT_EQ(reader.m_WELL_NAME, "Well A");
    // The check moves the year to 1900, yet the load still succeeds and the record keeps the date.
    EXPECT_EQ(reader.m_SPUD_DATE.year, 1900); // corrected; set NULL once the set is open
}

TEST(ArchiveLoads, LongTextsAreCutToTheirColumn)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // 300 characters take the long length form in the archive.
        ar << CString(std::string(300, 'u'));
        ar.Close();
    }
    CMemFile in(file.GetBytes());
    CArchive ar(&in, CArchive::load);
    CString str;
    // The read cuts the text to 255 characters and still uses up the whole stored string.
    ReadBoundString(ar, str, 255);
    EXPECT_EQ(str.GetLength(), 255);
}

TEST(ArchiveLoads, CurvesUnderOracleGetUniqueUpperCaseIdsAndTheTargetWell)
{
    CDigitalCurveSet writer(nullptr);
    Fill(FieldsOf(writer), 1);
    writer.m_strDbms = "ORACLE";
    // A lower-case ID; under Oracle the loaded ID is in capitals.
    writer.m_ID = "gr";
    const std::string bytes = Store(writer);
    CDigitalCurveSet reader(nullptr);
    reader.m_strDbms = "ORACLE";
    reader.m_strTargetUWI = "TARGET";
    // One reader loads the same record three times and gets "GR", then "GR1", then "GR12", so each
    // ID is unique among those it loaded. Each time the UWI is the target well's.
    for (const char* pszID : {"GR", "GR1", "GR12"})
    {
        ASSERT_TRUE(LoadExactly(reader, bytes));
        EXPECT_EQ(reader.m_ID, pszID);
        EXPECT_EQ(reader.m_UWI, "TARGET");
    }
    // A new reader with no target well keeps the archive's UWI.
    CDigitalCurveSet keeps(nullptr);
    keeps.m_strDbms = "ORACLE";
    ASSERT_TRUE(LoadExactly(keeps, bytes));
    EXPECT_EQ(keeps.m_UWI, writer.m_UWI); // no target well: the archive's stays
}

TEST(ArchiveLoads, AnyOtherServerKindCarriesTheSamples)
{
    CDigitalCurveSet writer(nullptr);
    Fill(FieldsOf(writer), 1);
    writer.m_strDbms = "POSTGRESQL";
    const std::string bytes = Store(writer);
    // The record is longer than the sample data, so the samples are carried in it under a server
    // other than Oracle.
    EXPECT_GT(bytes.size(), static_cast<size_t>(writer.m_DIGITS.m_dwDataLength));
    CDigitalCurveSet reader(nullptr);
    reader.m_strDbms = "SQLITE";
    ASSERT_TRUE(LoadExactly(reader, bytes));
    // A different non-Oracle server on the reading side gets the same samples back.
    EXPECT_EQ(GetBytes(reader.m_DIGITS), GetBytes(writer.m_DIGITS));
}

// Linked files.
class LinkedFileTest : public testing::Test
{
protected:
    // Sets Home Directory to the temp directory, so linked files load into its Linked_Files
    // folder; a test may clear it again.
    void SetUp() override { m_profile.Set("General", "Home Directory", m_profile.Dir().c_str()); }

    // Copies the text up to its terminator, with no terminator byte added.
    static CByteArray Bytes(const char* psz)
    {
        CByteArray bytes;
        for (const char* p = psz; *p; ++p)
            bytes.Add(static_cast<BYTE>(*p));
        return bytes;
    }
    // Returns "<missing>" when the file cannot be opened, a text no test writes as contents, so
    // absence and contents share one comparison.
    static std::string ReadAll(const std::filesystem::path& path)
    {
        std::string s;
        std::FILE* pFile = std::fopen(path.c_str(), "rb");
        if (!pFile)
            return "<missing>";
        char buf[256];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof(buf), pFile)) > 0)
            s.append(buf, n);
        std::fclose(pFile);
        return s;
    }
    // Storing a real links record reads source.bin into writer.m_fileData. A second record with
    // the same seed but pszFile as LINK_FILE is then written, followed by those file bytes, so any
    // name can be paired with known contents.
    std::string LinkRecord(const char* pszFile, const char* pszContents)
    {
        CLinksSet writer(nullptr);
        Fill(FieldsOf(writer), 1);
        const std::filesystem::path source = m_profile.Dir() / "source.bin";
        std::FILE* pFile = std::fopen(source.c_str(), "wb");
        std::fputs(pszContents, pFile);
        std::fclose(pFile);
        // A slash-ended path to the temp directory, so the store finds source.bin there.
        writer.m_LINK_PATH = (m_profile.Dir().string() + "/").c_str();
        writer.m_LINK_FILE = "source.bin";
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        writer.Serialize(ar);
        ar.Close();
        // The same record with another name in LINK_FILE, as a foreign archive could carry it.
        CLinksSet renamed(nullptr);
        Fill(FieldsOf(renamed), 1);
        renamed.m_LINK_FILE = pszFile;
        CMemFile out;
        CArchive outAr(&out, CArchive::store);
        CArchiveRecord(renamed, std::span<const ArchiveField>(FieldsOf(renamed)))
            .Write(outAr, nullptr);
        WriteByteArray(outAr, writer.m_fileData);
        outAr.Close();
        return out.GetBytes();
    }

    ProfileScope m_profile;
    RecordingUiHooks m_hooks;
};

TEST_F(LinkedFileTest, LoadedFileLandsInTheLinkedFilesFolder)
{
    CLinksSet reader(nullptr);
    reader.m_strVersion = kCurrentVersion;
    // The file lands under Linked_Files with its contents, and LINK_PATH is rewritten to that
    // folder in backslash form.
    ASSERT_TRUE(LoadExactly(reader, LinkRecord("log.pdf", "contents")));
    EXPECT_EQ(ReadAll(m_profile.Dir() / "Linked_Files" / "log.pdf"), "contents");
    EXPECT_EQ(reader.m_LINK_PATH, CString(m_profile.Dir().c_str()) + "\\Linked_Files\\");
}

TEST_F(LinkedFileTest, NamesReachingOutsideTheFolderAreRefused)
{
    // Parent references and both separator kinds are tried.
    for (const char* pszName :
         {"../escaped.txt", "..\\escaped.txt", "sub/escaped.txt", "sub\\escaped.txt", ".."})
    {
        SCOPED_TRACE(pszName);
        CLinksSet reader(nullptr);
        reader.m_strVersion = kCurrentVersion;
        // The record is still read to its end, so a refused name does not shift the records after
        // it.
        ASSERT_TRUE(LoadExactly(reader, LinkRecord(pszName, "evil")));
        EXPECT_EQ(ReadAll(m_profile.Dir() / "escaped.txt"), "<missing>");
        EXPECT_EQ(ReadAll(m_profile.Dir() / "Linked_Files" / "sub" / "escaped.txt"), "<missing>");
        // Not even the subfolder is made.
        EXPECT_FALSE(std::filesystem::exists(m_profile.Dir() / "Linked_Files" / "sub"));
    }
}

TEST_F(LinkedFileTest, WithoutAHomeDirectoryNothingIsWritten)
{
    const std::string bytes = LinkRecord("log.pdf", "contents");
    // Cleared after the record is built, since building it needs no Home Directory.
    m_profile.Set("General", "Home Directory", "");
    CLinksSet reader(nullptr);
    reader.m_strVersion = kCurrentVersion;
    ASSERT_TRUE(LoadExactly(reader, bytes));
    // Exactly one box, with this text and caption; LINK_PATH stays empty and no folder is made.
    ASSERT_EQ(m_hooks.boxes.size(), 1u);
    EXPECT_EQ(m_hooks.boxes[0].text, "Home Directory is invalid!");
    EXPECT_EQ(m_hooks.boxes[0].caption, "INI Error");
    EXPECT_EQ(reader.m_LINK_PATH, "");
    EXPECT_FALSE(std::filesystem::exists(m_profile.Dir() / "Linked_Files"));
}

TEST_F(LinkedFileTest, ExistingFilesAreKeptUnlessReplacingIsConfirmed)
{
    CLinksSet rs(nullptr);
    const CString strPath = CString(m_profile.Dir().c_str()) + "\\deeper\\folder\\a.txt";
    const std::filesystem::path onDisk = m_profile.Dir() / "deeper" / "folder" / "a.txt";
    // Empty bytes write nothing and return FALSE.
    EXPECT_FALSE(rs.ExtractLinkedFile(CByteArray(), strPath));
    // The missing folders on the path are created before the write.
    EXPECT_TRUE(rs.ExtractLinkedFile(Bytes("one"), strPath)); // folders made on the way
    EXPECT_EQ(ReadAll(onDisk), "one");
    // Equal contents return TRUE without a box.
    EXPECT_TRUE(rs.ExtractLinkedFile(Bytes("one"), strPath)); // equal: nothing asked
    EXPECT_TRUE(m_hooks.boxes.empty());

    // The next box is answered No: the call still returns TRUE, but the file keeps "one".
    m_hooks.boxAnswers.push_back(IDNO);
    EXPECT_TRUE(rs.ExtractLinkedFile(Bytes("two!"), strPath));
    EXPECT_EQ(ReadAll(onDisk), "one");
    ASSERT_EQ(m_hooks.boxes.size(), 1u);
    EXPECT_EQ(m_hooks.boxes[0].text, "File exists....\n\n\ta.txt\n\nDo you want to replace this "
                                     "file with the one in the EXP file?");
    EXPECT_EQ(m_hooks.boxes[0].caption, "Symbol File Import Options");

    // Answered Yes: the file is replaced and m_bReplaceConfirmed is set.
    m_hooks.boxAnswers.push_back(IDYES);
    EXPECT_TRUE(rs.ExtractLinkedFile(Bytes("two!"), strPath));
    EXPECT_EQ(ReadAll(onDisk), "two!");
    EXPECT_TRUE(rs.m_bReplaceConfirmed);

    // A symbol file is replaced without asking after a Yes, once.
    const CString strSymbol = CString(m_profile.Dir().c_str()) + "/SymbolMaps/s.bmp";
    // Under SymbolMaps the file is new, so "s1" is written. "s2" then replaces it without a box,
    // using the Yes once and clearing the flag.
    EXPECT_TRUE(rs.ExtractLinkedFile(Bytes("s1"), strSymbol));
    EXPECT_TRUE(rs.ExtractLinkedFile(Bytes("s2"), strSymbol));
    EXPECT_EQ(ReadAll(m_profile.Dir() / "SymbolMaps" / "s.bmp"), "s2");
    EXPECT_FALSE(rs.m_bReplaceConfirmed);
    // With the flag cleared, "s3" brings a second box, and the file stays "s2".
    EXPECT_TRUE(rs.ExtractLinkedFile(Bytes("s3"), strSymbol));
    EXPECT_EQ(ReadAll(m_profile.Dir() / "SymbolMaps" / "s.bmp"), "s2");
    EXPECT_EQ(m_hooks.boxes.size(), 2u);
}

TEST_F(LinkedFileTest, ReadFileBytesAndCompareBytes)
{
    CLinksSet rs(nullptr);
    CByteArray bytes = Bytes("junk");
    // A missing file returns FALSE and empties the array; no box is shown.
    EXPECT_FALSE(rs.ReadFileBytes(bytes, CString(m_profile.Dir().c_str()) + "/none"));
    EXPECT_EQ(bytes.GetSize(), 0);
    // Equal only when both length and bytes match.
    EXPECT_TRUE(rs.CompareBytes(Bytes("ab"), Bytes("ab")));
    EXPECT_FALSE(rs.CompareBytes(Bytes("ab"), Bytes("abc")));
    EXPECT_FALSE(rs.CompareBytes(Bytes("ab"), Bytes("ac")));
    EXPECT_TRUE(m_hooks.boxes.empty());

    // A read that fails part way is a file error: the box, and no bytes, never the first ones.
    const std::string strFailing = (m_profile.Dir() / "failing.pdf").string();
    // A 100000-byte file, so reading it takes several reads.
    std::ofstream(strFailing, std::ios::binary) << std::string(100000, 'p');
    FailingReads failing(strFailing, 4096);
    bytes = Bytes("junk");
    // The failed read leaves the array empty rather than holding the bytes read before the
    // failure.
    EXPECT_FALSE(rs.ReadFileBytes(bytes, strFailing.c_str()));
    EXPECT_EQ(bytes.GetSize(), 0);
    ASSERT_EQ(m_hooks.boxes.size(), 1u);
    // The box names the path and carries the error icon.
    EXPECT_EQ(m_hooks.boxes[0].text, CString("Failed to open ") + strFailing.c_str());
    EXPECT_EQ(m_hooks.boxes[0].type & MB_ICONMASK, MB_ICONERROR);
}

} // namespace
