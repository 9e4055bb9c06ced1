/*
 * Routes a topic's requests, pokes and advise starts to the item whose name matches without regard
 * to case, answering FALSE when no item has that name.
 */
#include "dde/CDDETopic.h"

#include "dde/CDDEItem.h"

void CDDETopic::AddItem(CDDEItem* pItem)
{
    if (!m_items.Find(pItem))
        m_items.AddTail(pItem);
    // Re-adding an item keeps one entry but still points the item's topic at this topic.
    pItem->m_pTopic = this;
}

BOOL CDDETopic::Request(UINT wFmt, const char* pszItem, void** ppData, DWORD* pdwSize)
{
    CDDEItem* pItem = FindItem(pszItem);
    return pItem ? pItem->Request(wFmt, ppData, pdwSize) : FALSE;
}

BOOL CDDETopic::Poke(UINT wFmt, const char* pszItem, void* pData, DWORD dwSize)
{
    CDDEItem* pItem = FindItem(pszItem);
    return pItem ? pItem->Poke(wFmt, pData, dwSize) : FALSE;
}

CDDEItem* CDDETopic::FindItem(const char* pszItem)
{
    POSITION pos = m_items.GetHeadPosition();
    while (pos)
    {
        auto* pItem = static_cast<CDDEItem*>(m_items.GetNext(pos));
        if (pItem->m_strName.CompareNoCase(pszItem) == 0)
            return pItem;
    }
    return nullptr;
}

BOOL CDDETopic::Advise(UINT wFmt, const char* pszItem)
{
    CDDEItem* pItem = FindItem(pszItem);
    return pItem ? pItem->Advise(wFmt) : FALSE;
}
