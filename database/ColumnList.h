#pragma once
// A table class's columns are written once, as an X-macro list in bind order (each line but the
// last continued with a backslash):
//
//     #define KV_WELL_COLUMNS(X)
//         X(TEXT, UWI, 255, m_UWI)
//         X(NUMBER, CONF_INDEX_RATIO, 0, m_CONF_INDEX_RATIO)
//         X(TIMESTAMP, SPUD_DATE, 0, m_SPUD_DATE)
//
// X(kind, COLUMN_NAME, size, member), kind one of
//   TEXT       CString, size = maximum length
//   NUMBER     CFormattedNumber exchanged with RFX_NumberText, size = decimals
//   NUMTEXT    CFormattedNumber exchanged as plain text with RFX_TextField, size = decimals
//   TIMESTAMP  TIMESTAMP_STRUCT, size 0
//   SAMPLES    CXYBinary, size 0
//   LONGBINARY CLongBinary, size 0
//
// and the class uses the list for its members, its field exchange, its constructor and its
// column descriptions, so the SELECT list, the binding and the schema all come from one place:
//
//     class body:        KV_RECORD_CLASS(KV_WELL_COLUMNS, "KV_WELL")   (database/tables/TableSupport.h:
//                        members, DoFieldExchange, GetDefaultSQL/Connect, GetColumnDescs)
//     constructor body:  KV_INIT_COLUMNS(KV_WELL_COLUMNS)

#include "database/CExtRecordset.h"
#include "database/CXYBinary.h"
#include "database/ColumnDesc.h"
#include "framework/core/CLongBinary.h"
#include "lasfile/CFormattedNumber.h"

#include <cstring>

// Member declarations.
#define KV_COLDECL_TEXT(name, size, member) CString member;
#define KV_COLDECL_NUMBER(name, size, member) CFormattedNumber member;
#define KV_COLDECL_NUMTEXT(name, size, member) CFormattedNumber member;
#define KV_COLDECL_TIMESTAMP(name, size, member) TIMESTAMP_STRUCT member;
#define KV_COLDECL_SAMPLES(name, size, member) CXYBinary member;
#define KV_COLDECL_LONGBINARY(name, size, member) CLongBinary member;
#define KV_COLDECL_(kind, name, size, member) KV_COLDECL_##kind(name, size, member)
#define KV_DECLARE_COLUMNS(LIST) LIST(KV_COLDECL_)

// Field exchange, one call per column in bind order.
#define KV_COLFX_TEXT(fx, name, size, member) RFX_TextField(fx, #name, member, size, SQL_VARCHAR);
#define KV_COLFX_NUMBER(fx, name, size, member)                                                    \
    RFX_NumberText(fx, #name, member, 255, SQL_VARCHAR, 0);
#define KV_COLFX_NUMTEXT(fx, name, size, member)                                                   \
    RFX_TextField(fx, #name, member.m_strText, 255, SQL_VARCHAR);
#define KV_COLFX_TIMESTAMP(fx, name, size, member) RFX_TimestampField(fx, #name, member);
#define KV_COLFX_SAMPLES(fx, name, size, member) RFX_LongBinaryField(fx, #name, member, 16384);
#define KV_COLFX_LONGBINARY(fx, name, size, member) RFX_LongBinaryField(fx, #name, member, 16384);
#define KV_COLFX_(kind, name, size, member) KV_COLFX_##kind(kvFX_, name, size, member)
#define KV_EXCHANGE_COLUMNS(pFX, LIST)                                                             \
    {                                                                                              \
        CFieldExchange* const kvFX_ = (pFX);                                                       \
        kvFX_->SetFieldType(CFieldExchange::outputColumn);                                         \
        LIST(KV_COLFX_)                                                                            \
    }

// Constructor part: texts empty, numbers empty with their decimals, timestamps zero, field count.
#define KV_COLINIT_TEXT(name, size, member) member.Empty();
#define KV_COLINIT_NUMBER(name, size, member)                                                      \
    member.SetNumberText("");                                                                      \
    member.SetDecimals(size);
#define KV_COLINIT_NUMTEXT(name, size, member)                                                     \
    member.SetNumberText("");                                                                      \
    member.SetDecimals(size);
#define KV_COLINIT_TIMESTAMP(name, size, member) std::memset(&member, 0, sizeof(member));
#define KV_COLINIT_SAMPLES(name, size, member)
#define KV_COLINIT_LONGBINARY(name, size, member)
#define KV_COLINIT_(kind, name, size, member) KV_COLINIT_##kind(name, size, member)
#define KV_COLCOUNT_(kind, name, size, member) +1
#define KV_INIT_COLUMNS(LIST)                                                                      \
    LIST(KV_COLINIT_)                                                                              \
    m_nFields = 0 LIST(KV_COLCOUNT_);

// The column descriptions, as a braced initializer.
#define KV_COLKIND_TEXT ColumnKind::Text
#define KV_COLKIND_NUMBER ColumnKind::Number
#define KV_COLKIND_NUMTEXT ColumnKind::NumberText
#define KV_COLKIND_TIMESTAMP ColumnKind::Timestamp
#define KV_COLKIND_SAMPLES ColumnKind::Samples
#define KV_COLKIND_LONGBINARY ColumnKind::LongBinary
#define KV_COLDESC_(kind, name, size, member) {#name, KV_COLKIND_##kind, size},
#define KV_COLUMN_DESCS(LIST)                                                                      \
    {                                                                                              \
        LIST(KV_COLDESC_)                                                                          \
    }
