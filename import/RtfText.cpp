#include "import/RtfText.h"

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// Destinations whose text is not part of the document's visible text.
constexpr std::string_view kSkippedDestinations[] = {"fonttbl",
                                                     "colortbl",
                                                     "stylesheet",
                                                     "info",
                                                     "pict",
                                                     "object",
                                                     "header",
                                                     "footer",
                                                     "headerl",
                                                     "headerr",
                                                     "headerf",
                                                     "footerl",
                                                     "footerr",
                                                     "footerf",
                                                     "listtable",
                                                     "listoverridetable",
                                                     "rsidtbl",
                                                     "generator",
                                                     "xmlnstbl",
                                                     "themedata",
                                                     "colorschememapping",
                                                     "latentstyles",
                                                     "datastore",
                                                     "fldinst",
                                                     "bkmkstart",
                                                     "bkmkend",
                                                     "author",
                                                     "operator",
                                                     "title",
                                                     "subject",
                                                     "keywords",
                                                     "comment",
                                                     "doccomm",
                                                     "revtbl",
                                                     "filetbl",
                                                     "pgdsctbl",
                                                     "mmathPr",
                                                     "userprops",
                                                     "private",
                                                     "objdata",
                                                     "fontemb",
                                                     "nonshppict",
                                                     "shppict",
                                                     "shpinst",
                                                     "falt",
                                                     "panose"};

// A linear search with exact, case-sensitive comparison, so "FontTbl" is not skipped.
bool IsSkippedDestination(std::string_view word)
{
    for (std::string_view name : kSkippedDestinations)
    {
        if (word == name)
            return true;
    }
    return false;
}

// Windows-1252 bytes of the typographic control words.
char SymbolByte(std::string_view word)
{
    if (word == "emdash")
        return '\x97';
    if (word == "endash")
        return '\x96';
    if (word == "bullet")
        return '\x95';
    if (word == "lquote")
        return '\x91';
    if (word == "rquote")
        return '\x92';
    if (word == "ldblquote")
        return '\x93';
    if (word == "rdblquote")
        return '\x94';
    if (word == "emspace" || word == "enspace" || word == "qmspace")
        return ' ';
    // Zero means the word has no symbol, and ReadControlWord relies on that because it tests the
    // returned char as a condition.
    return 0;
}

// Gives -1 for anything that is not a hex digit, so a broken "\'" escape can be detected.
int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

struct GroupState
{
    bool bSkip = false;
    // A new group inherits the count of its parent, and the outermost group starts at 1.
    int nUnicodeSkip = 1; // characters that stand in for each \u character (\ucN)
};

class RtfReader
{
public:
    explicit RtfReader(std::string_view rtf) : m_rtf(rtf) {}

    std::string Read()
    {
        // The base group is never popped, so Group() always has an element to return.
        m_groups.push_back(GroupState{});
        while (m_pos < m_rtf.size())
        {
            const char ch = m_rtf[m_pos++];
            switch (ch)
            {
            case '{':
                // The copy lets "{\b text}" inherit skipping from a skipped parent without
                // changing that parent.
                m_groups.push_back(m_groups.back());
                m_bGroupStart = true;
                // Continue skips the reset at the end of the loop, so only the token right after
                // "{" sees m_bGroupStart set.
                continue;
            case '}':
                // An unbalanced closing brace is ignored rather than emptying the stack.
                if (m_groups.size() > 1)
                    m_groups.pop_back();
                m_nPendingSkip = 0;
                break;
            case '\\':
                ReadControl();
                break;
            case '\r':
            case '\n':
                break; // line breaks of the RTF source are not text
            default:
                PutChar(ch);
                break;
            }
            m_bGroupStart = false;
        }
        // Only breaks at the very end are trimmed; breaks inside the text are kept.
        while (!m_out.empty() && (m_out.back() == '\r' || m_out.back() == '\n'))
            m_out.pop_back();
        return m_out;
    }

private:
    GroupState& Group() { return m_groups.back(); }

    // A visible character, unless it stands in for the \u character just read.
    void PutChar(char ch)
    {
        if (m_nPendingSkip > 0)
        {
            --m_nPendingSkip;
            return;
        }
        if (!Group().bSkip)
            m_out += ch;
    }

    void ReadControl()
    {
        if (m_pos >= m_rtf.size())
            return;
        const char ch = m_rtf[m_pos];
        // A letter starts a control word, and anything else is a single-character control symbol.
        if (std::isalpha(static_cast<unsigned char>(ch)))
        {
            ReadControlWord();
            return;
        }
        ++m_pos;
        switch (ch)
        {
        case '\'':
        {
            // Both digits are checked before anything is consumed. For "\'e9", hi is 14 and lo is
            // 9, which gives byte 233. For "\'z1" nothing is written and only the quote has been
            // read.
            const int hi = m_pos < m_rtf.size() ? HexDigit(m_rtf[m_pos]) : -1;
            const int lo = m_pos + 1 < m_rtf.size() ? HexDigit(m_rtf[m_pos + 1]) : -1;
            if (hi >= 0 && lo >= 0)
            {
                m_pos += 2;
                PutChar(static_cast<char>(hi * 16 + lo));
            }
            break;
        }
        case '*':
            // "{\*\name ...}": a destination a reader may ignore; this one ignores them all.
            Group().bSkip = true;
            break;
        case '\\':
        case '{':
        case '}':
            PutChar(ch);
            break;
        case '~':
            PutChar(' ');
            break;
        case '_':
            PutChar('-');
            break;
        case '\r':
        case '\n':
            PutChar('\r'); // an escaped source line break is a paragraph break
            break;
        default:
            break; // "\-" (optional hyphen) and other symbols show nothing
        }
    }

    void ReadControlWord()
    {
        const size_t nStart = m_pos;
        while (m_pos < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_pos])))
            ++m_pos;
        const std::string_view word = m_rtf.substr(nStart, m_pos - nStart);
        bool bHasParam = false;
        bool bNegative = false;
        long nParam = 0;
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == '-')
        {
            bNegative = true;
            ++m_pos;
        }
        while (m_pos < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_pos])))
        {
            bHasParam = true;
            // Digits past this bound are still read but no longer added in, which keeps nParam
            // below 10,000,000 and prevents overflow.
            if (nParam < 1000000)
                nParam = nParam * 10 + (m_rtf[m_pos] - '0');
            ++m_pos;
        }
        if (bNegative)
            nParam = -nParam;
        // Only one blank is consumed, so in "\par  x" the second blank becomes text.
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ')
            ++m_pos; // the delimiting blank belongs to the control word

        // Destinations count only directly after "{". "{\fonttbl ...}" is skipped, but a "\info"
        // met in the middle of a group is ignored as an unknown word.
        if (m_bGroupStart && IsSkippedDestination(word))
        {
            Group().bSkip = true;
            return;
        }
        if (word == "par" || word == "line" || word == "sect" || word == "page")
            PutChar('\r');
        else if (word == "tab")
            PutChar('\t');
        else if (word == "uc" && bHasParam)
            Group().nUnicodeSkip = nParam < 0 ? 0 : static_cast<int>(nParam);
        else if (word == "u" && bHasParam)
        {
            // A negative parameter is the signed 16-bit form of a character above 32767.
            const long nCode = nParam < 0 ? nParam + 65536 : nParam;
            PutChar(nCode >= 0 && nCode < 256 ? static_cast<char>(nCode) : '?');
            // The next fallback characters that reach PutChar, including those written as "\'hh",
            // are discarded. Control words that write nothing do not use up this count.
            m_nPendingSkip = Group().nUnicodeSkip;
        }
        else if (const char chSymbol = SymbolByte(word))
            PutChar(chSymbol);
    }

    std::string_view m_rtf;
    size_t m_pos = 0;
    std::vector<GroupState> m_groups;
    bool m_bGroupStart = false;
    int m_nPendingSkip = 0;
    std::string m_out;
};

} // namespace

BOOL IsRichTextValue(const CString& strValue)
{
    // The test is a substring search anywhere in the value, so it does not check that the value
    // begins with "{\rtf".
    return strValue.Find("ansicpg1252\\deff0") >= 0;
}

CString RtfToPlainText(const CString& strRtf)
{
    // A value shorter than five characters gives a shorter view that cannot match, so it is
    // returned unchanged.
    if (strRtf.View().substr(0, 5) != "{\\rtf")
        return strRtf;
    return CString(RtfReader(strRtf.View()).Read());
}
