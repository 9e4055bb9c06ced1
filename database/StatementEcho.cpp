#include "database/StatementEcho.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace
{
// Where a statement was taken out: repeated from its beginning, or from a place inside it.
constexpr char kFromStart = '\x01';
constexpr char kFromInside = '\x02';

// A cut statement shorter than this is not told from the driver's own words.
constexpr size_t kShortestCut = 8;

// A statement as the driver may repeat it: the fixed texts between its markers, and for each
// marker the ways a driver writes its value.
struct Statement
{
    std::vector<std::string> parts; // one more than there are markers
    std::vector<std::vector<std::string>> forms;
    std::vector<bool> bytes; // the marker's value is bytes, written as hexadecimal digits
};

std::string Doubled(std::string_view text, std::string_view chars)
{
    std::string result;
    for (const char c : text)
    {
        result += c;
        if (chars.find(c) != std::string_view::npos)
            result += c;
    }
    return result;
}

Statement Split(const CDBStatementSent& sent)
{
    Statement st;
    st.parts.emplace_back();
    char chQuote = '\0';
    for (const char c : sent.strSQL.Str())
    {
        if (chQuote != '\0' || c != '?')
        {
            if (chQuote == '\0' && (c == '\'' || c == '"'))
                chQuote = c;
            else if (c == chQuote)
                chQuote = '\0';
            st.parts.back() += c;
            continue;
        }
        // A marker: left as it is, numbered as the server numbers it, or its value written in
        // (psqlODBC writes a text quoted, with its quotes doubled, a number also bare, either
        // perhaps with a type cast after it).
        const size_t nMarker = st.forms.size();
        std::vector<std::string> forms{"?", "$"};
        forms.back().append(std::to_string(nMarker + 1));
        bool bBytes = false;
        if (nMarker < sent.values.size())
        {
            const CDBStatementSent::Value& value = sent.values[nMarker];
            bBytes = value.bBytes;
            if (value.bNull)
            {
                forms.emplace_back("NULL");
                forms.emplace_back("null");
            }
            else if (!value.bBytes)
            {
                const std::string& text = value.strText.Str();
                forms.emplace_back("'").append(Doubled(text, "'")).append("'");
                forms.emplace_back("E'").append(Doubled(text, "'\\")).append("'");
                forms.push_back(text);
            }
        }
        st.forms.push_back(std::move(forms));
        st.bytes.push_back(bBytes);
        st.parts.emplace_back();
    }
    return st;
}

enum class Outcome
{
    Fail,  // the text says something else
    Cut,   // the text, or its line, ends inside the statement
    Whole, // the text goes on with all of it
};

struct Reach
{
    Outcome outcome = Outcome::Fail;
    size_t nEnd = 0;
};

Reach Better(const Reach& a, const Reach& b)
{
    if (a.outcome != b.outcome)
        return a.outcome > b.outcome ? a : b;
    return a.nEnd >= b.nEnd ? a : b;
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

class CStatementMatcher
{
public:
    CStatementMatcher(const std::string& text, const Statement& st) : m_text(text), m_st(st) {}

    // How far the text at nAt goes on with the statement from its part nPart, nOffset bytes in.
    Reach From(size_t nPart, size_t nOffset, size_t nAt) const
    {
        const Reach fixed = Run(std::string_view(m_st.parts[nPart]).substr(nOffset), nAt);
        if (fixed.outcome != Outcome::Whole || nPart + 1 == m_st.parts.size())
            return fixed;
        Reach best{Outcome::Fail, fixed.nEnd};
        std::vector<Reach> values;
        if (m_st.bytes[nPart])
            values.push_back(Bytes(fixed.nEnd));
        for (const std::string& form : m_st.forms[nPart])
            values.push_back(Run(form, fixed.nEnd));
        for (const Reach& value : values)
        {
            if (value.outcome == Outcome::Cut)
                best = Better(best, value);
            if (value.outcome != Outcome::Whole)
                continue;
            best = Better(best, From(nPart + 1, 0, AfterCast(value.nEnd)));
            if (best.outcome == Outcome::Whole)
                break;
        }
        return best;
    }

private:
    // The text at nAt against want. A line break where the statement has none ends the match as
    // cut, unless the driver's next record goes on with the statement: a record holds only so
    // much, and the blanks before its end are trimmed. MariaDB ends a statement it cuts with
    // "...".
    Reach Run(std::string_view want, size_t nAt) const
    {
        size_t w = 0;
        while (w < want.size())
        {
            if (nAt >= m_text.size())
                return {Outcome::Cut, nAt};
            if (m_text[nAt] == want[w])
            {
                ++nAt;
                ++w;
                continue;
            }
            if (m_text[nAt] == '\n')
            {
                size_t wNext = w;
                while (wNext < want.size() && (want[wNext] == ' ' || want[wNext] == '\t'))
                    ++wNext;
                const size_t nCompare = std::min(kShortestCut, want.size() - wNext);
                if (nCompare > 0 && m_text.compare(nAt + 1, nCompare, want, wNext, nCompare) == 0)
                {
                    ++nAt;
                    w = wNext;
                    continue;
                }
                return {Outcome::Cut, nAt};
            }
            if (m_text.compare(nAt, 3, "...") == 0)
                return {Outcome::Cut, nAt + 3};
            // A record that ended just after a line break of the statement's own.
            if (w > 0 && want[w - 1] == '\n')
                return {Outcome::Cut, nAt - 1};
            return {Outcome::Fail, nAt};
        }
        return {Outcome::Whole, nAt};
    }

    // Bytes as psqlODBC writes them: '\x' and hexadecimal digits, which may go on in the next
    // record.
    Reach Bytes(size_t nAt) const
    {
        const size_t nSize = m_text.size();
        if (nAt < nSize && m_text[nAt] == 'E')
            ++nAt;
        for (const char* pszLead : {"'", "\\"})
        {
            if (nAt >= nSize)
                return {Outcome::Cut, nAt};
            if (m_text[nAt] != *pszLead)
                return {Outcome::Fail, nAt};
            ++nAt;
        }
        if (nAt < nSize && m_text[nAt] == '\\')
            ++nAt;
        if (nAt >= nSize)
            return {Outcome::Cut, nAt};
        if (m_text[nAt] != 'x')
            return {Outcome::Fail, nAt};
        ++nAt;
        while (true)
        {
            while (nAt < nSize && IsHexDigit(m_text[nAt]))
                ++nAt;
            if (nAt >= nSize)
                return {Outcome::Cut, nAt};
            if (m_text[nAt] == '\'')
                return {Outcome::Whole, nAt + 1};
            if (m_text[nAt] != '\n')
                return {Outcome::Fail, nAt};
            size_t nNext = nAt + 1;
            while (nNext < nSize && IsHexDigit(m_text[nNext]))
                ++nNext;
            if (nNext == nAt + 1 ||
                (nNext < nSize && m_text[nNext] != '\n' && m_text[nNext] != '\''))
                return {Outcome::Cut, nAt};
            nAt = nAt + 1;
        }
    }

    // After a value written in, the type cast a driver may give it ("::float8").
    size_t AfterCast(size_t nAt) const
    {
        if (m_text.compare(nAt, 2, "::") != 0)
            return nAt;
        size_t nEnd = nAt + 2;
        while (nEnd < m_text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_text[nEnd])) || m_text[nEnd] == '_'))
            ++nEnd;
        return nEnd > nAt + 2 ? nEnd : nAt;
    }

    const std::string& m_text;
    const Statement& m_st;
};

// The places inside a statement from which a driver quotes its rest: after a blank, a
// parenthesis, a comma or "=" outside its literals, and each marker.
std::vector<std::pair<size_t, size_t>> InsidePlaces(const Statement& st)
{
    std::vector<std::pair<size_t, size_t>> places;
    for (size_t nPart = 0; nPart < st.parts.size(); ++nPart)
    {
        const std::string& part = st.parts[nPart];
        if (nPart > 0)
            places.emplace_back(nPart, 0);
        char chQuote = '\0';
        for (size_t o = 0; o < part.size(); ++o)
        {
            const char c = part[o];
            if (chQuote != '\0')
            {
                if (c == chQuote)
                    chQuote = '\0';
                continue;
            }
            if (c == '\'' || c == '"')
                chQuote = c;
            else if (c == ' ' || c == '(' || c == ',' || c == '=')
                places.emplace_back(nPart, o + 1);
        }
    }
    return places;
}

// Where the text at nAt repeats one of the statements: the end of what it repeats, and whether
// it repeats from the statement's beginning; 0 when it repeats none.
size_t RepeatedAt(const std::string& text, size_t nAt, const std::vector<Statement>& statements,
                  bool& bFromStart)
{
    for (const Statement& st : statements)
    {
        if (!st.parts[0].empty() && text[nAt] == st.parts[0][0])
        {
            const Reach r = CStatementMatcher(text, st).From(0, 0, nAt);
            if (r.outcome == Outcome::Whole ||
                (r.outcome == Outcome::Cut && r.nEnd - nAt >= kShortestCut))
            {
                bFromStart = true;
                return r.nEnd;
            }
        }
        // The rest of a statement that the driver quotes from a place inside it.
        if (nAt == 0 || (text[nAt - 1] != '\'' && text[nAt - 1] != '"'))
            continue;
        for (const auto& [nPart, nOffset] : InsidePlaces(st))
        {
            const std::string& part = st.parts[nPart];
            if (nOffset < part.size() ? text[nAt] != part[nOffset]
                                      : text[nAt] != '?' && text[nAt] != '$' && text[nAt] != '\'')
                continue;
            const Reach r = CStatementMatcher(text, st).From(nPart, nOffset, nAt);
            if ((r.outcome == Outcome::Whole && r.nEnd - nAt >= 2) ||
                (r.outcome == Outcome::Cut && r.nEnd - nAt >= kShortestCut))
            {
                bFromStart = false;
                return r.nEnd;
            }
        }
    }
    return 0;
}
} // namespace

CString WithoutStatementsSent(const CString& strText,
                              const std::vector<CDBStatementSent>& statementsSent)
{
    std::vector<Statement> statements;
    for (const CDBStatementSent& sent : statementsSent)
        if (!sent.strSQL.IsEmpty())
            statements.push_back(Split(sent));
    if (statements.empty())
        return strText;
    const std::string& text = strText.Str();
    std::string marked;
    for (size_t nAt = 0; nAt < text.size();)
    {
        bool bFromStart = false;
        const size_t nEnd = RepeatedAt(text, nAt, statements, bFromStart);
        if (nEnd == 0)
        {
            marked += text[nAt++];
            continue;
        }
        marked += bFromStart ? kFromStart : kFromInside;
        nAt = nEnd;
    }
    // A line that quoted a statement from its beginning to its own end was only about the
    // statement ("Failed to send '...'").
    std::string result;
    size_t nStart = 0;
    while (nStart <= marked.size())
    {
        size_t nEnd = marked.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = marked.size();
        std::string line = marked.substr(nStart, nEnd - nStart);
        const size_t nFrom = line.find(kFromStart);
        const bool bOnlyStatement =
            nFrom != std::string::npos &&
            line.find_first_not_of("'\"; \t\r", nFrom + 1) == std::string::npos;
        if (!bOnlyStatement)
        {
            for (size_t nMark = line.find_first_of("\x01\x02"); nMark != std::string::npos;
                 nMark = line.find_first_of("\x01\x02", nMark))
                line.replace(nMark, 1, "...");
            result += line;
            if (nEnd < marked.size())
                result += '\n';
        }
        nStart = nEnd + 1;
    }
    return CString(result.c_str());
}
