/*
 * Exercises the date helpers: FormatDate and FormatDateTime render a TIMESTAMP_STRUCT by a named
 * format into a CString, ParseDateTime and ParseDateString read text back into one,
 * GetTodayTimestamp gives today at midnight, and ToOracleDate rewrites "MMM D, YYYY" text. Two
 * local helpers build dates and print every field, so each expectation checks the whole struct,
 * fraction included. The tables show which format names are known, which dates are out of range,
 * and that a failed parse leaves the date fully zeroed.
 */
#include "database/DateHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Value-initialises the struct first, so fraction is always 0 and any omitted time part defaults
// to midnight; each cast narrows to the field's own type.
TIMESTAMP_STRUCT MakeDate(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    TIMESTAMP_STRUCT ts{};
    ts.year = static_cast<decltype(ts.year)>(y);
    ts.month = static_cast<decltype(ts.month)>(mo);
    ts.day = static_cast<decltype(ts.day)>(d);
    ts.hour = static_cast<decltype(ts.hour)>(h);
    ts.minute = static_cast<decltype(ts.minute)>(mi);
    ts.second = static_cast<decltype(ts.second)>(s);
    return ts;
}

// Prints all seven fields unpadded, e.g. 5 March 2019 at midnight gives "2019-3-5 0:0:0.0", so a
// comparison also catches a stray time or fraction.
std::string Fields(const TIMESTAMP_STRUCT& ts)
{
    return std::to_string(ts.year) + "-" + std::to_string(ts.month) + "-" + std::to_string(ts.day) +
           " " + std::to_string(ts.hour) + ":" + std::to_string(ts.minute) + ":" +
           std::to_string(ts.second) + "." + std::to_string(ts.fraction);
}

// One named format with the expected FormatDate and FormatDateTime output for the same timestamp.
struct FormatCase
{
    const char* format;
    const char* date;
    const char* dateTime;
};

TEST(DateHelperTests, FormatsEveryNamedForm)
{
    const TIMESTAMP_STRUCT ts = MakeDate(2019, 3, 5, 7, 8, 9);
    // The YY forms still print four year digits, dates pad single digits with a space (" 3/ 5"),
    // and only MM/DD/YYYY writes a zero-padded 07:08:09 time; the other forms add two spaces and a
    // space-padded " 7: 8: 9".
    const FormatCase cases[] = {
        {"MMM DD, YYYY", "Mar 5, 2019", "Mar 5, 2019  7: 8: 9"},
        {"MMM DD, YY", "Mar 5, 2019", "Mar 5, 2019  7: 8: 9"},
        {"MMM DD", "Mar 5", "Mar 5  7: 8: 9"},
        {"MM/DD/YYYY", " 3/ 5/2019", " 3/ 5/2019 07:08:09"},
        {"MM/DD/YY", " 3/ 5/2019", " 3/ 5/2019 07:08:09"},
        {"MM/DD", " 3/ 5", " 3/ 5  7: 8: 9"},
        {"DD", " 5", " 5  7: 8: 9"},
    };
    for (const FormatCase& c : cases)
    {
        SCOPED_TRACE(c.format);
        // Seeding the text shows each call replaces it rather than appending to it.
        CString strDate = "unchanged";
        EXPECT_TRUE(FormatDate(ts, strDate, c.format));
        EXPECT_EQ(std::string(strDate), c.date);
        CString strDateTime = "unchanged";
        EXPECT_TRUE(FormatDateTime(ts, strDateTime, c.format));
        EXPECT_EQ(std::string(strDateTime), c.dateTime);
    }
}

// Format names are matched exactly: the lower-case spelling and an ISO-style name are unknown, and
// for those both formatters return TRUE yet leave the text as it was.
TEST(DateHelperTests, UnknownFormatNameLeavesTextAndSucceeds)
{
    CString strText = "kept";
    EXPECT_TRUE(FormatDate(MakeDate(2019, 3, 5), strText, "mm/dd/yyyy"));
    EXPECT_TRUE(FormatDateTime(MakeDate(2019, 3, 5), strText, "YYYY-MM-DD"));
    EXPECT_EQ(std::string(strText), "kept");
}

TEST(DateHelperTests, UnprintableDatesAreRefusedWithoutTouchingTheText)
{
    // Years 999 and 10000 fall outside the four-digit range, months 0 and 13 and days 0 and 32
    // outside theirs, and the all-zero struct fails on every field.
    const TIMESTAMP_STRUCT bad[] = {
        MakeDate(999, 3, 5),  MakeDate(10000, 3, 5), MakeDate(2019, 0, 5), MakeDate(2019, 13, 5),
        MakeDate(2019, 3, 0), MakeDate(2019, 3, 32), TIMESTAMP_STRUCT{}};
    for (const TIMESTAMP_STRUCT& ts : bad)
    {
        SCOPED_TRACE(Fields(ts));
        CString strText = "kept";
        EXPECT_FALSE(FormatDate(ts, strText, "MMM DD, YYYY"));
        EXPECT_FALSE(FormatDateTime(ts, strText, "MM/DD/YYYY"));
        EXPECT_EQ(std::string(strText), "kept");
    }
}

struct ParseCase
{
    const char* text;
    const char* format;
    bool ok;
    const char* fields; // what the date holds afterwards
};

TEST(DateHelperTests, ParseDateTimeTable)
{
    // The print of an all-zero struct, expected after every failed parse.
    const char* zero = "0-0-0 0:0:0.0";
    // Month names match without regard to case but must be exactly three letters followed by a
    // comma; an optional HH:MM time is read while seconds are dropped; 2000 is a leap year and
    // 1900 is not; separators must be those of the format; and a lower-case format name fails
    // here, where formatting with it succeeded.
    const ParseCase cases[] = {
        {"Mar 5, 2019", "MMM DD, YYYY", true, "2019-3-5 0:0:0.0"},
        {"mar 5, 2019", "MMM DD, YYYY", true, "2019-3-5 0:0:0.0"},
        {"MAR 5, 2019 14:30", "MMM DD, YYYY", true, "2019-3-5 14:30:0.0"},
        {"Mrz 5, 2019", "MMM DD, YYYY", false, zero},
        {"March 5, 2019", "MMM DD, YYYY", false, zero},
        {"Mar 5 2019", "MMM DD, YYYY", false, zero},
        {"3/5/2019", "MM/DD/YYYY", true, "2019-3-5 0:0:0.0"},
        {" 3/ 5/2019 07:08", "MM/DD/YYYY", true, "2019-3-5 7:8:0.0"},
        {"2/29/2000", "MM/DD/YYYY", true, "2000-2-29 0:0:0.0"},
        {"2/29/1900", "MM/DD/YYYY", false, zero},
        {"2/29/1500", "MM/DD/YYYY", true, "1500-2-29 0:0:0.0"},
        {"2/29/2019", "MM/DD/YYYY", false, zero},
        {"2/30/2000", "MM/DD/YYYY", false, zero},
        {"4/31/2019", "MM/DD/YYYY", false, zero},
        {"6/31/2019", "MM/DD/YYYY", false, zero},
        {"9/31/2019", "MM/DD/YYYY", false, zero},
        {"11/31/2019", "MM/DD/YYYY", false, zero},
        {"12/31/2019", "MM/DD/YYYY", true, "2019-12-31 0:0:0.0"},
        {"3/5", "MM/DD/YYYY", false, zero},
        {"3/5/999", "MM/DD/YYYY", false, zero},
        {"3/5/10000", "MM/DD/YYYY", false, zero},
        {"13/5/2019", "MM/DD/YYYY", false, zero},
        {"3/0/2019", "MM/DD/YYYY", false, zero},
        {"3/-5/2019", "MM/DD/YYYY", false, zero},
        {"2019/03/05 14:30", "YYYY/MM/DD", true, "2019-3-5 14:30:0.0"},
        {"2019/03/05 14:30:45", "YYYY/MM/DD", true, "2019-3-5 14:30:0.0"},
        {"2019/03/05 24:00", "YYYY/MM/DD", false, zero},
        {"2019/03/05 23:60", "YYYY/MM/DD", false, zero},
        {"2019/03/05 -1:30", "YYYY/MM/DD", false, zero},
        {"2019-03-05", "YYYY/MM/DD", false, zero},
        {"03-05-2019", "MM-DD-YYYY", true, "2019-3-5 0:0:0.0"},
        {"2019-03-05 06:07", "YYYY-MM-DD", true, "2019-3-5 6:7:0.0"},
        {"05/03/2019", "DD/MM/YYYY", true, "2019-3-5 0:0:0.0"},
        {"3/5/2019", "mm/dd/yyyy", false, zero},
        {"", "MM/DD/YYYY", false, zero},
        {"garbage", "YYYY-MM-DD", false, zero},
        // Numbers and words longer than any date field are cut off, never read on and on.
        {"00000000000000000003/5/2019", "MM/DD/YYYY", false, zero},
        {"99999999999999999999/5/2019", "MM/DD/YYYY", false, zero},
        {"Maaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaar 5, 2019", "MMM DD, YYYY",
         false, zero},
    };
    for (const ParseCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.format) + " <" + c.text + ">");
        // The nonzero seed, fraction included, shows that success rewrites every field and failure
        // clears every field rather than leaving old values.
        TIMESTAMP_STRUCT ts = MakeDate(1, 2, 3, 4, 5, 6);
        ts.fraction = 7;
        EXPECT_EQ(ParseDateTime(c.text, ts, c.format) != FALSE, c.ok);
        EXPECT_EQ(Fields(ts), c.fields);
    }
}

TEST(DateHelperTests, ParseReadsNothingPastTheGivenText)
{
    // The text ends after the year; what follows in memory must not be taken for a time.
    const char buffer[] = "3/5/2019 11:45";
    // The CString takes only the first 8 characters, "3/5/2019", so the " 11:45" still in the
    // buffer must not turn up as a time.
    CString strShort(buffer, 8);
    TIMESTAMP_STRUCT ts{};
    ASSERT_TRUE(ParseDateTime(strShort, ts, "MM/DD/YYYY"));
    EXPECT_EQ(Fields(ts), "2019-3-5 0:0:0.0");
}

TEST(DateHelperTests, ParseDateStringTable)
{
    const char* zero = "0-0-0 0:0:0.0";
    // Here the format may carry an " H:M:S" suffix and surrounding spaces are skipped, while a
    // format with no date part, an empty format, or a short year followed by a time fails.
    const ParseCase cases[] = {
        {"Mar 5, 2019", "MMM DD, YYYY", true, "2019-3-5 0:0:0.0"},
        {"Mar 5, 2019", "MMM DD, YYYY H:M:S", true, "2019-3-5 0:0:0.0"},
        {"  3/5/2019  ", "MM/DD/YYYY", true, "2019-3-5 0:0:0.0"},
        // Only the first 11 characters count: the time after a full date is cut off.
        {"2019/03/05 14:30", "YYYY/MM/DD H:M:S", true, "2019-3-5 0:0:0.0"},
        {"3/5/19 14:30", "MM/DD/YYYY", false, zero},
        {"13-05-2019", "MM-DD-YYYY H:M:S", false, zero},
        {"03-05-2019", "MM-DD-YYYY H:M:S", true, "2019-3-5 0:0:0.0"},
        {"2019-03-05", "YYYY-MM-DD H:M:S", true, "2019-3-5 0:0:0.0"},
        {"31/12/2019", "DD/MM/YYYY H:M:S", true, "2019-12-31 0:0:0.0"},
        {"2019-03-05", "H:M:S", false, zero},
        {"2019-03-05", "", false, zero},
        {"2/29/1900", "MM/DD/YYYY", false, zero},
    };
    for (const ParseCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.format) + " <" + c.text + ">");
        // No fraction seed here: MakeDate leaves it 0, so only the other fields show the reset.
        TIMESTAMP_STRUCT ts = MakeDate(1, 2, 3, 4, 5, 6);
        EXPECT_EQ(ParseDateString(c.text, ts, c.format) != FALSE, c.ok);
        EXPECT_EQ(Fields(ts), c.fields);
    }
}

TEST(DateHelperTests, TodayHasNoTimeOfDay)
{
    TIMESTAMP_STRUCT today = GetTodayTimestamp();
    EXPECT_GE(today.year, 2000);
    EXPECT_GE(today.month, 1);
    EXPECT_LE(today.month, 12);
    EXPECT_GE(today.day, 1);
    // The time fields are unsigned, so their sum is 0 only when hour, minute and second are each
    // 0.
    EXPECT_EQ(today.hour + today.minute + today.second, 0);
    EXPECT_EQ(today.fraction, 0u);
}

TEST(DateHelperTests, ToOracleDate)
{
    // The day is written without a leading zero and the month keeps its three-letter spelling;
    // extra spaces around the year are accepted, while a missing space after the month or a
    // missing comma gives an empty result.
    EXPECT_EQ(std::string(ToOracleDate("Mar 5, 2019")), "5-Mar-2019");
    EXPECT_EQ(std::string(ToOracleDate("Dec 31,   1999  ")), "31-Dec-1999");
    EXPECT_EQ(std::string(ToOracleDate("Mar5,2019")), "");
    EXPECT_EQ(std::string(ToOracleDate("Mar 5 2019")), "");
}

} // namespace
