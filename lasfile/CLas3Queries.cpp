// The queries the views and imports ask the model. Names are compared without case; data names
// are matched by substring (a short name such as "a" finds the first family that holds it).

#include "lasfile/CLas3.h"
#include "lasfile/NumberText.h"

#include <algorithm>
#include <string_view>

namespace
{
// A name counts as data if it holds "_data" or "ascii" or starts with 'a'. GetRowCount and
// GetValue lower the name before asking, so the lower-case forms are the ones that match. The two
// helpers below follow the same pattern for definitions and parameters.
bool IsDataName(const CString& s)
{
    return s.Find("_data") >= 0 || s.Find("ascii") >= 0 || s.View().starts_with('a');
}
bool IsDefinitionName(const CString& s)
{
    return s.Find("_definition") >= 0 || s.Find("curve") >= 0 || s.View().starts_with('c');
}
bool IsParameterName(const CString& s)
{
    return s.Find("parameter") >= 0 || s.View().starts_with('p');
}
bool SameName(const CString& a, const CString& b)
{
    return a.CompareNoCase(b) == 0;
}

// Whether the name, in lower case, holds strPart (as written, up to any NUL) as a substring,
// without making a lower-case copy: the tree and the table ask this of every data section of a
// family at each query, and a file may have tens of thousands of them.
bool LowerHolds(const CString& strName, const CString& strPart)
{
    // Only the letters A–Z of the name are lowered, and strPart is compared as written. So the
    // part "ascii" matches the name "ASCII_Data", but the part "ASCII" never matches it, because
    // 'A' becomes 'a' before the compare.
    const std::string_view name = strName.View();
    const std::string_view part(strPart.GetString());
    // An empty part matches every name.
    if (part.empty())
        return true;
    auto lowerEquals = [](char c, char p)
    { return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == p; };
    return std::search(name.begin(), name.end(), part.begin(), part.end(), lowerEquals) !=
           name.end();
}

// The definition at nIndex of the first set long enough whose definition there belongs to
// strSection.
Clas3Definition* FindInSets(const Clas3OwnedArray<Clas3DefinitionSet>& sets, int nIndex,
                            const CString& strSection)
{
    // A negative index finds nothing instead of reading outside a set.
    if (nIndex < 0)
        return nullptr;
    // The index counts within one set, not across sets. With sets of sizes 3 and 5 and nIndex 4,
    // only the second set is looked at. The first set, in order, that is long enough and whose
    // definition there matches wins.
    for (const auto& set : sets)
        if (set->GetSize() > nIndex && SameName(set->GetAt(nIndex)->m_strSection, strSection))
            return set->GetAt(nIndex);
    return nullptr;
}

// Counts every definition in every set whose section equals strSection, ignoring case.
int CountInSets(const Clas3OwnedArray<Clas3DefinitionSet>& sets, const CString& strSection)
{
    int count = 0;
    for (const auto& set : sets)
        for (const auto& def : *set)
            if (SameName(def->m_strSection, strSection))
                ++count;
    return count;
}
} // namespace

// The families are tested in this fixed order, and null families are skipped. When a name occurs
// in several families, the earliest one wins, for example curves before cores.
template <class F> Clas3DataSection* CLas3::FirstFamily(F&& test) const
{
    Clas3DataSection* const families[] = {
        m_pCurves.get(),       m_pDrilling.get(), m_pTops.get(),       m_pTest.get(),
        m_pInclinometry.get(), m_pCores.get(),    m_pUserDefined.get()};
    for (Clas3DataSection* family : families)
        if (family && test(family))
            return family;
    return nullptr;
}

Clas3DataSection* CLas3::FindSection(const CString& strName) const
{
    return FirstFamily([&](const Clas3DataSection* f) { return SectionContains(strName, f); });
}

BOOL CLas3::SectionContains(const CString& strName, const Clas3DataSection* pFamily) const
{
    if (!pFamily)
        return FALSE;
    // Only the first column of each non-empty data set is tested, and only by the lower-case
    // substring rule. Definition and parameter sets instead need the whole section name, ignoring
    // case. So "a" can find a family through a data name like "log_data" but never through a
    // definition.
    for (const auto& set : pFamily->m_dataSets)
        if (!set->IsEmpty() && LowerHolds(set->GetAt(0)->m_strDataSection, strName))
            return TRUE;
    for (const auto* sets : {&pFamily->m_definitionSets, &pFamily->m_parameterSets})
        for (const auto& set : *sets)
            for (const auto& def : *set)
                if (SameName(def->m_strSection, strName))
                    return TRUE;
    return FALSE;
}

Clas3DataSection* CLas3::FindSectionEx(const CString& strName, int* pTotal) const
{
    Clas3DataSection* family = FindSection(strName);
    // The total counts every definition in the family's definition sets, whatever section each
    // belongs to. *pTotal is left unchanged when no family is found or pTotal is null.
    if (family && pTotal)
    {
        int total = 0;
        for (const auto& set : family->m_definitionSets)
            total += static_cast<int>(set->GetSize());
        *pTotal = total;
    }
    return family;
}

int CLas3::GetSectionCount() const
{
    return static_cast<int>(m_sectionNames.GetSize());
}

CString CLas3::GetSectionName(int i) const
{
    // An out-of-range index gives an empty name instead of failing.
    if (i < 0 || i >= m_sectionNames.GetSize())
        return CString();
    return m_sectionNames[i];
}

int CLas3::GetLogColumnTotal() const
{
    int total = 0;
    // Sums the column counts of the curve data sets, not their rows. The result is 0 when there is
    // no curve family.
    if (m_pCurves)
        for (const auto& set : m_pCurves->m_dataSets)
            total += static_cast<int>(set->GetSize());
    return total;
}

CString CLas3::GetDelimiter() const
{
    // Falls back to a single space when no header is loaded.
    return CString(m_pHeader ? m_pHeader->m_chDelimiter : ' ', 1);
}

CString CLas3::GetDefinitionName(const CString& strDataName) const
{
    Clas3DataSection* family = FindSection(strDataName);
    if (!family)
        return CString();
    // FindSection matched by substring, but here the column's data name must equal the whole name.
    // So a partial name can find a family and still return an empty string.
    for (const auto& set : family->m_dataSets)
        for (const auto& column : *set)
            if (SameName(column->m_strDataSection, strDataName))
                return column->m_strDefinitionSection;
    return CString();
}

int CLas3::GetDefinitionCount(CString& strName) const
{
    // The caller's string is lowered in place. -1 means the name does not look like a definition
    // name or no family holds it. 0 means a family was found but none of its definitions belong to
    // the name.
    strName.MakeLower();
    Clas3DataSection* family = IsDefinitionName(strName) ? FindSection(strName) : nullptr;
    return family ? CountInSets(family->m_definitionSets, strName) : -1;
}

Clas3Definition* CLas3::GetDefinition(CString& strName, int nIndex) const
{
    // Lowers the caller's string in place. Returns null for a negative index, for a name that
    // fails IsDefinitionName, or when no family holds the name.
    strName.MakeLower();
    Clas3DataSection* family = IsDefinitionName(strName) ? FindSection(strName) : nullptr;
    return family ? FindInSets(family->m_definitionSets, nIndex, m_strSection) : nullptr;
}

int CLas3::GetParameterCount(CString& strName) const
{
    // Works like GetDefinitionCount, but gates the name on IsParameterName and counts the
    // parameter sets.
    strName.MakeLower();
    Clas3DataSection* family = IsParameterName(strName) ? FindSection(strName) : nullptr;
    return family ? CountInSets(family->m_parameterSets, strName) : -1;
}

Clas3Definition* CLas3::GetParameter(CString& strName, int nIndex) const
{
    strName.MakeLower();
    Clas3DataSection* family = IsParameterName(strName) ? FindSection(strName) : nullptr;
    return family ? FindInSets(family->m_parameterSets, nIndex, m_strSection) : nullptr;
}

int CLas3::GetRowCount(CString& strName) const
{
    // Returns -1 when no data family is found. Otherwise it returns the row count of the first
    // matching column that has values, so only that column's length is reported. It returns 0 when
    // every matching column is empty.
    strName.MakeLower();
    Clas3DataSection* family = IsDataName(strName) ? FindSection(strName) : nullptr;
    if (!family)
        return -1;
    for (const auto& set : family->m_dataSets)
        for (const auto& column : *set)
            if (!column->m_values.IsEmpty() && SameName(column->m_strDataSection, strName))
                return static_cast<int>(column->m_values.GetSize());
    return 0;
}

int CLas3::GetColumnCount(const CString& strDataName) const
{
    // The definition name is a local copy, so only it is lowered, not the caller's string. The
    // result can still be -1 if that definition name fails IsDefinitionName.
    CString definition = GetDefinitionName(strDataName);
    if (definition.IsEmpty())
        return -1;
    return GetDefinitionCount(definition);
}

CString CLas3::GetColumnAttribute(const CString& strDataName, int nColumn, int nWhat) const
{
    CString definition = GetDefinitionName(strDataName);
    Clas3DataSection* family = FindSection(definition);
    if (!family)
        return CString();
    const Clas3Definition* def = FindInSets(family->m_definitionSets, nColumn, definition);
    if (!def)
        return CString();
    // The attribute codes are 1 description, 2 format, 3 mnemonic, 4 section and 5 unit. Any other
    // code gives an empty string.
    switch (nWhat)
    {
    case 1:
        return def->m_strDescription;
    case 2:
        return def->m_strFormat;
    case 3:
        return def->m_strMnem;
    case 4:
        return def->m_strSection;
    case 5:
        return def->m_strUnit;
    default:
        return CString();
    }
}

CString CLas3::GetColumnMnemonic(const CString& strDataName, int nColumn) const
{
    return GetColumnAttribute(strDataName, nColumn, 3);
}

CStringArray* CLas3::GetColumnValues(int nColumn) const
{
    // The column belongs to the current section m_strSection. The returned array is allocated here
    // and released to the caller, who owns it. Null is returned for a negative column, a missing
    // family, or no definition at nColumn.
    if (nColumn < 0)
        return nullptr;
    Clas3DataSection* dataFamily = FindSection(m_strSection);
    CString definition = GetDefinitionName(m_strSection);
    Clas3DataSection* definitionFamily = FindSection(definition);
    if (!dataFamily || !definitionFamily ||
        !FindInSets(definitionFamily->m_definitionSets, nColumn, definition))
        return nullptr;
    auto values = std::make_unique<CStringArray>();
    INT_PTR total = 0;
    // A first pass sums the value counts so Reserve allocates only once. With data sets holding
    // 100 and 50 values at column 2, it reserves 150 slots. The second pass then appends the
    // values in set order.
    for (const auto& set : dataFamily->m_dataSets)
        if (set->GetSize() > nColumn &&
            SameName(set->GetAt(nColumn)->m_strDataSection, m_strSection))
            total += set->GetAt(nColumn)->m_values.GetSize();
    values->Reserve(total);
    for (const auto& set : dataFamily->m_dataSets)
    {
        if (set->GetSize() <= nColumn)
            continue;
        const Clas3Column* column = set->GetAt(nColumn);
        if (!SameName(column->m_strDataSection, m_strSection))
            continue;
        column->m_values.ForEach([&](INT_PTR, std::string_view text)
                                 { values->Add(CString(text)); });
    }
    return values.release();
}

CString CLas3::GetValue(CString& strSection, int nRow, int nColumn, CString* pFormat) const
{
    // Lowers the caller's string in place. "param" anywhere in the name selects the parameter
    // sets; otherwise the name must look like a data name.
    strSection.MakeLower();
    if (nRow < 0)
        return CString();
    const bool param = strSection.Find("param") >= 0;
    if (!IsDataName(strSection) && !param)
        return CString();
    // A negative column asks for the whole delimited row instead of one value.
    if (nColumn < 0)
        return GetDataLine(strSection, nRow);
    Clas3DataSection* family = FindSection(strSection);
    if (!family)
        return CString();
    if (param)
    {
        for (const auto& set : family->m_parameterSets)
        {
            if (set->GetSize() <= nColumn ||
                !SameName(set->GetAt(nColumn)->m_strSection, strSection))
                continue;
            const Clas3Definition* def = set->GetAt(nColumn);
            // pFormat receives the format of each matching definition even when that definition
            // has too few rows. The call can therefore set a format and still return an empty
            // string.
            if (pFormat)
                *pFormat = def->m_strFormat;
            // Text values take precedence over numeric ones. Numbers are written in their shortest
            // form by ShortestNumberText.
            if (def->m_textValues.GetSize() > nRow)
                return def->m_textValues[nRow];
            if (def->m_values.GetSize() > nRow)
                return ShortestNumberText(def->m_values[nRow]);
        }
        return CString();
    }
    for (const auto& set : family->m_dataSets)
    {
        if (set->GetSize() <= nColumn)
            continue;
        const Clas3Column* column = set->GetAt(nColumn);
        // The value comes from the first set whose column at nColumn both matches the name and has
        // more than nRow values.
        if (column->m_values.GetSize() > nRow && SameName(column->m_strDataSection, strSection))
            return column->m_values.GetAt(nRow);
    }
    return CString();
}

CString CLas3::GetDataLine(const CString& strSection, int nRow) const
{
    Clas3DataSection* family = FindSection(strSection);
    if (!family)
        return CString();
    const char delimiter = m_pHeader->m_chDelimiter;
    CString line;
    bool first = true;
    for (const auto& set : family->m_dataSets)
        for (const auto& column : *set)
        {
            if (!SameName(column->m_strDataSection, m_strSection))
                continue;
            // Every column after the first adds its delimiter, so an empty first value keeps
            // the columns in their places.
            if (!first)
                line += delimiter;
            first = false;
            // A row past a column's end leaves that field empty but keeps its delimiter. With ','
            // as delimiter and a middle column of only two values, row 3 reads "1.5,,7".
            if (nRow >= 0 && nRow < column->m_values.GetSize())
                line.Str().append(column->m_values.View(nRow));
        }
    return line;
}

// Each of these getters returns the text value of one well item from the header.
CString CLas3::GetCompany() const
{
    return WellItem(Clas3Header::COMP).m_strValue;
}
CString CLas3::GetWellName() const
{
    return WellItem(Clas3Header::WELL).m_strValue;
}
CString CLas3::GetFieldName() const
{
    return WellItem(Clas3Header::FLD).m_strValue;
}
CString CLas3::GetServiceCompany() const
{
    return WellItem(Clas3Header::SRVC).m_strValue;
}
CString CLas3::GetDate() const
{
    return WellItem(Clas3Header::DATE).m_strValue;
}
CString CLas3::GetLocation() const
{
    return WellItem(Clas3Header::LOC).m_strValue;
}
CString CLas3::GetLatitude() const
{
    return WellItem(Clas3Header::LATI).m_strValue;
}
CString CLas3::GetLongitude() const
{
    return WellItem(Clas3Header::LONGITUDE).m_strValue;
}
CString CLas3::GetDatum() const
{
    return WellItem(Clas3Header::GDAT).m_strValue;
}
CString CLas3::GetProvince() const
{
    return WellItem(Clas3Header::PROV).m_strValue;
}
CString CLas3::GetUwi() const
{
    return WellItem(Clas3Header::UWI).m_strValue;
}
CString CLas3::GetApi() const
{
    return WellItem(Clas3Header::API).m_strValue;
}

int CLas3::GetWellInfo(CLasHeaderInfo* pInfo) const
{
    // A null pInfo gives 0 and writes nothing. Otherwise every field is filled and 1 is returned:
    // numbers come from the items' numeric values, and strings come from the getters above.
    if (!pInfo)
        return 0;
    pInfo->m_dVersion = m_pHeader->m_dVersion;
    pInfo->m_dStart = WellItem(Clas3Header::STRT).m_dValue;
    pInfo->m_dStop = WellItem(Clas3Header::STOP).m_dValue;
    pInfo->m_dStep = WellItem(Clas3Header::STEP).m_dValue;
    pInfo->m_dNull = WellItem(Clas3Header::NULLVALUE).m_dValue;
    pInfo->m_strCompany = GetCompany();
    pInfo->m_strWell = GetWellName();
    pInfo->m_strField = GetFieldName();
    pInfo->m_strLocation = GetLocation();
    pInfo->m_strProvince = GetProvince();
    pInfo->m_strService = GetServiceCompany();
    pInfo->m_strDate = GetDate();
    pInfo->m_strUwi = GetUwi();
    pInfo->m_strApi = GetApi();
    pInfo->m_strLatitude = GetLatitude();
    pInfo->m_strLongitude = GetLongitude();
    pInfo->m_strDatum = GetDatum();
    pInfo->m_strPath = m_strPath;
    pInfo->m_strDelimiter = GetDelimiter();
    return 1;
}
