/*
 * Defines the document class's runtime class so the document template can create it.
 */
#include "app/CWelvetrixDoc.h"

IMPLEMENT_DYNCREATE(CWelvetrixDoc, CDocument)
