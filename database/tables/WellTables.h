/*
 * Declares the record set classes of the well family together with the column lists they are built
 * from. Each list is an X-macro of (kind, name, size, member) entries. Inside each class,
 * KV_RECORD_CLASS expands the list into the members, DoFieldExchange and a static
 * column-description array, and it fixes the table name that GetDefaultSQL returns and the shared
 * default connection. Each constructor runs KV_INIT_COLUMNS over the same list. CFormationMaxIDSet
 * reads the same KV_FORMATION table as CFormationSet but binds only MAX(ID), which
 * CFormationSet::AssignNextID uses to number a well's formation rows.
 */
#pragma once
// The record classes of wells, formation tops, directional surveys, formation tests and the
// database set-up row. Each class's column list is the one description of its table, in bind order:
// the members, the field exchange, the column count and the schema made by tools/kvschema all come
// from it.

#include "database/tables/TableSupport.h"
#include "framework/core/CArray.h"

// Entries here are of kind TEXT, NUMBER or TIMESTAMP. The latitude, longitude, NS and EW entries
// of the SURFACE, BASE and ICP groups are TEXT, so the constructor's -1 preset, which reaches only
// CFormattedNumber members, leaves them untouched. UTM_NORTH, UTM_EAST and RIG_NO are NUMBER
// entries that the constructor presets and then blanks again. REMARK is the only entry sized
// 40000; every other TEXT entry is 255. The four TIMESTAMP entries are SPUD_DATE,
// RIG_RELEASE_DATE, CONFIDLTY_RM_DATE and FINAL_DRILL_DATE.
#define KV_WELL_COLUMNS(X)                                                                         \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, STORAGE_UNITS, 255, m_STORAGE_UNITS)                                                   \
    X(TEXT, AGENT, 255, m_AGENT)                                                                   \
    X(TEXT, LICENSEE, 255, m_LICENSEE)                                                             \
    X(TEXT, OPERATOR, 255, m_OPERATOR)                                                             \
    X(TEXT, SURFACE_LONGITUDE, 255, m_SURFACE_LONGITUDE)                                           \
    X(TEXT, SURFACE_LATITUDE, 255, m_SURFACE_LATITUDE)                                             \
    X(TEXT, SURFACE_NS, 255, m_SURFACE_NS)                                                         \
    X(TEXT, SURFACE_EW, 255, m_SURFACE_EW)                                                         \
    X(TEXT, BASE_LONGITUDE, 255, m_BASE_LONGITUDE)                                                 \
    X(TEXT, BASE_LATITUDE, 255, m_BASE_LATITUDE)                                                   \
    X(TEXT, BASE_NS, 255, m_BASE_NS)                                                               \
    X(TEXT, BASE_EW, 255, m_BASE_EW)                                                               \
    X(TEXT, TERMINATING_FORM, 255, m_TERMINATING_FORM)                                             \
    X(TEXT, CONFIDENTIAL_FORM, 255, m_CONFIDENTIAL_FORM)                                           \
    X(TEXT, ASSIGNED_FIELD, 255, m_ASSIGNED_FIELD)                                                 \
    X(NUMBER, CONF_INDEX_RATIO, 0, m_CONF_INDEX_RATIO)                                             \
    X(NUMBER, CONF_INDEX_LEVEL, 0, m_CONF_INDEX_LEVEL)                                             \
    X(NUMBER, WHIPSTOCK_DEPTH, 0, m_WHIPSTOCK_DEPTH)                                               \
    X(TEXT, WELL_NO, 255, m_WELL_NO)                                                               \
    X(TEXT, WELL_NAME, 255, m_WELL_NAME)                                                           \
    X(TEXT, WATER_DEPTH_REF, 255, m_WATER_DEPTH_REF)                                               \
    X(NUMBER, WATER_DEPTH, 0, m_WATER_DEPTH)                                                       \
    X(NUMBER, TVD_DEPTH, 2, m_TVD_DEPTH)                                                           \
    X(TIMESTAMP, SPUD_DATE, 0, m_SPUD_DATE)                                                        \
    X(TEXT, SHORT_NAME, 255, m_SHORT_NAME)                                                         \
    X(TIMESTAMP, RIG_RELEASE_DATE, 0, m_RIG_RELEASE_DATE)                                          \
    X(NUMBER, REF_ELEV, 0, m_REF_ELEV)                                                             \
    X(TEXT, PROVINCE_STATE, 255, m_PROVINCE_STATE)                                                 \
    X(TEXT, PROPRIETARY_IND, 255, m_PROPRIETARY_IND)                                               \
    X(NUMBER, PLUGBACK_DEPTH, 0, m_PLUGBACK_DEPTH)                                                 \
    X(TEXT, PLOT_SYMBOL, 255, m_PLOT_SYMBOL)                                                       \
    X(TEXT, DISTRICT, 255, m_DISTRICT)                                                             \
    X(TEXT, DISCOVERY_IND, 255, m_DISCOVERY_IND)                                                   \
    X(TEXT, DEVIATION_IND, 255, m_DEVIATION_IND)                                                   \
    X(TEXT, COUNTY, 255, m_COUNTY)                                                                 \
    X(TEXT, COUNTRY, 255, m_COUNTRY)                                                               \
    X(TEXT, CONFIDLTY_TYPE, 255, m_CONFIDLTY_TYPE)                                                 \
    X(TIMESTAMP, CONFIDLTY_RM_DATE, 0, m_CONFIDLTY_RM_DATE)                                        \
    X(TEXT, CONFIDLTY_IND, 255, m_CONFIDLTY_IND)                                                   \
    X(TEXT, PLOT_NAME, 255, m_PLOT_NAME)                                                           \
    X(TEXT, ORIGINAL_UNITS, 255, m_ORIGINAL_UNITS)                                                 \
    X(TEXT, LEASE_NUMBER, 255, m_LEASE_NUMBER)                                                     \
    X(TEXT, LEASE_NAME, 255, m_LEASE_NAME)                                                         \
    X(NUMBER, KB_ELEV, 0, m_KB_ELEV)                                                               \
    X(TEXT, INITIAL_CLASS, 255, m_INITIAL_CLASS)                                                   \
    X(TEXT, HOLE_DIRECTION, 255, m_HOLE_DIRECTION)                                                 \
    X(NUMBER, GROUND_ELEV, 0, m_GROUND_ELEV)                                                       \
    X(TEXT, GOVT_ASSIGN_NUMBER, 255, m_GOVT_ASSIGN_NUMBER)                                         \
    X(TEXT, GEOLOGIC_PROVINCE, 255, m_GEOLOGIC_PROVINCE)                                           \
    X(TIMESTAMP, FINAL_DRILL_DATE, 0, m_FINAL_DRILL_DATE)                                          \
    X(TEXT, FIELD_POOL_WILDCAT, 255, m_FIELD_POOL_WILDCAT)                                         \
    X(TEXT, FAULTED_IND, 255, m_FAULTED_IND)                                                       \
    X(TEXT, ELEVATION_REF, 255, m_ELEVATION_REF)                                                   \
    X(NUMBER, DRILL_TOTAL_DEPTH, 2, m_DRILL_TOTAL_DEPTH)                                           \
    X(TEXT, DISTRICT_NUMBER, 255, m_DISTRICT_NUMBER)                                               \
    X(NUMBER, CONFIDLTY_DEPTH, 0, m_CONFIDLTY_DEPTH)                                               \
    X(NUMBER, CASING_FLANGE_ELEV, 0, m_CASING_FLANGE_ELEV)                                         \
    X(NUMBER, CONFIDENCE_INDEX, 0, m_CONFIDENCE_INDEX)                                             \
    X(TEXT, CLASS, 255, m_CLASS)                                                                   \
    X(NUMBER, CUT, 0, m_CUT)                                                                       \
    X(NUMBER, FILL, 0, m_FILL)                                                                     \
    X(NUMBER, KB_TO_GROUND, 0, m_KB_TO_GROUND)                                                     \
    X(NUMBER, STEEL_LINE_DEPTH, 2, m_STEEL_LINE_DEPTH)                                             \
    X(NUMBER, STEEL_LINE_TVD, 2, m_STEEL_LINE_TVD)                                                 \
    X(NUMBER, LOGGER_DEPTH, 2, m_LOGGER_DEPTH)                                                     \
    X(NUMBER, LOGGER_TVD, 2, m_LOGGER_TVD)                                                         \
    X(TEXT, REMARK, 40000, m_REMARK)                                                               \
    X(TEXT, WELL_STATUS, 255, m_WELL_STATUS)                                                       \
    X(NUMBER, UTM_NORTH, 2, m_UTM_NORTH)                                                           \
    X(NUMBER, UTM_EAST, 2, m_UTM_EAST)                                                             \
    X(TEXT, HOLE_ID, 255, m_HOLE_ID)                                                               \
    X(TEXT, ICP_LONGITUDE, 255, m_ICP_LONGITUDE)                                                   \
    X(TEXT, ICP_LATITUDE, 255, m_ICP_LATITUDE)                                                     \
    X(TEXT, ICP_NS, 255, m_ICP_NS)                                                                 \
    X(TEXT, ICP_EW, 255, m_ICP_EW)                                                                 \
    X(NUMBER, RIG_NO, 0, m_RIG_NO)                                                                 \
    X(TEXT, SURFACE_LOCATION, 255, m_SURFACE_LOCATION)

// UWI is the only TEXT entry; the rest are TOP and BASE print depths for VERT, BUILD, HORZ and
// TODAY, all NUMBER entries sized 2. The list has no ID entry, and the class declares no
// BuildKeyFilter.
#define KV_WELL_SECTION_COLUMNS(X)                                                                 \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, VERT_PRINT_TOP_DEPTH, 2, m_VERT_PRINT_TOP_DEPTH)                                     \
    X(NUMBER, VERT_PRINT_BASE_DEPTH, 2, m_VERT_PRINT_BASE_DEPTH)                                   \
    X(NUMBER, BUILD_PRINT_TOP_DEPTH, 2, m_BUILD_PRINT_TOP_DEPTH)                                   \
    X(NUMBER, BUILD_PRINT_BASE_DEPTH, 2, m_BUILD_PRINT_BASE_DEPTH)                                 \
    X(NUMBER, HORZ_PRINT_TOP_DEPTH, 2, m_HORZ_PRINT_TOP_DEPTH)                                     \
    X(NUMBER, HORZ_PRINT_BASE_DEPTH, 2, m_HORZ_PRINT_BASE_DEPTH)                                   \
    X(NUMBER, TODAY_PRINT_TOP_DEPTH, 2, m_TODAY_PRINT_TOP_DEPTH)                                   \
    X(NUMBER, TODAY_PRINT_BASE_DEPTH, 2, m_TODAY_PRINT_BASE_DEPTH)

// ID is TEXT here, while the casing-string and formation lists hold it as NUMBER; only a NUMBER ID
// matches the CFormattedNumber that AssignNextIDFrom fills. BASE_DEPTH binds before TOP_DEPTH.
// CEMENT_BLEND and REMARK are the entries sized 40000, and PLUG_DOWN_DATE and PLUG_FELT_DATE are
// the TIMESTAMP entries.
#define KV_WELL_ABANDONMENT_PLUG_COLUMNS(X)                                                        \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, ID, 255, m_ID)                                                                         \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, CEMENT_AMOUNT, 2, m_CEMENT_AMOUNT)                                                   \
    X(NUMBER, CEMENT_VOLUME, 2, m_CEMENT_VOLUME)                                                   \
    X(NUMBER, CEMENT_DENSITY, 0, m_CEMENT_DENSITY)                                                 \
    X(TEXT, CEMENT_BLEND, 40000, m_CEMENT_BLEND)                                                   \
    X(TIMESTAMP, PLUG_DOWN_DATE, 0, m_PLUG_DOWN_DATE)                                              \
    X(TEXT, LOGGING_COMPANY, 255, m_LOGGING_COMPANY)                                               \
    X(TEXT, LOGGING_REP, 255, m_LOGGING_REP)                                                       \
    X(NUMBER, PLUG_FELT_DEPTH, 0, m_PLUG_FELT_DEPTH)                                               \
    X(TIMESTAMP, PLUG_FELT_DATE, 0, m_PLUG_FELT_DATE)                                              \
    X(TEXT, REMARK, 40000, m_REMARK)

// ID is NUMBER, as in the formation list. JOINTS, CEMENT_REMARK and REMARK are sized 40000, and
// CASING_DATE and PLUG_DOWN_DATE are the TIMESTAMP entries. The entries from DISPLAY_DEPTH through
// VIEW_SCALE follow the remarks at the end of the bind order.
#define KV_WELL_CASING_STRING_COLUMNS(X)                                                           \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, ID, 0, m_ID)                                                                         \
    X(TEXT, OBJ_TYPE, 255, m_OBJ_TYPE)                                                             \
    X(NUMBER, CASING_SIZE, 2, m_CASING_SIZE)                                                       \
    X(NUMBER, HOLE_SIZE, 2, m_HOLE_SIZE)                                                           \
    X(TEXT, JOINTS, 40000, m_JOINTS)                                                               \
    X(NUMBER, JOINT_TOTAL, 0, m_JOINT_TOTAL)                                                       \
    X(NUMBER, LANDED_DEPTH, 2, m_LANDED_DEPTH)                                                     \
    X(TIMESTAMP, CASING_DATE, 0, m_CASING_DATE)                                                    \
    X(TIMESTAMP, PLUG_DOWN_DATE, 0, m_PLUG_DOWN_DATE)                                              \
    X(TEXT, CEMENT_REMARK, 40000, m_CEMENT_REMARK)                                                 \
    X(TEXT, REMARK, 40000, m_REMARK)                                                               \
    X(NUMBER, DISPLAY_DEPTH, 2, m_DISPLAY_DEPTH)                                                   \
    X(TEXT, SHOW_TEXT, 255, m_SHOW_TEXT)                                                           \
    X(TEXT, TEXT_ALIGN, 255, m_TEXT_ALIGN)                                                         \
    X(TEXT, SHOW_LEFT, 255, m_SHOW_LEFT)                                                           \
    X(TEXT, SHOW_RIGHT, 255, m_SHOW_RIGHT)                                                         \
    X(TEXT, ABRV, 255, m_ABRV)                                                                     \
    X(NUMBER, POSX, 2, m_POSX)                                                                     \
    X(NUMBER, VIEW_SCALE, 0, m_VIEW_SCALE)

// The first four entries, UWI, RUN_NO, TEST_NO and TEST_TYPE, appear with the same kinds and sizes
// at the head of KV_WELL_TEST_PERIOD_COLUMNS. TOOL_CHASED_DISTANCE is the list's only NUMTEXT
// entry. The six entries from STRING_EQUIPMENTS to GENERAL_REMARK are all TEXT sized 40000.
// TEST_DATE is the only TIMESTAMP entry.
#define KV_WELL_FORMATION_TEST_COLUMNS(X)                                                          \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, RUN_NO, 0, m_RUN_NO)                                                                 \
    X(TEXT, TEST_NO, 255, m_TEST_NO)                                                               \
    X(TEXT, TEST_TYPE, 255, m_TEST_TYPE)                                                           \
    X(TIMESTAMP, TEST_DATE, 0, m_TEST_DATE)                                                        \
    X(TEXT, MISRUN_IND, 255, m_MISRUN_IND)                                                         \
    X(TEXT, CLOSE_CHAMBER_COMPANY, 255, m_CLOSE_CHAMBER_COMPANY)                                   \
    X(TEXT, CLOSE_CHAMBER_REP, 255, m_CLOSE_CHAMBER_REP)                                           \
    X(TEXT, REPORT_TOP_FORMATION, 255, m_REPORT_TOP_FORMATION)                                     \
    X(TEXT, REPORT_BOTTOM_FORMATION, 255, m_REPORT_BOTTOM_FORMATION)                               \
    X(NUMBER, REPORT_TEMP, 2, m_REPORT_TEMP)                                                       \
    X(NUMBER, TOP_DEPTH, 2, m_TOP_DEPTH)                                                           \
    X(NUMBER, TOP_TVD, 2, m_TOP_TVD)                                                               \
    X(NUMBER, BASE_DEPTH, 2, m_BASE_DEPTH)                                                         \
    X(NUMBER, BASE_TVD, 2, m_BASE_TVD)                                                             \
    X(NUMBER, TOTAL_DEPTH, 2, m_TOTAL_DEPTH)                                                       \
    X(NUMBER, TOTAL_TVD, 2, m_TOTAL_TVD)                                                           \
    X(TEXT, TESTING_COMPANY, 255, m_TESTING_COMPANY)                                               \
    X(TEXT, TESTING_COMPANY_REP, 255, m_TESTING_COMPANY_REP)                                       \
    X(TEXT, TRUCK_NUMBER, 255, m_TRUCK_NUMBER)                                                     \
    X(TEXT, HOLE_CONDITIONS, 255, m_HOLE_CONDITIONS)                                               \
    X(NUMTEXT, TOOL_CHASED_DISTANCE, 1, m_TOOL_CHASED_DISTANCE)                                    \
    X(NUMBER, MUD_DROP, 2, m_MUD_DROP)                                                             \
    X(TEXT, STRING_EQUIPMENTS, 40000, m_STRING_EQUIPMENTS)                                         \
    X(TEXT, CUSHIONS, 40000, m_CUSHIONS)                                                           \
    X(TEXT, MUDS, 40000, m_MUDS)                                                                   \
    X(TEXT, FLUID_REC_REMARK, 40000, m_FLUID_REC_REMARK)                                           \
    X(TEXT, FLUID_REC_ANAL_REMARK, 40000, m_FLUID_REC_ANAL_REMARK)                                 \
    X(TEXT, GENERAL_REMARK, 40000, m_GENERAL_REMARK)

// The first four entries match those of the formation-test list. PERIOD_OBS_NO follows them,
// FLOW_RATES is the only entry sized 40000, and the list has no TIMESTAMP entry.
#define KV_WELL_TEST_PERIOD_COLUMNS(X)                                                             \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, RUN_NO, 0, m_RUN_NO)                                                                 \
    X(TEXT, TEST_NO, 255, m_TEST_NO)                                                               \
    X(TEXT, TEST_TYPE, 255, m_TEST_TYPE)                                                           \
    X(NUMBER, PERIOD_OBS_NO, 0, m_PERIOD_OBS_NO)                                                   \
    X(TEXT, PERIOD_TYPE, 255, m_PERIOD_TYPE)                                                       \
    X(NUMBER, DURATION, 0, m_DURATION)                                                             \
    X(NUMBER, START_PRESSURE, 2, m_START_PRESSURE)                                                 \
    X(NUMBER, END_PRESSURE, 2, m_END_PRESSURE)                                                     \
    X(TEXT, SURFACE_CHOKE_TYPE, 255, m_SURFACE_CHOKE_TYPE)                                         \
    X(NUMBER, SURFACE_CHOKE_DIAM, 2, m_SURFACE_CHOKE_DIAM)                                         \
    X(TEXT, FLOW_RATE_UNITS, 255, m_FLOW_RATE_UNITS)                                               \
    X(TEXT, FLOW_RATES, 40000, m_FLOW_RATES)                                                       \
    X(TEXT, FLOW_DESC, 255, m_FLOW_DESC)

// The list has no ID entry. UWI and LOG_ID are TEXT entries ahead of the two NUMBER entries
// LINKDEPTH and LINKXPOS, followed by three TEXT link entries sized 255. CLinksSet::m_fileData is
// not in this list, so it is neither bound nor described.
#define KV_LINKS_COLUMNS(X)                                                                        \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, LOG_ID, 255, m_LOG_ID)                                                                 \
    X(NUMBER, LINKDEPTH, 2, m_LINKDEPTH)                                                           \
    X(NUMBER, LINKXPOS, 2, m_LINKXPOS)                                                             \
    X(TEXT, LINK_PATH, 255, m_LINK_PATH)                                                           \
    X(TEXT, LINK_FILE, 255, m_LINK_FILE)                                                           \
    X(TEXT, LINK_REMARK, 255, m_LINK_REMARK)

// ID is a NUMBER entry, filled by CFormationSet::AssignNextID with the highest ID of the same UWI
// plus 1. ALIGNMENT is NUMTEXT here but TEXT in the survey-point list. AGE is the only entry sized
// 3, EVALUATION and CONCLUSION are the entries sized 40000, and the list has no TIMESTAMP entry.
#define KV_FORMATION_COLUMNS(X)                                                                    \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(NUMBER, ID, 0, m_ID)                                                                         \
    X(TEXT, ERA, 255, m_ERA)                                                                       \
    X(TEXT, SERIES, 255, m_SERIES)                                                                 \
    X(TEXT, PERIOD, 255, m_PERIOD)                                                                 \
    X(TEXT, STAGE, 255, m_STAGE)                                                                   \
    X(NUMBER, AGE, 3, m_AGE)                                                                       \
    X(TEXT, FORMATION_GROUP, 255, m_FORMATION_GROUP)                                               \
    X(TEXT, FORMATION, 255, m_FORMATION)                                                           \
    X(TEXT, MEMBER, 255, m_MEMBER)                                                                 \
    X(TEXT, SHORT_GROUP, 255, m_SHORT_GROUP)                                                       \
    X(TEXT, SHORT_FORMATION, 255, m_SHORT_FORMATION)                                               \
    X(TEXT, SHORT_MEMBER, 255, m_SHORT_MEMBER)                                                     \
    X(TEXT, BOUNDARY_TYPE, 255, m_BOUNDARY_TYPE)                                                   \
    X(TEXT, FAULT_TYPE, 255, m_FAULT_TYPE)                                                         \
    X(NUMBER, PROGNOSIS_TOP_TVD, 2, m_PROGNOSIS_TOP_TVD)                                           \
    X(NUMBER, SAMPLE_TOP_MD, 2, m_SAMPLE_TOP_MD)                                                   \
    X(NUMBER, SAMPLE_TOP_TVD, 2, m_SAMPLE_TOP_TVD)                                                 \
    X(NUMBER, LOG_TOP_MD, 2, m_LOG_TOP_MD)                                                         \
    X(NUMBER, LOG_TOP_TVD, 2, m_LOG_TOP_TVD)                                                       \
    X(NUMBER, DISPLAY_DEPTH, 2, m_DISPLAY_DEPTH)                                                   \
    X(NUMTEXT, ALIGNMENT, 0, m_ALIGNMENT)                                                          \
    X(NUMBER, SEQ_NO, 0, m_SEQ_NO)                                                                 \
    X(TEXT, EVALUATION, 40000, m_EVALUATION)                                                       \
    X(TEXT, CONCLUSION, 40000, m_CONCLUSION)                                                       \
    X(NUMBER, THICKNESS, 2, m_THICKNESS)                                                           \
    X(NUMBER, DISPLAY_TYPE, 0, m_DISPLAY_TYPE)                                                     \
    X(NUMBER, POSX, 2, m_POSX)                                                                     \
    X(NUMBER, TVD_THICKNESS, 2, m_TVD_THICKNESS)                                                   \
    X(NUMBER, DISPLAY, 0, m_DISPLAY)                                                               \
    X(NUMBER, CLR, 0, m_CLR)

// The highest ID of the rows the filter selects.
#define KV_FORMATION_MAX_ID_COLUMNS(X) X(NUMBER, MAX(ID), 0, m_MAX_ID)

// ID is TEXT. The constructor presets VERT_SECTION_PLANE to 6 and PROGNOSIS, the last entry, to
// "N". The KICK_OFF_ and TIE_IN_ entries, with their TEXT longitude, latitude, NS and EW, are
// separate columns from the later NUMBER entries KICKOFF_INC through TIEIN_INC and DLSC, all of
// which are sized 5. SURVEY_DATE is the only TIMESTAMP entry, and REMARK the only entry sized
// 40000.
#define KV_DIRECTIONAL_SURVEY_COLUMNS(X)                                                           \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, ID, 255, m_ID)                                                                         \
    X(TEXT, SURVEY_COMPANY, 255, m_SURVEY_COMPANY)                                                 \
    X(TEXT, DIRECTIONAL_DRILLER, 255, m_DIRECTIONAL_DRILLER)                                       \
    X(TEXT, MWD_HAND, 255, m_MWD_HAND)                                                             \
    X(TEXT, SURVEY_TYPE, 255, m_SURVEY_TYPE)                                                       \
    X(TEXT, SURVEY_MODE, 255, m_SURVEY_MODE)                                                       \
    X(TIMESTAMP, SURVEY_DATE, 0, m_SURVEY_DATE)                                                    \
    X(TEXT, CALCULATION_METHOD, 255, m_CALCULATION_METHOD)                                         \
    X(NUMBER, VERT_SECTION_PLANE, 2, m_VERT_SECTION_PLANE)                                         \
    X(NUMBER, KICK_OFF_DEPTH, 2, m_KICK_OFF_DEPTH)                                                 \
    X(NUMBER, KICK_OFF_TVD, 2, m_KICK_OFF_TVD)                                                     \
    X(TEXT, KICK_OFF_LONGITUDE, 255, m_KICK_OFF_LONGITUDE)                                         \
    X(TEXT, KICK_OFF_LATITUDE, 255, m_KICK_OFF_LATITUDE)                                           \
    X(TEXT, KICK_OFF_NS, 255, m_KICK_OFF_NS)                                                       \
    X(TEXT, KICK_OFF_EW, 255, m_KICK_OFF_EW)                                                       \
    X(NUMBER, TIE_IN_DEPTH, 2, m_TIE_IN_DEPTH)                                                     \
    X(NUMBER, TIE_IN_TVD, 2, m_TIE_IN_TVD)                                                         \
    X(TEXT, TIE_IN_LONGITUDE, 255, m_TIE_IN_LONGITUDE)                                             \
    X(TEXT, TIE_IN_LATITUDE, 255, m_TIE_IN_LATITUDE)                                               \
    X(TEXT, TIE_IN_NS, 255, m_TIE_IN_NS)                                                           \
    X(TEXT, TIE_IN_EW, 255, m_TIE_IN_EW)                                                           \
    X(TEXT, REMARK, 40000, m_REMARK)                                                               \
    X(NUMBER, KICKOFF_INC, 5, m_KICKOFF_INC)                                                       \
    X(NUMBER, KICKOFF_AZ, 5, m_KICKOFF_AZ)                                                         \
    X(NUMBER, KICKOFF_E, 5, m_KICKOFF_E)                                                           \
    X(NUMBER, KICKOFF_N, 5, m_KICKOFF_N)                                                           \
    X(NUMBER, KICKOFF_VSEC, 5, m_KICKOFF_VSEC)                                                     \
    X(NUMBER, KICKOFF_DOGLEG, 5, m_KICKOFF_DOGLEG)                                                 \
    X(NUMBER, TIEIN_DOGLEG, 5, m_TIEIN_DOGLEG)                                                     \
    X(NUMBER, TIEIN_VSEC, 5, m_TIEIN_VSEC)                                                         \
    X(NUMBER, TIEIN_N, 5, m_TIEIN_N)                                                               \
    X(NUMBER, TIEIN_E, 5, m_TIEIN_E)                                                               \
    X(NUMBER, TIEIN_AZ, 5, m_TIEIN_AZ)                                                             \
    X(NUMBER, TIEIN_INC, 5, m_TIEIN_INC)                                                           \
    X(NUMBER, DLSC, 5, m_DLSC)                                                                     \
    X(TEXT, TVD_ID, 255, m_TVD_ID)                                                                 \
    X(TEXT, USER_CALC, 255, m_USER_CALC)                                                           \
    X(TEXT, USER_CALC_METHOD, 255, m_USER_CALC_METHOD)                                             \
    X(TEXT, USER_CALC_FROM, 255, m_USER_CALC_FROM)                                                 \
    X(TEXT, PROGNOSIS, 255, m_PROGNOSIS)

// DIR_SURVEY_ID is TEXT sized 255, the same kind and size as ID in KV_DIRECTIONAL_SURVEY_COLUMNS.
// DEVIATION_ANGLE and DEVIATION_AZIMUTH are the entries sized 6, and the list has no TIMESTAMP
// entry.
#define KV_DIRECTIONAL_SURVEY_POINT_COLUMNS(X)                                                     \
    X(TEXT, UWI, 255, m_UWI)                                                                       \
    X(TEXT, DIR_SURVEY_ID, 255, m_DIR_SURVEY_ID)                                                   \
    X(NUMBER, MEASURED_DEPTH, 2, m_MEASURED_DEPTH)                                                 \
    X(NUMBER, TV_DEPTH, 2, m_TV_DEPTH)                                                             \
    X(TEXT, DERIVED_IND, 255, m_DERIVED_IND)                                                       \
    X(NUMBER, DEVIATION_N, 2, m_DEVIATION_N)                                                       \
    X(NUMBER, DEVIATION_E, 2, m_DEVIATION_E)                                                       \
    X(NUMBER, DEVIATION_ANGLE, 6, m_DEVIATION_ANGLE)                                               \
    X(NUMBER, DEVIATION_AZIMUTH, 6, m_DEVIATION_AZIMUTH)                                           \
    X(NUMBER, DOG_LEG_SERVERITY, 2, m_DOG_LEG_SERVERITY)                                           \
    X(TEXT, N_S_DIR, 255, m_N_S_DIR)                                                               \
    X(NUMBER, VERTICAL_SECTION, 2, m_VERTICAL_SECTION)                                             \
    X(TEXT, E_W_DIR, 255, m_E_W_DIR)                                                               \
    X(NUMBER, DISPLAY_DEPTH, 2, m_DISPLAY_DEPTH)                                                   \
    X(TEXT, ALIGNMENT, 255, m_ALIGNMENT)                                                           \
    X(TEXT, MISRUN, 255, m_MISRUN)                                                                 \
    X(NUMBER, POSX, 2, m_POSX)

// Every entry is TEXT sized 255 except INSTALL_DATE, which is a TIMESTAMP; the list has no NUMBER
// entry.
#define KV_SYSTEM_SETUP_COLUMNS(X)                                                                 \
    X(TEXT, KVDM_VERSION_NO, 255, m_KVDM_VERSION_NO)                                               \
    X(TIMESTAMP, INSTALL_DATE, 0, m_INSTALL_DATE)                                                  \
    X(TEXT, INSTALL_SITE, 255, m_INSTALL_SITE)                                                     \
    X(TEXT, INSTALL_STATUS, 255, m_INSTALL_STATUS)                                                 \
    X(TEXT, MEASURE_UNITS, 255, m_MEASURE_UNITS)                                                   \
    X(TEXT, STATION_ID, 255, m_STATION_ID)

// Well header rows of table KV_WELL. Beyond the generated members, the class declares archive
// transfer, a key filter, captions for two columns, and the row's UWI and name. Its constructor
// presets number members to -1, except UTM_NORTH, UTM_EAST and RIG_NO, which start blank.
class CWellSet : public CExtRecordset
{
public:
    // The default nullptr lets a set be built without a connection and given m_pDatabase
    // afterwards, as CFormationSet::AssignNextID does with its max set; explicit keeps a bare
    // CDatabase pointer from converting into a set.
    explicit CWellSet(CDatabase* pDatabase = nullptr);
    // The table name becomes the result of GetDefaultSQL and KV_DEFAULT_CONNECT becomes the
    // default connection, the same for every class here; the column descriptions are one static
    // array shared by all CWellSet objects.
    KV_RECORD_CLASS(KV_WELL_COLUMNS, "KV_WELL")
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    // Captions of the two columns whose names do not say what they hold.
    CString GetFieldLabel(const CString& strColumn) override;
    // UWI and WELL_NAME of the current row are returned as the members hold them, with no
    // trimming.
    CString GetRowUWI() override { return m_UWI; }
    CString GetRowName() override { return m_WELL_NAME; }
};

// Print-depth rows of KV_WELL_SECTION. Only the generated members and archive transfer are
// declared, with no key filter.
class CWellSectionSet : public CExtRecordset
{
public:
    explicit CWellSectionSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_WELL_SECTION_COLUMNS, "KV_WELL_SECTION")
    void Serialize(CArchive& ar) override;
};

// Abandonment plug rows of KV_WELL_ABANDONMENT_PLUG. Its ID is TEXT, and the class declares no
// AssignNextID.
class CAbandonmentPlugSet : public CExtRecordset
{
public:
    explicit CAbandonmentPlugSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_WELL_ABANDONMENT_PLUG_COLUMNS, "KV_WELL_ABANDONMENT_PLUG")
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;
};

// Casing string rows of KV_WELL_CASING_STRING. Its ID is NUMBER, yet, unlike CFormationSet, the
// class declares no AssignNextID of its own.
class CCasingStringSet : public CExtRecordset
{
public:
    // No presets follow KV_INIT_COLUMNS in this constructor, unlike those of CWellSet and
    // CDirSurveySet.
    explicit CCasingStringSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_WELL_CASING_STRING_COLUMNS, "KV_WELL_CASING_STRING")
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;
};

// Formation test rows of KV_WELL_FORMATION_TEST. Its first four columns have the same names, kinds
// and sizes as those of CWellTestPeriodSet.
class CWellTestSet : public CExtRecordset
{
public:
    explicit CWellTestSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_WELL_FORMATION_TEST_COLUMNS, "KV_WELL_FORMATION_TEST")
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;
};

// Test period rows of KV_WELL_TEST_PERIOD, declared like CWellTestSet with archive transfer and a
// key filter.
class CWellTestPeriodSet : public CExtRecordset
{
public:
    explicit CWellTestPeriodSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_WELL_TEST_PERIOD_COLUMNS, "KV_WELL_TEST_PERIOD")
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;
};

// Link rows of KV_LINKS. m_fileData sits outside the column list, so DoFieldExchange never touches
// it, and the class declares no ID numbering.
class CLinksSet : public CExtRecordset
{
public:
    explicit CLinksSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_LINKS_COLUMNS, "KV_LINKS")
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    // The contents of the linked file while a row travels through a transfer archive.
    CArray<BYTE, BYTE> m_fileData;
};

// Formation top rows of KV_FORMATION. AssignNextID numbers rows within a UWI, and m_mapLastIDByUWI
// keeps state outside the columns, so it is neither bound nor exchanged.
class CFormationSet : public CExtRecordset
{
public:
    explicit CFormationSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_FORMATION_COLUMNS, "KV_FORMATION")
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    // Gives the current row the next free ID of its well: the highest stored ID plus 1, or 1.
    // Returns FALSE, ID unchanged, when the highest ID cannot be read (a box reports a database
    // error).
    BOOL AssignNextID() override;
    // Of the classes here, only this one and CDirSurveyPointSet override QueryMode, and both
    // return SharedQueryMode().
    int QueryMode() override { return SharedQueryMode(); }

    // Well UWI -> ID text last given to a formation row of that well while archive blocks load.
    CMapStringToString m_mapLastIDByUWI;
};

// Reads KV_FORMATION through the single column MAX(ID) into m_MAX_ID; the caller sets its
// connection, filter and parameters before AssignNextIDFrom opens it. When the filter matches no
// rows, MAX(ID) is NULL, GetValueOr(0) gives 0, and the next ID comes out as 1.
class CFormationMaxIDSet : public CExtRecordset
{
public:
    explicit CFormationMaxIDSet(CDatabase* pDatabase = nullptr);
    // The table name is the same as CFormationSet's, so both sets query KV_FORMATION and differ
    // only in their column lists.
    KV_RECORD_CLASS(KV_FORMATION_MAX_ID_COLUMNS, "KV_FORMATION")
};

// Directional survey headers of KV_DIRECTIONAL_SURVEY. The class declares archive transfer and a
// key filter but no ID numbering, since its ID is TEXT.
class CDirSurveySet : public CExtRecordset
{
public:
    explicit CDirSurveySet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_DIRECTIONAL_SURVEY_COLUMNS, "KV_DIRECTIONAL_SURVEY")
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;
};

// Survey point rows of KV_DIRECTIONAL_SURVEY_POINT, carrying DIR_SURVEY_ID beside UWI and
// declaring archive transfer and a key filter.
class CDirSurveyPointSet : public CExtRecordset
{
public:
    explicit CDirSurveyPointSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_DIRECTIONAL_SURVEY_POINT_COLUMNS, "KV_DIRECTIONAL_SURVEY_POINT")
    void Serialize(CArchive& ar) override;
    void BuildKeyFilter() override;

    int QueryMode() override { return SharedQueryMode(); }
};

// The set-up row of KV_SYSTEM_SETUP. Only the generated members are declared, with no archive
// transfer, key filter or row name.
class CSystemSetupSet : public CExtRecordset
{
public:
    explicit CSystemSetupSet(CDatabase* pDatabase = nullptr);
    KV_RECORD_CLASS(KV_SYSTEM_SETUP_COLUMNS, "KV_SYSTEM_SETUP")
};
