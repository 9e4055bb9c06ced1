/*
 * Answers the System topic's requests as tab-separated text. Each item builds its list with
 * AppendName and hands it out through Answer, which keeps the text in that item class's static
 * buffer. Topics walks the server's topics, TopicItemList and SysItems walk the items of the
 * item's topic, and Formats walks those items' format lists.
 */
#include "dde/CDDESystemTopic.h"

#include "dde/CDDEServer.h"

namespace
{
// The data points into strBuffer, so it stays valid until the next request to the same item class.
// The size counts the closing zero, so "System\tData" gives 12.
BOOL Answer(CString& strBuffer, const CString& strText, void** ppData, DWORD* pdwSize)
{
    strBuffer = strText;
    *ppData = const_cast<char*>(strBuffer.GetString());
    *pdwSize = static_cast<DWORD>(strBuffer.GetLength() + 1);
    return TRUE;
}

// Counts entries instead of testing for an empty list, so an empty name still keeps its place.
void AppendName(CString& strList, int& nCount, const CString& strName)
{
    // Every name except the first gets a tab before it.
    if (nCount++ > 0)
        strList += '\t';
    strList += strName;
}
} // namespace

BOOL CDDEServerSystemTopic::Request(UINT wFmt, const char* pszItem, void** ppData, DWORD* pdwSize)
{
    if (m_pServer)
        m_pServer->LogStatus("System topic request: %s", pszItem);
    return CDDETopic::Request(wFmt, pszItem, ppData, pdwSize);
}

const WORD* CDDESystemItem::GetFormatList()
{
    static const WORD formats[] = {CF_TEXT, 0};
    return formats;
}

BOOL CDDESystemItem_TopicList::Request(UINT wFmt, void** ppData, DWORD* pdwSize)
{
    static CString s_strAnswer;
    CString strList;
    int nCount = 0;
    // Without a topic or a server, the answer is empty text of size 1.
    if (m_pTopic && m_pTopic->m_pServer)
    {
        CDDETopicList& topics = m_pTopic->m_pServer->m_topics;
        POSITION pos = topics.GetHeadPosition();
        while (pos)
            AppendName(strList, nCount, static_cast<CDDETopic*>(topics.GetNext(pos))->m_strName);
    }
    return Answer(s_strAnswer, strList, ppData, pdwSize);
}

BOOL CDDESystemItem_ItemList::Request(UINT wFmt, void** ppData, DWORD* pdwSize)
{
    static CString s_strAnswer;
    CString strList;
    int nCount = 0;
    if (m_pTopic)
    {
        POSITION pos = m_pTopic->m_items.GetHeadPosition();
        while (pos)
            AppendName(strList, nCount,
                       static_cast<CDDEItem*>(m_pTopic->m_items.GetNext(pos))->m_strName);
    }
    return Answer(s_strAnswer, strList, ppData, pdwSize);
}

BOOL CDDESystemItem_FormatList::Request(UINT wFmt, void** ppData, DWORD* pdwSize)
{
    static CString s_strAnswer;
    constexpr int kMaxFormats = 100;
    // Formats already named are kept in seen, and a linear search skips repeats, so two items that
    // both offer CF_TEXT yield "TEXT" once. At 100 distinct formats, both loops stop.
    WORD seen[kMaxFormats];
    int nSeen = 0;
    CString strList;
    int nCount = 0;
    if (m_pTopic)
    {
        POSITION pos = m_pTopic->m_items.GetHeadPosition();
        while (pos && nSeen < kMaxFormats)
        {
            auto* pItem = static_cast<CDDEItem*>(m_pTopic->m_items.GetNext(pos));
            const WORD* pFormat = pItem->GetFormatList();
            for (; pFormat && *pFormat && nSeen < kMaxFormats; ++pFormat)
            {
                bool bKnown = false;
                for (int i = 0; i < nSeen && !bKnown; ++i)
                    bKnown = seen[i] == *pFormat;
                if (bKnown)
                    continue;
                seen[nSeen++] = *pFormat;
                AppendName(strList, nCount, CDDEServer::FormatName(*pFormat));
            }
        }
    }
    return Answer(s_strAnswer, strList, ppData, pdwSize);
}
