#pragma once
// What the record and statement import tests share: a private database on each back end with the
// import tables, LAS files from the corpus and from the small fixtures, and row reading.

#include "TablesTestSupport.h"

#include "RecordingUiHooks.h"
#include "TestFixtures.h"
#include "import/RecordImportCore.h"
#include "lasfile/CLas3.h"
#include "tests/support/QueryRows.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

inline constexpr const char kWell[] = "100010200304W500";
inline constexpr const char kOtherWell[] = "OTHER WELL";
inline constexpr const char kInjection[] = "O'Brien; DROP TABLE KV_WELL; --";

inline std::string FixturePath(const char* pszName)
{
    return std::string(WELVETRIX_IMPORT_FIXTURES) + "/" + pszName;
}

inline std::string CorpusPath(const char* pszName)
{
    return CorpusFilePath(pszName);
}

// The 2010 revision of the LAS 3.0 example: cores, tops, tests and an inclinometry survey.
inline constexpr const char kCorpusLas30[] = "3.0/las-30a-revised-2010.las";

class ImportDbTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* pszTable :
             {"KV_WELL", "KV_WELL_CORE", "KV_FORMATION", "KV_GEOLOGY_DESC_TEXT",
              "KV_DIRECTIONAL_SURVEY", "KV_DIRECTIONAL_SURVEY_POINT", "KV_WELL_FORMATION_TEST",
              "KV_WELL_TEST_PERIOD"})
            m_test.CreateTable(pszTable);
        Exec("INSERT INTO \"KV_WELL\" (\"UWI\") VALUES ('100010200304W500')");
    }

    void Load(const std::string& strPath)
    {
        m_las.FreeSections();
        m_las.InitSections();
        ASSERT_EQ(m_las.ReadLasFile(strPath.c_str()), 1) << strPath;
    }

    // Loads a copy of a fixture, written to the scratch folder, in which one text is replaced. The
    // copy's name is the process's own: the test runs on each back end at the same time.
    void LoadFixtureWith(const char* pszFixture, const std::string& strFrom,
                         const std::string& strTo)
    {
        std::ifstream in(FixturePath(pszFixture), std::ios::binary);
        std::string strText{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const size_t nAt = strText.find(strFrom);
        ASSERT_NE(nAt, std::string::npos) << strFrom;
        strText.replace(nAt, strFrom.size(), strTo);
        const char* pszDir = std::getenv("WELVETRIX_TEST_DIR");
        const std::string strPath =
            std::string(pszDir != nullptr && *pszDir != '\0' ? pszDir : "/tmp") + "/" +
            std::to_string(::getpid()) + "-" + pszFixture;
        std::ofstream(strPath, std::ios::binary) << strText;
        ASSERT_NO_FATAL_FAILURE(Load(strPath));
    }

    void Exec(const char* pszSQL) { db().ExecuteSQL(pszSQL); }

    // Every row of a query, each value as text ("" for NULL).
    std::vector<std::vector<std::string>> Rows(const char* pszSQL)
    {
        return QueryRows(db(), pszSQL, TrimNumber);
    }

    // SQLite writes a whole double as "999.0", PostgreSQL as "999": numbers lose trailing zeros.
    static std::string TrimNumber(std::string s)
    {
        if (s.empty() || s.find('.') == std::string::npos ||
            s.find_first_not_of("0123456789.-") != std::string::npos)
            return s;
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
        return s;
    }

    // The LAS column list of a data section: the MNEM of each column, in column order.
    std::vector<CString> LasColumns(const char* pszSection)
    {
        std::vector<CString> names;
        CString strDefinition = m_las.GetDefinitionName(pszSection);
        m_las.m_strSection = strDefinition;
        for (int i = 0;; ++i)
        {
            CString strName = strDefinition;
            const Clas3Definition* pDef = m_las.GetDefinition(strName, i);
            if (pDef == nullptr)
                break;
            names.push_back(pDef->m_strMnem);
        }
        return names;
    }

    std::vector<std::string> Texts(const std::vector<RecordedBox>& boxes)
    {
        std::vector<std::string> texts;
        for (const RecordedBox& box : boxes)
            texts.emplace_back(box.text.GetString());
        return texts;
    }

    RecordingUiHooks m_hooks;
    CLas3 m_las;
};
