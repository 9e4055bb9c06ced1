// Reading the lines of a section: the grammar of a parameter, definition, version or well line,
// the cutting of value lists, the data blocks and the association check.

#include "lasfile/CLas3.h"

#include "lasfile/CFormattedNumber.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace
{
bool HasTwo(std::string_view s, char ch)
{
    size_t first = s.find(ch);
    return first != std::string_view::npos && s.find(ch, first + 1) != std::string_view::npos;
}

// A value is text when it holds a letter or one of the listed signs, or a second "." or "-".
bool LooksLikeText(std::string_view value)
{
    for (char c : value)
    {
        char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if ((lower >= 'a' && lower <= 'z') ||
            (lower != '\0' && std::strchr("~!@#$%^&*(){}[];:|><?/ ", lower)))
            return true;
    }
    return HasTwo(value, '.') || HasTwo(value, '-');
}
} // namespace

BOOL CLas3::UseLas2ValueRules() const
{
    double vers = m_pHeader->m_dVersion;
    return m_bVersSeen && vers > 0 && vers <= 2.0;
}

BOOL CLas3::ParseDataLine(const CString& strLine, Clas3Definition* pDef)
{
    m_strFirstValue.Empty();
    int dot = strLine.Find('.');
    if (dot < 0)
    {
        m_strErrors += "\nData Line Error ( no period delimiter for MNEM)";
        return FALSE;
    }
    CString mnem = strLine.Left(dot);
    mnem.Trim();
    if (mnem.FindOneOf(".:\t[]{}|") >= 0)
    {
        // Indexed names such as RUN[1] are allowed; the brackets must not open the name.
        if (!(mnem.Find('[') > 0 && mnem.Find(']') > 0))
        {
            m_strErrors += "\nData Line Error ( MNEM contains invalid characters - .:\t[]{}| )";
            return FALSE;
        }
    }
    pDef->m_strMnem = mnem;

    CString rest = strLine.Mid(dot + 1);
    int colon = rest.Find(':');
    int blank = rest.Find(' ');
    const bool hasValues = blank >= 0 && (colon < 0 || blank < colon);
    if (hasValues)
    {
        CString unit = rest.Left(blank);
        unit.Trim();
        if (unit.FindOneOf(":\t{}|") >= 0)
        {
            m_strErrors +=
                "\nIllegal Character Error ( colons, embedded spaces, tabs, {} or | character )";
            return FALSE;
        }
        if (!unit.IsEmpty())
            pDef->m_strUnit = unit;
        rest = rest.Mid(blank + 1);
        rest.Trim();
    }
    colon = rest.Find(':');
    if (colon < 0)
    {
        m_strErrors += "Data Line Error ( no colon)";
        return FALSE;
    }
    if (hasValues)
    {
        CString list = rest.Left(colon);
        CString value;
        bool first = true;
        while (GetNextValue(list, value))
        {
            if (value.IsEmpty())
                return FALSE;
            if (first)
                m_strFirstValue = value;
            first = false;
            double number = 0.0;
            // A value that looks numeric but does not start with a number ("-", ".") stays text.
            if (!LooksLikeText(value.View()) && ScanDouble(value, number))
                pDef->m_values.Add(number);
            else
                pDef->m_textValues.Add(value);
        }
    }

    CString after = rest.Mid(colon + 1);
    after.Trim();
    if (after.IsEmpty())
        return TRUE;
    CString associations;
    bool hasAssociations = false;
    int brace = after.Find('{');
    int bar = after.Find('|');
    if (brace >= 0)
    {
        pDef->m_strDescription = after.Left(brace);
        pDef->m_strDescription.Trim();
        CString tail = after.Mid(brace + 1);
        int close = tail.Find('}');
        if (close < 0)
        {
            m_strErrors += "\nData Line Error ( format contains no end brace })";
            return FALSE;
        }
        pDef->m_strFormat = tail.Left(close);
        if (bar >= 0)
        {
            int tailBar = tail.Find('|');
            associations = tailBar >= 0 ? tail.Mid(tailBar + 1) : tail;
            hasAssociations = true;
        }
    }
    else if (bar >= 0)
    {
        pDef->m_strDescription = after.Left(bar);
        associations = after.Mid(bar + 1);
        associations.Trim();
        hasAssociations = true;
    }
    else
        pDef->m_strDescription = after;

    if (hasAssociations)
    {
        CString name;
        while (GetNextValue(associations, name))
            pDef->m_associations.Add(name);
    }
    return TRUE;
}

BOOL CLas3::GetNextValue(CString& strList, CString& strValue)
{
    strValue.Empty();
    if (strList.IsEmpty())
        return FALSE;
    strList.Trim();
    CollapseBlanks(strList);
    const bool las2 = UseLas2ValueRules();
    const char* illegal = las2 ? "{}|" : ":{}|";
    if (strList.FindOneOf(illegal) >= 0)
    {
        m_strErrors += CString("\nValues Error ( illegal characters in value -") + illegal + ")";
        return FALSE;
    }
    if (las2)
    {
        strValue = strList;
        strValue.Trim();
        strList.Empty();
        return TRUE;
    }
    const char delimiter = m_pHeader->m_chDelimiter;
    if (strList.Find("\"\"") >= 0)
    {
        m_strErrors += "\nValues Error ( quote \" [ASCII 34] used twice in a row )";
        return FALSE;
    }
    if (strList.Find('"') >= 0)
    {
        if (strList[0] != '"')
        {
            const char stops[] = {delimiter, '"', '\0'};
            int stop = strList.FindOneOf(stops);
            strValue = strList.Left(stop);
            strList = strList.Mid(stop + 1);
            return TRUE;
        }
        int close = strList.Find('"', 1);
        if (close < 0)
        {
            m_strErrors += "\nValues Error ( Failed to find delimiter )";
            return FALSE;
        }
        strValue = strList.Mid(1, close - 1);
        strValue.Trim();
        int next = strList.Find(delimiter, close + 1);
        if (next < 0)
            strList.Empty();
        else
            strList = strList.Mid(next + 1);
        return TRUE;
    }
    int next = strList.Find(delimiter);
    if (next < 0)
    {
        strValue = strList;
        strValue.Trim();
        strList.Empty();
    }
    else
    {
        strValue = strList.Left(next);
        strValue.Trim();
        strList = strList.Mid(next + 1);
    }
    return TRUE;
}

CLas3::SectionEnd CLas3::ReadDefinitionSection(Clas3DataSection* pFamily, BOOL bParameters)
{
    auto set = std::make_unique<Clas3DefinitionSet>();
    SectionEnd end;
    std::string_view view;
    while (NextSectionLine(view, end))
    {
        if (view.empty())
            continue;
        CString line(view);
        if (view.starts_with('#'))
        {
            pFamily->m_comments.Add(line);
            continue;
        }
        auto def = std::make_unique<Clas3Definition>();
        if (!ParseDataLine(line, def.get()))
            continue;
        def->m_strSection = m_strSection;
        m_mnemonics.Add(def->m_strMnem);
        set->Add(std::move(def));
    }
    (bParameters ? pFamily->m_parameterSets : pFamily->m_definitionSets).Add(std::move(set));
    return end;
}

void CLas3::DropDataBlock(const char* pszMessage)
{
    m_strErrors += pszMessage;
    m_bDataDropped = TRUE;
}

// The hot loop of the reader: every data row passes here once. The row is trimmed, its runs of
// blanks become one blank, and it is cut at every delimiter byte; the collapsed row is written
// straight into the block's arena and each cell is recorded by its end offset.
CLas3::SectionEnd CLas3::ReadDataSection(Clas3DataSection* pFamily,
                                         const CString& strDefinitionName)
{
    if (m_pHeader->m_nWrap)
        return SectionEnd::Error;
    const Clas3DefinitionSet* bound = nullptr;
    for (const auto& set : pFamily->m_definitionSets)
        if (set->GetSize() > 0 && set->GetAt(0)->m_strSection.CompareNoCase(strDefinitionName) == 0)
        {
            bound = set.get();
            break;
        }
    if (!bound)
    {
        if (pFamily->m_definitionSets.IsEmpty())
            return SectionEnd::Error;
        bound = pFamily->m_definitionSets.GetAt(pFamily->m_definitionSets.GetSize() - 1);
    }

    const size_t nColumns = static_cast<size_t>(bound->GetSize());
    const char delimiter = m_pHeader->m_chDelimiter;
    const bool blankLinesAllowed = m_pHeader->m_dVersion > 2.0;
    auto columns = std::make_unique<Clas3ColumnSet>();
    std::shared_ptr<Clas3CellBlock> block;
    // Cell ends of the current row; two spare places tell "one piece too many" from "more".
    std::vector<uint32_t> ends(nColumns + 2);

    std::string_view line;
    SectionEnd end;
    while (NextSectionLine(line, end))
    {
        if (line.empty())
        {
            if (blankLinesAllowed)
                continue;
            DropDataBlock("\nCritical: Blank lines not allowed in Ascii data block");
            return SectionEnd::Error;
        }
        if (line[0] == '#')
        {
            CString comment(line);
            CollapseBlanks(comment);
            m_pHeader->m_wellComments.Add(comment);
            continue;
        }
        if (!block)
        {
            block = std::make_shared<Clas3CellBlock>(static_cast<int>(nColumns));
            ULONGLONG length = m_pFile->GetLength();
            ULONGLONG position = m_pFile->GetPosition();
            ULONGLONG left = length > position ? length - position : 0;
            size_t rows = static_cast<size_t>(left / (line.size() + 1)) + 16;
            block->Reserve(rows + rows / 8, static_cast<size_t>(left) + line.size() + 1);
            for (size_t k = 0; k < nColumns; ++k)
            {
                const Clas3Definition* def = bound->GetAt(static_cast<INT_PTR>(k));
                auto column = std::make_unique<Clas3Column>();
                column->m_strMnem = def->m_strMnem;
                column->m_strDefinitionSection = def->m_strSection;
                column->m_strDataSection = m_strSection;
                column->m_values = Clas3ColumnValues(block, static_cast<int>(k));
                columns->Add(std::move(column));
            }
        }

        char* out = block->ReserveRow(line.size());
        char* o = out;
        size_t pieces = 0;
        const char* p = line.data();
        const char* const e = p + line.size();
        while (p < e)
        {
            char c = *p++;
            if (c == ' ')
            {
                while (p < e && *p == ' ')
                    ++p;
                if (delimiter == ' ' && pieces < nColumns + 2)
                    ends[pieces++] = static_cast<uint32_t>(o - out);
            }
            else if (c == delimiter && pieces < nColumns + 2)
                ends[pieces++] = static_cast<uint32_t>(o - out);
            *o++ = c;
        }
        if (pieces < nColumns + 2)
            ends[pieces++] = static_cast<uint32_t>(o - out);

        if (pieces != nColumns)
        {
            DropDataBlock(
                pieces == nColumns + 1 || pieces < nColumns
                    ? "\nCritical: Curve Definitions and values in ASCII block do not match"
                    : "\nCritical: Failed to read ASCII block");
            return SectionEnd::Error;
        }
        block->CommitRow(ends.data());
    }
    if (block)
        block->ShrinkToFit();
    pFamily->m_dataSets.Add(std::move(columns));
    return end;
}

void CLas3::CheckAllAssociations()
{
    Clas3DataSection* const families[] = {m_pDrilling.get(),     m_pTops.get(),  m_pTest.get(),
                                          m_pInclinometry.get(), m_pCores.get(), m_pCurves.get(),
                                          m_pUserDefined.get()};
    for (Clas3DataSection* family : families)
        CheckSectionAssociations(family);
}

void CLas3::CheckSectionAssociations(Clas3DataSection* pFamily)
{
    for (const auto& set : pFamily->m_parameterSets)
        if (!CheckAssociations(*set, pFamily))
            return;
    for (const auto& set : pFamily->m_definitionSets)
        if (!CheckAssociations(*set, pFamily))
            return;
    if (!pFamily->m_definitionSets.IsEmpty() && pFamily->m_parameterSets.IsEmpty())
        m_strErrors += pFamily->GetName() + " has no parameters\n";
}

BOOL CLas3::CheckAssociations(const Clas3DefinitionSet& set, Clas3DataSection* pFamily)
{
    for (const auto& def : set)
        for (const CString& association : def->m_associations)
        {
            bool found =
                std::any_of(m_mnemonics.begin(), m_mnemonics.end(),
                            [&](const CString& m) { return m.CompareNoCase(association) == 0; });
            if (!found)
            {
                m_strErrors += "\nAssociation " + association + " not defined in file";
                return FALSE;
            }
        }
    return TRUE;
}
