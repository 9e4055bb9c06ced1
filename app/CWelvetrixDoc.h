#pragma once
// The single document: the model of the open LAS file and a second header holder. Opening reads
// the file under a progress window, refuses wrapped files and has every view refill itself. The
// document is never saved.

#include "framework/ui/AfxWin.h"
#include "lasfile/CLas3.h"
#include "lasfile/CLasObject.h"

class CWelvetrixDoc : public CDocument
{
    DECLARE_DYNCREATE(CWelvetrixDoc)
public:
    CWelvetrixDoc() = default;
    ~CWelvetrixDoc() override;

    // The window caption never names the document.
    void SetTitle(const char* lpszTitle) override;
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    BOOL OnNewDocument() override;
    // Reads the file into a fresh model and takes it only when the read succeeded: a failed or
    // refused open leaves the previous file, and what the views show of it, as they were.
    BOOL OnOpenDocument(const char* lpszPathName) override;
    void OnCloseDocument() override;

    CLas3 m_las;
    CLasObject m_lasObject;

    DECLARE_MESSAGE_MAP()
};
