#include "database/tables/LogTables.h"

CDigitalCurveSet::CDigitalCurveSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DIGITAL_CURVE_COLUMNS);
    // A new row holds no samples at all, not even an empty block.
    m_DIGITS.FreeData();
}

std::span<const ColumnDesc> CDigitalCurveSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_DIGITAL_CURVE_COLUMNS);
    return s_columns;
}

CDigitalCurveDigitSet::CDigitalCurveDigitSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DIGITAL_CURVE_DIGIT_COLUMNS);
    // A new row holds no samples at all, not even an empty block.
    m_DIGITS.FreeData();
}

std::span<const ColumnDesc> CDigitalCurveDigitSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_DIGITAL_CURVE_DIGIT_COLUMNS);
    return s_columns;
}

CDigitalCurveDataSet::CDigitalCurveDataSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DIGITAL_CURVE_DATA_COLUMNS);
}

std::span<const ColumnDesc> CDigitalCurveDataSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_DIGITAL_CURVE_DATA_COLUMNS);
    return s_columns;
}

CDigitalCurveScaleSet::CDigitalCurveScaleSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_DIGITAL_CURVE_SCALE_COLUMNS);
    m_bRowAccepted = TRUE;
}

std::span<const ColumnDesc> CDigitalCurveScaleSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_DIGITAL_CURVE_SCALE_COLUMNS);
    return s_columns;
}

CLogConfigSet::CLogConfigSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LOG_CONFIGURATION_COLUMNS);
}

std::span<const ColumnDesc> CLogConfigSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_LOG_CONFIGURATION_COLUMNS);
    return s_columns;
}

CLogTrackSet::CLogTrackSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LOG_TRACK_COLUMNS);
    m_LEFT_BORDER = "Y";
    m_RIGHT_BORDER = "Y";
    m_SHOW_HEADER_BORDER = "Y";
}

std::span<const ColumnDesc> CLogTrackSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_LOG_TRACK_COLUMNS);
    return s_columns;
}

CLogLayerSet::CLogLayerSet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LOG_LAYER_COLUMNS);
}

std::span<const ColumnDesc> CLogLayerSet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_LOG_LAYER_COLUMNS);
    return s_columns;
}

CLayerDisplaySet::CLayerDisplaySet(CDatabase* pDatabase) : CExtRecordset(pDatabase)
{
    KV_INIT_COLUMNS(KV_LAYER_DISPLAY_COLUMNS);
}

std::span<const ColumnDesc> CLayerDisplaySet::GetColumnDescs() const
{
    static const ColumnDesc s_columns[] = KV_COLUMN_DESCS(KV_LAYER_DISPLAY_COLUMNS);
    return s_columns;
}
