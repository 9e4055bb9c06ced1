/*
 * Keeps a doubly linked list of heap-allocated nodes and hands out each node's address, cast to
 * the opaque POSITION, as an iterator. AddHead and AddTail go through InsertBefore and
 * InsertAfter, which link a node in and keep m_pHead, m_pTail and m_nCount in step. RemoveHead,
 * RemoveTail and RemoveAll unlink nodes and delete them. A POSITION stays usable until its node is
 * removed. The list owns its nodes but not what a pointer element points to, and copying is
 * disabled so that two lists never delete the same nodes.
 */
#pragma once
// A doubly linked list walked by POSITION, as the framework's list classes are.

#include "framework/core/WinTypes.h"

#include <cassert>
#include <list>

struct __POSITION
{
};
using POSITION = __POSITION*;

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList
{
    // Each element lives in its own node; the head's pPrev and the tail's pNext are null, which is
    // where walks stop.
    struct Node
    {
        Node* pNext;
        Node* pPrev;
        TYPE data;
    };

public:
    CList() = default;
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    ~CList() { RemoveAll(); }

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead()
    {
        // Calling this on an empty list breaks the precondition; the check runs only where assert
        // is enabled.
        assert(m_pHead);
        return m_pHead->data;
    }
    const TYPE& GetHead() const
    {
        assert(m_pHead);
        return m_pHead->data;
    }
    TYPE& GetTail()
    {
        assert(m_pTail);
        return m_pTail->data;
    }
    const TYPE& GetTail() const
    {
        assert(m_pTail);
        return m_pTail->data;
    }

    // On an empty list m_pHead is null, so InsertBefore takes its head branch and the new node
    // also becomes the tail.
    POSITION AddHead(ARG_TYPE newElement) { return InsertBefore(Pos(m_pHead), newElement); }
    // On an empty list m_pTail is null, and InsertAfter then falls back to inserting at the head.
    POSITION AddTail(ARG_TYPE newElement) { return InsertAfter(Pos(m_pTail), newElement); }

    TYPE RemoveHead()
    {
        assert(m_pHead);
        // The value is copied out before RemoveAt deletes the node that holds it.
        TYPE value = m_pHead->data;
        RemoveAt(Pos(m_pHead));
        return value;
    }
    TYPE RemoveTail()
    {
        assert(m_pTail);
        TYPE value = m_pTail->data;
        RemoveAt(Pos(m_pTail));
        return value;
    }
    void RemoveAll()
    {
        Node* p = m_pHead;
        while (p)
        {
            // The link is saved before the node is freed, since it cannot be read afterwards.
            Node* next = p->pNext;
            delete p;
            p = next;
        }
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
    }

    POSITION GetHeadPosition() const { return Pos(m_pHead); }
    POSITION GetTailPosition() const { return Pos(m_pTail); }
    // Returns the element at rPosition and moves rPosition to the next node, or to null after the
    // tail; the usual loop is pos = GetHeadPosition(); while (pos) x = GetNext(pos);
    TYPE& GetNext(POSITION& rPosition)
    {
        Node* p = NodeOf(rPosition);
        rPosition = Pos(p->pNext);
        return p->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        Node* p = NodeOf(rPosition);
        rPosition = Pos(p->pNext);
        return p->data;
    }
    // Same walk as GetNext but toward the head, ending at null before the first node.
    TYPE& GetPrev(POSITION& rPosition)
    {
        Node* p = NodeOf(rPosition);
        rPosition = Pos(p->pPrev);
        return p->data;
    }
    TYPE& GetAt(POSITION position) { return NodeOf(position)->data; }
    const TYPE& GetAt(POSITION position) const { return NodeOf(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { NodeOf(pos)->data = newElement; }

    void RemoveAt(POSITION position)
    {
        // Each of the next two assignments patches either the neighbour's link or, when there is
        // no neighbour, the list's own end pointer; removing the only node sets both m_pHead and
        // m_pTail to null.
        Node* p = NodeOf(position);
        (p->pPrev ? p->pPrev->pNext : m_pHead) = p->pNext;
        (p->pNext ? p->pNext->pPrev : m_pTail) = p->pPrev;
        delete p;
        --m_nCount;
    }
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        Node* before = NodeOf(position);
        Node* p = new Node{before, before ? before->pPrev : nullptr, newElement};
        // A null position means the head: the node becomes the new head, and on an empty list the
        // tail too. Otherwise the predecessor's link, or m_pHead when there is none, is pointed at
        // the new node.
        if (!before)
        {
            p->pNext = m_pHead;
            if (m_pHead)
                m_pHead->pPrev = p;
            else
                m_pTail = p;
            m_pHead = p;
        }
        else
        {
            (before->pPrev ? before->pPrev->pNext : m_pHead) = p;
            before->pPrev = p;
        }
        ++m_nCount;
        return Pos(p);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        Node* after = NodeOf(position);
        // A null position inserts at the head, not at the tail.
        if (!after)
            return InsertBefore(Pos(m_pHead), newElement);
        // If after was the tail, m_pTail moves to the new node.
        Node* p = new Node{after->pNext, after, newElement};
        (after->pNext ? after->pNext->pPrev : m_pTail) = p;
        after->pNext = p;
        ++m_nCount;
        return Pos(p);
    }
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        // The search starts after startAfter, so passing back each hit finds every later match in
        // turn. A null startAfter starts at the head, and values are compared with TYPE's ==.
        Node* p = startAfter ? NodeOf(startAfter)->pNext : m_pHead;
        for (; p; p = p->pNext)
            if (p->data == searchValue)
                return Pos(p);
        return nullptr;
    }
    POSITION FindIndex(INT_PTR nIndex) const
    {
        // An out-of-range index gives null instead of failing. Otherwise the walk counts from the
        // head; index 2 takes two steps.
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        Node* p = m_pHead;
        while (nIndex--)
            p = p->pNext;
        return Pos(p);
    }

private:
    // A POSITION is only the node address under another type, and nothing checks that it belongs
    // to this list.
    static POSITION Pos(Node* p) { return reinterpret_cast<POSITION>(p); }
    static Node* NodeOf(POSITION pos) { return reinterpret_cast<Node*>(pos); }

    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    INT_PTR m_nCount = 0;
};
