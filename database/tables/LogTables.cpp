#include "database/tables/LogTables.h"

CDigitalCurveSet::CDigitalCurveSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DIGITAL_CURVE_COLUMNS);
    // A new row holds no samples at all, not even an empty block.
    m_DIGITS.FreeData();
}

CDigitalCurveDigitSet::CDigitalCurveDigitSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DIGITAL_CURVE_DIGIT_COLUMNS);
    // A new row holds no samples at all, not even an empty block.
    m_DIGITS.FreeData();
}

CDigitalCurveDataSet::CDigitalCurveDataSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DIGITAL_CURVE_DATA_COLUMNS);
}

CDigitalCurveScaleSet::CDigitalCurveScaleSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DIGITAL_CURVE_SCALE_COLUMNS);
    m_bRowAccepted = TRUE;
}

CLogConfigSet::CLogConfigSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LOG_CONFIGURATION_COLUMNS);
}

CLogTrackSet::CLogTrackSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LOG_TRACK_COLUMNS);
    m_LEFT_BORDER = "Y";
    m_RIGHT_BORDER = "Y";
    m_SHOW_HEADER_BORDER = "Y";
}

CLogLayerSet::CLogLayerSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LOG_LAYER_COLUMNS);
}

CLayerDisplaySet::CLayerDisplaySet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LAYER_DISPLAY_COLUMNS);
}

