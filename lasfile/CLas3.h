#pragma once
// One LAS file (1.2, 2.0 or 3.0) in memory, and its reader.
//
// ReadLasFile reads the file in one pass: each section reader stops at the next header line and
// hands it back to the main loop. Data rows are stored once in their block's text arena (see
// Clas3Column.h). Faults do not stop the read: each appends its message to m_strErrors; only a
// wrong section order, a bad ~Well section or a file without both sections fails it.
//
// The model holds the program's text, Windows-1252. A file is read as UTF-8 when it starts with
// the UTF-8 byte-order mark, or when every byte beyond ASCII in it belongs to a well-formed UTF-8
// sequence; otherwise its bytes are taken as they are.

#include "framework/core/CStdioFile.h"
#include "framework/core/CString.h"
#include "framework/core/CStringArray.h"
#include "lasfile/CLasHeaderInfo.h"
#include "lasfile/Clas3DataSection.h"
#include "lasfile/Clas3Header.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CLas3 : public CObject
{
public:
    CLas3();
    ~CLas3() override;
    CLas3(const CLas3&) = delete;
    CLas3& operator=(const CLas3&) = delete;

    // Model lifetime. InitSections makes a new empty header and families (whatever the pointers
    // held is freed); FreeSections frees them and leaves the pointers NULL; both may repeat.
    void InitSections();
    void FreeSections();
    // Exchanges the whole model (sections, names, errors, path) with another; the document reads
    // a file into a fresh model and takes it only when the read succeeded.
    void Swap(CLas3& other) noexcept;

    // Reading. Returns 1 when the file was read and accepted, 0 otherwise (after a message box).
    int ReadLasFile(const CString& strPath);

    // Section lookup.
    Clas3DataSection* FindSection(const CString& strName) const;
    BOOL SectionContains(const CString& strName, const Clas3DataSection* pFamily) const;
    Clas3DataSection* FindSectionEx(const CString& strName, int* pTotal) const;
    int GetSectionCount() const;
    CString GetSectionName(int i) const;
    int GetLogColumnTotal() const;
    CString GetFilePath() const { return m_strPath; }
    CString GetDelimiter() const;

    // Definitions and parameters. The forms taking CString& put the name in lower case in place.
    CString GetDefinitionName(const CString& strDataName) const;
    int GetDefinitionCount(CString& strName) const;
    Clas3Definition* GetDefinition(CString& strName, int nIndex) const;
    int GetParameterCount(CString& strName) const;
    Clas3Definition* GetParameter(CString& strName, int nIndex) const;

    // Data. GetColumnValues returns a new array the caller deletes, or NULL.
    int GetRowCount(CString& strName) const;
    int GetColumnCount(const CString& strDataName) const;
    CString GetColumnAttribute(const CString& strDataName, int nColumn, int nWhat) const;
    CString GetColumnMnemonic(const CString& strDataName, int nColumn) const;
    CStringArray* GetColumnValues(int nColumn) const;
    CString GetValue(CString& strSection, int nRow, int nColumn, CString* pFormat = nullptr) const;
    CString GetDataLine(const CString& strSection, int nRow) const;

    // ~Well values.
    CString GetCompany() const;
    CString GetWellName() const;
    CString GetFieldName() const;
    CString GetServiceCompany() const;
    CString GetDate() const;
    CString GetLocation() const;
    CString GetLatitude() const;
    CString GetLongitude() const;
    CString GetDatum() const;
    CString GetProvince() const;
    CString GetUwi() const;
    CString GetApi() const;
    // Fills the header summary; 0 when pInfo is NULL, else 1.
    int GetWellInfo(CLasHeaderInfo* pInfo) const;

    // Reader steps, public so that each can be exercised on its own.
    // Opens m_strPath for reading in text mode; shows the "File Error" box when it cannot.
    BOOL OpenFile();
    void CloseFile();
    BOOL ReadLine(CString& strLine, CString& strCopy);
    static void CollapseBlanks(CString& strLine);
    int ParseSections();
    void ParseSectionHeader(CString& strLine);
    BOOL ParseDataLine(const CString& strLine, Clas3Definition* pDef);
    BOOL GetNextValue(CString& strList, CString& strValue);
    BOOL ValidateWellSection();
    BOOL IsValidCountryCode(const CString& strCode) const;
    void CheckAllAssociations();
    // Appends a message to m_strErrors on a line of its own: messages begin or end with their
    // line break, not always both, so one goes between two that would run together.
    void AddError(const CString& strMessage);

    CString m_strErrors;
    std::unique_ptr<Clas3UserDefined> m_pUserDefined;
    std::unique_ptr<CStdioFile> m_pFile;
    CString m_strSection;
    CString m_strPath;
    CStringArray m_sectionNames;
    std::unique_ptr<Clas3Drilling> m_pDrilling;
    std::unique_ptr<Clas3Tops> m_pTops;
    std::unique_ptr<Clas3Test> m_pTest;
    std::unique_ptr<Clas3Inclinometry> m_pInclinometry;
    std::unique_ptr<Clas3Cores> m_pCores;
    std::unique_ptr<Clas3Curves> m_pCurves;
    std::unique_ptr<Clas3Header> m_pHeader;
    BOOL m_bVersSeen = FALSE;
    BOOL m_bWellSeen = FALSE;
    BOOL m_bDataSeen = FALSE;
    BOOL m_bParametersSeen = FALSE;
    BOOL m_bDefinitionsSeen = FALSE;
    CStringArray m_mnemonics;

private:
    // How a section reader stopped: at the next header (handed back), at the end of the file, or
    // on an error (the rest of the section is then skipped by the main loop).
    enum class SectionEnd
    {
        Header,
        EndOfFile,
        Error
    };

    // How one value list is cut (see CutValues).
    enum class ValueRules
    {
        Las2,
        Las3,
        Las3ColonAllowed
    };

    BOOL NextLine(std::string_view& line);
    BOOL NextRawLine(std::string_view& raw);
    void DecodeLine(std::string_view& raw);
    bool FileIsUtf8(std::string_view line);
    BOOL NextSectionLine(std::string_view& line, SectionEnd& end);
    void PushBack(std::string_view line);
    SectionEnd ReadVersionSection();
    SectionEnd ReadWellSection();
    void CopyWellLine(const Clas3Definition& def);
    SectionEnd ReadDefinitionSection(Clas3DataSection* pFamily, BOOL bParameters);
    SectionEnd ReadDataSection(Clas3DataSection* pFamily, const CString& strDefinitionName);
    void CheckSectionAssociations(Clas3DataSection* pFamily,
                                  const std::vector<std::string_view>& mnemonics);
    BOOL CheckAssociations(const Clas3DefinitionSet& set,
                           const std::vector<std::string_view>& mnemonics);
    BOOL UseLas2ValueRules() const;
    BOOL IsLas12() const;
    template <class F> BOOL CutValues(const CString& strList, ValueRules rules, F&& onValue);
    BOOL CheckValueList(std::string_view list, ValueRules rules);
    BOOL CutLas3Value(std::string_view list, size_t nLastQuote, size_t& nPos,
                      std::string_view& value);
    int DescriptionColon(const CString& strRest) const;
    void SwapLas12WellLine(Clas3Definition& def);
    void DropDataBlock(const char* pszMessage);
    const Clas3WellItem& WellItem(int nItem) const;
    BOOL WithinMemoryBudget(const Clas3CellBlock* pOpenBlock = nullptr, size_t nLineBytes = 0);
    void Refuse(const CString& strReason);
    template <class F> Clas3DataSection* FirstFamily(F&& test) const;

    // Reader scratch state.
    CString m_strPendingLine; // a header line handed back by a section reader
    BOOL m_bPendingLine = FALSE;
    CString m_strFirstValue;     // the first value of the last parsed line, as written
    BOOL m_bDataDropped = FALSE; // a data block was dropped during the last read
    // How the file's text is written: known from its start when it has the UTF-8 mark, otherwise
    // from its first line beyond ASCII (until then every line reads the same either way).
    enum class FileText
    {
        Undecided,
        Windows1252,
        Utf8
    };
    FileText m_fileText = FileText::Undecided;
    std::string m_strDecodedLine;   // the last line beyond ASCII of a UTF-8 file, decoded
    BOOL m_bCharactersLost = FALSE; // a character Windows-1252 cannot hold was read as "?"
    int m_nHeaders = 0;
    BOOL m_bFileStart = FALSE; // the next raw line is the first of the file
    size_t m_nLine = 0;        // raw lines read, for messages that name a line
    // What the file may make the model cost: twice the file's size and a fixed allowance (see
    // WithinMemoryBudget). m_nModelBytes adds up the records read, estimated.
    size_t m_nFileBytes = 0;
    size_t m_nBytesRead = 0;
    size_t m_nModelBytes = 0;
    BOOL m_bRefused = FALSE; // the read stopped there; the file is refused
    // The first definition set of each family by the section name of its first definition, so
    // binding a data section does not scan every set read before it.
    std::unordered_map<const Clas3DataSection*,
                       std::unordered_map<std::string_view, const Clas3DefinitionSet*>>
        m_definitionSetByName;
};
