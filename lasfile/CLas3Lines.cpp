// Reading the lines of a section: the grammar of a parameter, definition, version or well line,
// the cutting of value lists, the data blocks and the association check.

#include "lasfile/CLas3.h"
#include "lasfile/Clas3ModelBytes.h"

#include "lasfile/CFormattedNumber.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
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

std::string_view TrimWhite(std::string_view s)
{
    constexpr const char* kWhite = " \t\r\n\v\f";
    size_t b = s.find_first_not_of(kWhite);
    if (b == std::string_view::npos)
        return {};
    return s.substr(b, s.find_last_not_of(kWhite) - b + 1);
}

// Appends a value to the numbers or to the texts of a line, by the classing rule.
void AddClassedValue(Clas3Definition* pDef, const CString& value)
{
    double number = 0.0;
    // A value that looks numeric but does not start with a number ("-", ".") stays text.
    if (!LooksLikeText(value.View()) && ScanDouble(value, number))
        pDef->m_values.Add(number);
    else
        pDef->m_textValues.Add(value);
}
} // namespace

BOOL CLas3::UseLas2ValueRules() const
{
    double vers = m_pHeader->m_dVersion;
    return m_bVersSeen && vers > 0 && vers <= 2.0;
}

BOOL CLas3::IsLas12() const
{
    double vers = m_pHeader->m_dVersion;
    return m_bVersSeen && vers > 0 && vers < 2.0;
}

// Where the description of a line with values begins. LAS 2.0 and 3.0 end the values at the last
// colon, so a value may hold a time (21:47:38); a colon inside the format or the associations does
// not count. LAS 1.2 ends them at the first colon: its ~Well lines carry their information after
// it, and that information may hold a time.
int CLas3::DescriptionColon(const CString& strRest) const
{
    const int first = strRest.Find(':');
    if (first < 0 || IsLas12())
        return first;
    const std::string_view rest = strRest.View();
    const size_t limit = rest.find_first_of("{|", static_cast<size_t>(first));
    return static_cast<int>(rest.rfind(':', limit == std::string_view::npos ? limit : limit - 1));
}

BOOL CLas3::ParseDataLine(const CString& strLine, Clas3Definition* pDef)
{
    m_strFirstValue.Empty();
    int dot = strLine.Find('.');
    if (dot < 0)
    {
        AddError("\nData Line Error ( no period delimiter for MNEM)");
        return FALSE;
    }
    CString mnem = strLine.Left(dot);
    mnem.Trim();
    if (mnem.FindOneOf(".:\t[]{}|") >= 0)
    {
        // Indexed names such as RUN[1] are allowed; the brackets must not open the name.
        if (!(mnem.Find('[') > 0 && mnem.Find(']') > 0))
        {
            AddError("\nData Line Error ( MNEM contains invalid characters - .:\t[]{}| )");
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
            AddError(
                "\nIllegal Character Error ( colons, embedded spaces, tabs, {} or | character )");
            return FALSE;
        }
        if (!unit.IsEmpty())
            pDef->m_strUnit = unit;
        rest = rest.Mid(blank + 1);
        rest.Trim();
    }
    // Without values nothing can stand before the first colon, so the description begins there.
    colon = hasValues ? DescriptionColon(rest) : rest.Find(':');
    if (colon < 0)
    {
        AddError("Data Line Error ( no colon)");
        return FALSE;
    }
    if (hasValues)
    {
        bool refused = false;
        bool first = true;
        // The list ends at the description's colon, so an earlier colon belongs to a value.
        const ValueRules rules =
            UseLas2ValueRules() ? ValueRules::Las2 : ValueRules::Las3ColonAllowed;
        CutValues(rest.Left(colon), rules,
                  [&](const CString& value)
                  {
                      if (value.IsEmpty())
                      {
                          refused = true;
                          return false;
                      }
                      if (first)
                          m_strFirstValue = value;
                      first = false;
                      AddClassedValue(pDef, value);
                      return true;
                  });
        if (refused)
            return FALSE;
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
            AddError("\nData Line Error ( format contains no end brace })");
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
        CutValues(associations, UseLas2ValueRules() ? ValueRules::Las2 : ValueRules::Las3,
                  [&](const CString& name)
                  {
                      pDef->m_associations.Add(name);
                      return true;
                  });
    return TRUE;
}

// A LAS 1.2 ~Well line other than STRT, STOP, STEP and NULL holds its information after the
// colon (COMP.  COMPANY:  ANY OIL CO.) and its label before it: the information becomes the value
// and the label the description. A line with nothing after its colon (UWI .  UNIQUE WELL ID:)
// has no value; its label is still only a label.
void CLas3::SwapLas12WellLine(Clas3Definition& def)
{
    static const char* const kIndexItems[] = {"STRT", "STOP", "STEP", "NULL"};
    for (const char* item : kIndexItems)
        if (def.m_strMnem.CompareNoCase(item) == 0)
            return;
    CString information = def.m_strDescription;
    information.Trim();
    def.m_strDescription = m_strFirstValue;
    def.m_values.RemoveAll();
    def.m_textValues.RemoveAll();
    m_strFirstValue = information;
    if (!information.IsEmpty())
        AddClassedValue(&def, information);
}

// A list prepared as GetNextValue sees it: trimmed, every run of blanks one blank.
static std::string PrepareValueList(std::string_view list)
{
    list = TrimWhite(list);
    std::string out;
    out.reserve(list.size());
    for (char c : list)
        if (c != ' ' || out.empty() || out.back() != ' ')
            out += c;
    return out;
}

// FALSE, with its message, when a prepared list holds a character its rules forbid.
BOOL CLas3::CheckValueList(std::string_view list, ValueRules rules)
{
    const char* illegal = rules == ValueRules::Las3 ? ":{}|" : "{}|";
    if (list.find_first_of(illegal) != std::string_view::npos)
    {
        AddError(CString("\nValues Error ( illegal characters in value -") + illegal + ")");
        return FALSE;
    }
    if (rules != ValueRules::Las2 && list.find("\"\"") != std::string_view::npos)
    {
        AddError("\nValues Error ( quote \" [ASCII 34] used twice in a row )");
        return FALSE;
    }
    return TRUE;
}

// Cuts the LAS 3 value that begins at nPos of a prepared list and moves nPos past it and its
// delimiter (to the end when none follows). nLastQuote is the place of the list's last quote, so
// no step searches the whole rest for one. FALSE, with its message, for an unclosed quote.
BOOL CLas3::CutLas3Value(std::string_view list, size_t nLastQuote, size_t& nPos,
                         std::string_view& value)
{
    constexpr auto npos = std::string_view::npos;
    const char delimiter = m_pHeader->m_chDelimiter;
    size_t begin = list.find_first_not_of(" \t\r\n\v\f", nPos);
    if (begin == npos)
        begin = list.size();
    const std::string_view rest = list.substr(begin);
    if (nLastQuote != npos && nLastQuote >= begin)
    {
        if (rest[0] != '"')
        {
            // The text before the first delimiter or quote, not trimmed.
            const char stops[] = {delimiter, '"', '\0'};
            const size_t stop = rest.find_first_of(stops);
            value = rest.substr(0, stop);
            nPos = begin + stop + 1;
            return TRUE;
        }
        const size_t close = rest.find('"', 1);
        if (close == npos)
        {
            AddError("\nValues Error ( Failed to find delimiter )");
            return FALSE;
        }
        value = TrimWhite(rest.substr(1, close - 1));
        const size_t next = rest.find(delimiter, close + 1);
        nPos = next == npos ? list.size() : begin + next + 1;
        return TRUE;
    }
    const size_t next = rest.find(delimiter);
    value = TrimWhite(next == npos ? rest : rest.substr(0, next));
    nPos = next == npos ? list.size() : begin + next + 1;
    return TRUE;
}

// Cuts a whole value list the way repeated GetNextValue calls would, in one pass over it: calls
// onValue (value) for each value in order until it returns false. FALSE when the list is faulty
// (its message added); the values cut before the fault were handed out.
template <class F> BOOL CLas3::CutValues(const CString& strList, ValueRules rules, F&& onValue)
{
    if (strList.IsEmpty())
        return TRUE;
    const std::string list = PrepareValueList(strList.View());
    if (!CheckValueList(list, rules))
        return FALSE;
    if (rules == ValueRules::Las2)
    {
        onValue(CString(list));
        return TRUE;
    }
    const size_t lastQuote = list.rfind('"');
    size_t pos = 0;
    do
    {
        std::string_view value;
        if (!CutLas3Value(list, lastQuote, pos, value))
            return FALSE;
        if (!onValue(CString(value)))
            return TRUE;
    } while (pos < list.size());
    return TRUE;
}

BOOL CLas3::GetNextValue(CString& strList, CString& strValue)
{
    strValue.Empty();
    if (strList.IsEmpty())
        return FALSE;
    const std::string list = PrepareValueList(strList.View());
    const ValueRules rules = UseLas2ValueRules() ? ValueRules::Las2 : ValueRules::Las3;
    if (!CheckValueList(list, rules))
        return FALSE;
    if (rules == ValueRules::Las2)
    {
        strValue = CString(list);
        strList.Empty();
        return TRUE;
    }
    size_t pos = 0;
    std::string_view value;
    if (!CutLas3Value(list, list.rfind('"'), pos, value))
        return FALSE;
    strValue = CString(value);
    strList = CString(std::string_view(list).substr(std::min(pos, list.size())));
    return TRUE;
}

CLas3::SectionEnd CLas3::ReadDefinitionSection(Clas3DataSection* pFamily, BOOL bParameters)
{
    auto set = std::make_unique<Clas3DefinitionSet>();
    // The set, its place in the family and its entry in the lookup by name.
    m_nModelBytes += Clas3ModelBytes::Allocation(sizeof(Clas3DefinitionSet)) +
                     Clas3ModelBytes::ArraySlot(sizeof(void*)) + 96;
    SectionEnd end = SectionEnd::EndOfFile;
    std::string_view view;
    while (NextSectionLine(view, end) && WithinMemoryBudget(nullptr, view.size()))
    {
        if (view.empty())
            continue;
        CString line(view);
        if (view.starts_with('#'))
        {
            pFamily->m_comments.Add(line);
            m_nModelBytes += Clas3ModelBytes::ArrayText(line);
            continue;
        }
        auto def = std::make_unique<Clas3Definition>();
        if (!ParseDataLine(line, def.get()))
            continue;
        def->m_strSection = m_strSection;
        m_mnemonics.Add(def->m_strMnem);
        m_nModelBytes += Clas3ModelBytes::Definition(*def);
        set->Add(std::move(def));
    }
    if (m_bRefused)
        end = SectionEnd::EndOfFile;
    // Section names are stored in lower case; the key views the name inside the set's first
    // definition, which never moves.
    if (!bParameters && !set->IsEmpty())
        m_definitionSetByName[pFamily].emplace(set->GetAt(0)->m_strSection.View(), set.get());
    (bParameters ? pFamily->m_parameterSets : pFamily->m_definitionSets).Add(std::move(set));
    return end;
}

void CLas3::DropDataBlock(const char* pszMessage)
{
    AddError(pszMessage);
    m_bDataDropped = TRUE;
}

namespace
{
// Cuts a trimmed data row into out (which has room for the row): every run of blanks becomes one
// blank and each delimiter ends a cell, whose end offset goes to pEnds. With the blank as
// delimiter any run of blanks and tabs separates two values and is written as one blank. Returns
// the number of pieces; only the first nMaxPieces are recorded, and no more are counted.
size_t CutPlainRow(std::string_view line, char delimiter, char* out, uint32_t* pEnds,
                   size_t nMaxPieces)
{
    size_t pieces = 0;
    char* o = out;
    const char* p = line.data();
    const char* const e = p + line.size();
    if (delimiter == ' ')
    {
        while (p < e)
        {
            char c = *p++;
            if (c == ' ' || c == '\t')
            {
                while (p < e && (*p == ' ' || *p == '\t'))
                    ++p;
                if (pieces < nMaxPieces)
                    pEnds[pieces++] = static_cast<uint32_t>(o - out);
                c = ' ';
            }
            *o++ = c;
        }
    }
    else
    {
        while (p < e)
        {
            char c = *p++;
            if (c == ' ')
            {
                while (p < e && *p == ' ')
                    ++p;
            }
            else if (c == delimiter && pieces < nMaxPieces)
                pEnds[pieces++] = static_cast<uint32_t>(o - out);
            *o++ = c;
        }
    }
    if (pieces < nMaxPieces)
        pEnds[pieces++] = static_cast<uint32_t>(o - out);
    return pieces;
}

bool IsRowBlank(char c, char delimiter)
{
    return c == ' ' || (delimiter == ' ' && c == '\t');
}

// The quote that closes an item opened by the quote at q: the first one that is not doubled, since
// "" inside the item stands for one quote. nullptr when the item is never closed.
const char* FindClosingQuote(const char* q, const char* e)
{
    const char* p = q + 1;
    while (p < e)
    {
        p = static_cast<const char*>(std::memchr(p, '"', static_cast<size_t>(e - p)));
        if (!p)
            return nullptr;
        if (p + 1 < e && p[1] == '"')
            p += 2;
        else
            return p;
    }
    return nullptr;
}

// Rare: a LAS 3.0 row with a quote. An item that begins with a quote runs to its closing quote and
// may hold the delimiter; its value is the text between the quotes, as written, except that each
// doubled quote in it stands for one quote. Text after the closing quote, up to the delimiter, is
// kept after it without its blanks around. A quote that is never closed is an ordinary character.
// Same contract as CutPlainRow.
size_t CutQuotedRow(std::string_view line, char delimiter, char* out, uint32_t* pEnds,
                    size_t nMaxPieces)
{
    size_t pieces = 0;
    char* o = out;
    const char* p = line.data();
    const char* const e = p + line.size();
    auto isEnd = [&](const char* q)
    { return delimiter == ' ' ? IsRowBlank(*q, delimiter) : *q == delimiter; };
    // Copies [p, stop) collapsing runs of blanks, up to the end of the cell.
    auto copyPlain = [&]()
    {
        while (p < e && !isEnd(p))
        {
            char c = *p++;
            if (c == ' ')
                while (p < e && *p == ' ')
                    ++p;
            *o++ = c;
        }
    };
    for (;;)
    {
        const char* q = p;
        while (q < e && IsRowBlank(*q, delimiter))
            ++q;
        const char* close = q < e && *q == '"' ? FindClosingQuote(q, e) : nullptr;
        if (close)
        {
            // Between the quotes, quotes come only in pairs: each is written once.
            for (const char* c = q + 1; c < close; ++c)
            {
                *o++ = *c;
                if (*c == '"')
                    ++c;
            }
            p = close + 1;
            while (p < e && !isEnd(p) && *p == ' ')
                ++p;
            char* tail = o;
            copyPlain();
            while (o > tail && o[-1] == ' ')
                --o;
        }
        else
            copyPlain();
        if (pieces < nMaxPieces)
            pEnds[pieces++] = static_cast<uint32_t>(o - out);
        if (p >= e)
            break;
        // p is at the delimiter (for the blank, a run of blanks and tabs).
        ++p;
        if (delimiter == ' ')
            while (p < e && IsRowBlank(*p, delimiter))
                ++p;
        *o++ = delimiter;
    }
    return pieces;
}
} // namespace

// The hot loop of the reader: every data row passes here once. The row is trimmed, its runs of
// blanks become one blank, and it is cut at every delimiter byte; the collapsed row is written
// straight into the block's arena and each cell is recorded by its end offset.
CLas3::SectionEnd CLas3::ReadDataSection(Clas3DataSection* pFamily,
                                         const CString& strDefinitionName)
{
    if (m_pHeader->m_nWrap)
        return SectionEnd::Error;
    const Clas3DefinitionSet* bound = nullptr;
    {
        auto family = m_definitionSetByName.find(pFamily);
        if (family != m_definitionSetByName.end())
        {
            CString name = strDefinitionName;
            name.MakeLower();
            auto set = family->second.find(name.View());
            if (set != family->second.end())
                bound = set->second;
        }
    }
    if (!bound)
    {
        if (pFamily->m_definitionSets.IsEmpty())
            return SectionEnd::Error;
        bound = pFamily->m_definitionSets.GetAt(pFamily->m_definitionSets.GetSize() - 1);
    }

    const size_t nColumns = static_cast<size_t>(bound->GetSize());
    const char delimiter = m_pHeader->m_chDelimiter;
    const bool las3 = m_pHeader->m_dVersion > 2.0;
    auto columns = std::make_unique<Clas3ColumnSet>();
    std::shared_ptr<Clas3CellBlock> block;
    // Cell ends of the current row; two spare places tell "one piece too many" from "more".
    const size_t maxPieces = nColumns + 2;
    std::vector<uint32_t> ends(maxPieces);

    m_nModelBytes += Clas3ModelBytes::Allocation(sizeof(Clas3ColumnSet)) +
                     Clas3ModelBytes::ArraySlot(sizeof(void*));
    // The rows are weighed against the budget now and then, not at each row: every few thousand
    // rows, or sooner when the rows are long.
    constexpr size_t kRowsBetweenChecks = 4096;
    constexpr size_t kBytesBetweenChecks = size_t(1) << 20;
    size_t nRowsToCheck = kRowsBetweenChecks;
    size_t nBytesToCheck = kBytesBetweenChecks;
    std::string_view line;
    SectionEnd end;
    while (NextSectionLine(line, end))
    {
        if (--nRowsToCheck == 0 || line.size() >= nBytesToCheck)
        {
            nRowsToCheck = kRowsBetweenChecks;
            nBytesToCheck = kBytesBetweenChecks;
            if (!WithinMemoryBudget(block.get()))
                break;
        }
        else
            nBytesToCheck -= line.size();
        if (line.empty())
        {
            if (las3)
                continue;
            DropDataBlock("\nCritical: Blank lines not allowed in Ascii data block");
            return SectionEnd::Error;
        }
        if (line[0] == '#')
        {
            if (!WithinMemoryBudget(block.get(), line.size()))
                break;
            CString comment(line);
            CollapseBlanks(comment);
            m_pHeader->m_wellComments.Add(comment);
            m_nModelBytes += Clas3ModelBytes::ArrayText(comment);
            continue;
        }
        // The block grows with its rows: nothing is set aside for the rest of the file, which
        // may hold many more sections.
        if (!block)
        {
            block = std::make_shared<Clas3CellBlock>(static_cast<int>(nColumns));
            block->ExpectBytes(m_nFileBytes > m_nBytesRead ? m_nFileBytes - m_nBytesRead + 1 : 0);
            // The block itself is counted with its rows, once it is complete.
            m_nModelBytes += Clas3ModelBytes::Allocation(32);
        }
        char* out = block->ReserveRow(line.size());
        const bool quoted = las3 && std::memchr(line.data(), '"', line.size()) != nullptr;
        const size_t pieces = quoted ? CutQuotedRow(line, delimiter, out, ends.data(), maxPieces)
                                     : CutPlainRow(line, delimiter, out, ends.data(), maxPieces);
        if (pieces != nColumns)
        {
            DropDataBlock(
                pieces == nColumns + 1 || pieces < nColumns
                    ? "\nCritical: Curve Definitions and values in ASCII block do not match"
                    : "\nCritical: Failed to read ASCII block");
            return SectionEnd::Error;
        }
        if (columns->IsEmpty())
            for (size_t k = 0; k < nColumns; ++k)
            {
                const Clas3Definition* def = bound->GetAt(static_cast<INT_PTR>(k));
                auto column = std::make_unique<Clas3Column>();
                column->m_strMnem = def->m_strMnem;
                column->m_strDefinitionSection = def->m_strSection;
                column->m_strDataSection = m_strSection;
                column->m_values = Clas3ColumnValues(block, static_cast<int>(k));
                m_nModelBytes += Clas3ModelBytes::Column(*column);
                columns->Add(std::move(column));
            }
        block->CommitRow(ends.data());
    }
    if (block)
    {
        block->ShrinkToFit();
        m_nModelBytes += block->GetBytes();
    }
    pFamily->m_dataSets.Add(std::move(columns));
    if (m_bRefused)
        end = SectionEnd::EndOfFile;
    return end;
}

namespace
{
bool LessNoCase(std::string_view a, std::string_view b)
{
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y)
        {
            auto lower = [](char c)
            { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
            return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
        });
}
} // namespace

void CLas3::CheckAllAssociations()
{
    // Every association is looked up among the file's mnemonics, sorted once without regard to
    // case: the check stays near linear in the file and costs one view per mnemonic.
    std::vector<std::string_view> mnemonics;
    mnemonics.reserve(static_cast<size_t>(m_mnemonics.GetSize()));
    for (const CString& m : m_mnemonics)
        mnemonics.push_back(m.View());
    std::sort(mnemonics.begin(), mnemonics.end(), LessNoCase);
    Clas3DataSection* const families[] = {m_pDrilling.get(),     m_pTops.get(),  m_pTest.get(),
                                          m_pInclinometry.get(), m_pCores.get(), m_pCurves.get(),
                                          m_pUserDefined.get()};
    for (Clas3DataSection* family : families)
        CheckSectionAssociations(family, mnemonics);
}

void CLas3::CheckSectionAssociations(Clas3DataSection* pFamily,
                                     const std::vector<std::string_view>& mnemonics)
{
    for (const auto& set : pFamily->m_parameterSets)
        if (!CheckAssociations(*set, mnemonics))
            return;
    for (const auto& set : pFamily->m_definitionSets)
        if (!CheckAssociations(*set, mnemonics))
            return;
    if (!pFamily->m_definitionSets.IsEmpty() && pFamily->m_parameterSets.IsEmpty())
        AddError(pFamily->GetName() + " has no parameters\n");
}

BOOL CLas3::CheckAssociations(const Clas3DefinitionSet& set,
                              const std::vector<std::string_view>& mnemonics)
{
    for (const auto& def : set)
        for (const CString& association : def->m_associations)
        {
            const std::string_view name = association.View();
            auto at = std::lower_bound(mnemonics.begin(), mnemonics.end(), name, LessNoCase);
            if (at == mnemonics.end() || LessNoCase(name, *at))
            {
                AddError("\nAssociation " + association + " not defined in file");
                return FALSE;
            }
        }
    return TRUE;
}
