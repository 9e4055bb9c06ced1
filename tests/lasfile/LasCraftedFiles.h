#pragma once
// Crafted LAS files whose size grows with one count (curves, sections, associations): the reader
// must read or refuse each with a message, in memory and time that grow linearly with the file.
// Shared by the reader tests (small sizes) and bench_lasreader (two sizes each).

#include <string>

namespace LasCrafted
{
inline std::string Las20Head()
{
    return "~Version Information\n VERS. 2.0 : CWLS LOG ASCII STANDARD - VERSION 2.0\n"
           " WRAP. NO : one line per depth step\n~Well Information\n STRT.M 100.0 : start\n"
           " STOP.M 101.0 : stop\n STEP.M 0.5 : step\n NULL. -999.25 : null value\n";
}

inline std::string Las30Head()
{
    return "~Version\nVERS. 3.0 : CWLS LOG ASCII STANDARD - VERSION 3.0\nWRAP. NO : one line\n"
           "~Well\nSTRT.M 100.0 : start\nSTOP.M 101.0 : stop\nSTEP.M 0.5 : step\n"
           "NULL. -999.25 : null value\nCTRY. CA : country\n";
}

// nCurves ~Curve lines, then a ~A block of nRows rows. With bMatching the rows hold one value per
// curve; otherwise three values, so the block is dropped at its first row.
inline std::string ManyCurves(int nCurves, int nRows, bool bMatching)
{
    std::string text = Las20Head() + "~Curve Information\n";
    for (int c = 0; c < nCurves; ++c)
        text.append(" C").append(std::to_string(c)).append(".M : curve\n");
    text += "~A\n";
    for (int r = 0; r < nRows; ++r)
    {
        if (!bMatching)
        {
            text += "100.0 1 2\n";
            continue;
        }
        text += std::to_string(r);
        for (int c = 1; c < nCurves; ++c)
            text.append(" ").append(std::to_string(c % 10));
        text += "\n";
    }
    return text;
}

// nSections LAS 3.0 log data sections of one row, all bound to the one log definition section, then
// nCommentLines lines of comment.
inline std::string ManyLogDataSections(int nSections, int nCommentLines)
{
    std::string text = Las30Head() + "~Log_Parameter\nBHT.DEGC 35.5 : temp\n~Log_Definition\n"
                                     "DEPT.M : depth\nGR.API : gamma\n";
    for (int s = 0; s < nSections; ++s)
        text += "~Log_Data | Log_Definition\n1 2\n";
    for (int c = 0; c < nCommentLines; ++c)
        text += "# a long comment after the data of the last section\n";
    return text;
}

// nSections LAS 3.0 data sections of one row, each bound to a definition section of its own, then
// nCommentLines lines of comment.
inline std::string ManyDataSections(int nSections, int nCommentLines)
{
    std::string text = Las30Head() + "~Log_Parameter\nBHT.DEGC 35.5 : temp\n";
    for (int s = 0; s < nSections; ++s)
    {
        const std::string name = std::string("S").append(std::to_string(s));
        text.append("~").append(name).append("_Definition\nX.M : x\nY.M : y\n~").append(name);
        text.append("_Data | ").append(name).append("_Definition\n1 2\n");
    }
    for (int c = 0; c < nCommentLines; ++c)
        text += "# a long comment after the data of the last section\n";
    return text;
}

// nParameters ~Log_Parameter lines, each with an association to the one before it.
inline std::string ManyAssociations(int nParameters)
{
    std::string text = Las30Head() + "~Log_Parameter\nP0. 0 : first\n";
    for (int p = 1; p < nParameters; ++p)
    {
        text.append("P").append(std::to_string(p)).append(". ").append(std::to_string(p));
        text.append(" : zoned | P").append(std::to_string(p - 1)).append("\n");
    }
    return text + "~Log_Definition\nDEPT.M : depth\n~Log_Data | Log_Definition\n100.0\n";
}

namespace Detail
{
inline std::string Repeat(const std::string& line, int n)
{
    std::string text;
    text.reserve(line.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        text += line;
    return text;
}

// A ~Curve section of eight curves and a ~A block of nRows rows of them.
inline void AppendEightCurves(std::string& text, int nRows)
{
    text += "~Curve Information\n D.M : depth\n";
    for (int c = 1; c < 8; ++c)
        text.append(" C").append(std::to_string(c)).append(".M : curve\n");
    text += "~A\n";
    text.reserve(text.size() + 64 * static_cast<size_t>(nRows));
    for (int r = 0; r < nRows; ++r)
    {
        text += std::to_string(r);
        text += " 12.3456 0.0125 -999.25 1 2.5 100.75 3\n";
    }
}

// A ~Parameter section of the given body, then one curve and one row.
inline std::string Las20Parameters(const std::string& body)
{
    return Las20Head() + "~Parameter\n" + body + "~Curve Information\n D.M : depth\n~A\n100.0\n";
}
} // namespace Detail

// A LAS 2.0 header of nParameters short parameter lines.
inline std::string ManyParameters(int nParameters)
{
    return Detail::Las20Parameters(Detail::Repeat("P.M 1 : p\n", nParameters));
}

// A LAS 2.0 header of one parameter line whose description is nBytes long.
inline std::string LongDescription(int nBytes)
{
    return Detail::Las20Parameters(" P.M 1 : " + std::string(static_cast<size_t>(nBytes), 'd') +
                                   "\n");
}

// A LAS 2.0 header of nComments short comment lines.
inline std::string ManyComments(int nComments)
{
    return Detail::Las20Parameters(Detail::Repeat("#c\n", nComments));
}

// A LAS 2.0 header of nLines parameter lines the reader refuses, each with a message.
inline std::string ManyRefusedLines(int nLines)
{
    return Detail::Las20Parameters(Detail::Repeat("X\n", nLines));
}

// One curve of nRows one-character values: two bytes a row.
inline std::string ShortValues(int nRows)
{
    std::string text = Las20Head() + "~Curve Information\n D.M : depth\n~A\n";
    text.reserve(text.size() + 2 * static_cast<size_t>(nRows));
    for (int i = 0; i < nRows; ++i)
        text += i % 10 == 9 ? "7\n" : "1\n";
    return text;
}

// A LAS 2.0 file of nRows rows of eight curves whose lines all end in a lone CR, as on old
// Macintosh systems: the file holds no LF at all.
inline std::string LoneCrLines(int nRows)
{
    std::string text = Las20Head();
    Detail::AppendEightCurves(text, nRows);
    for (char& c : text)
        if (c == '\n')
            c = '\r';
    return text;
}

// A LAS 2.0 file whose ~Parameter section holds nLines lines that are refused (no period after the
// name), then a data block whose row does not match the curves: the read succeeds, the block is
// dropped, and the warning box shows the collected messages, one per refused line.
inline std::string ManyRefusedLinesThenADroppedBlock(int nLines)
{
    std::string text =
        Las20Head() + "~Curve Information\n DEPT.M : depth\n~Parameter Information\n";
    for (int p = 0; p < nLines; ++p)
        text.append(" BAD").append(std::to_string(p)).append(" value without a name : refused\n");
    return text + "~A\n100.0 1 2\n";
}
// nColumns curves, then nRows rows of one-character values: wide rows of short cells, as array
// and spectral logs have. With bComma the file is LAS 3.0 with the comma as delimiter and the
// cells are empty, one byte each in the file.
inline std::string WideRows(int nColumns, int nRows, bool bComma = false)
{
    std::string text = bComma ? Las30Head() : Las20Head() + "~Curve Information\n";
    if (bComma)
        text.insert(text.find("~Well"), "DLM. COMMA : d\n")
            .append("~Log_Parameter\nBHT.DEGC 35.5 : t\n~Log_Definition\n");
    for (int c = 0; c < nColumns; ++c)
        text.append(" C").append(std::to_string(c)).append(".M : curve\n");
    text += bComma ? "~Log_Data | Log_Definition\n" : "~A\n";
    std::string row = "1";
    for (int c = 1; c < nColumns; ++c)
        row += bComma ? "," : " 1";
    row += '\n';
    text.reserve(text.size() + row.size() * static_cast<size_t>(nRows));
    for (int r = 0; r < nRows; ++r)
        text += row;
    return text;
}

// The text of cell nColumn in the one long row of WideRowsWithLongCells: nLength characters that
// begin with the column's number, so a cell read from the wrong place shows.
inline std::string LongCell(int nColumn, int nLength)
{
    std::string cell = std::to_string(nColumn);
    cell.resize(static_cast<size_t>(nLength), 'x');
    return cell;
}

// The cells of WideRowsWithLongCells: the long cells begin at this column, the middle one rounded
// down to a multiple of 64 cells.
inline int FirstLongCell(int nColumns)
{
    return nColumns / 2 / 64 * 64;
}

// WideRows, except that the middle row holds nLongCells neighbouring cells of nLength characters
// (LongCell) from column FirstLongCell: one row far wider than all the others.
inline std::string WideRowsWithLongCells(int nColumns, int nRows, int nLongCells, int nLength)
{
    std::string text = WideRows(nColumns, nRows);
    const size_t rowBytes = 2 * static_cast<size_t>(nColumns);
    const size_t at = text.size() - rowBytes * static_cast<size_t>(nRows - nRows / 2);
    std::string row;
    for (int c = 0; c < nColumns; ++c)
    {
        if (c > 0)
            row += ' ';
        const int nLong = c - FirstLongCell(nColumns);
        row += nLong >= 0 && nLong < nLongCells ? LongCell(c, nLength) : "1";
    }
    row += '\n';
    return text.replace(at, rowBytes, row);
}

// nParameters parameter lines, then nRows rows of eight curves: a header far larger than the
// model of a small file may be, before data that makes the file large enough for it.
inline std::string BigHeaderThenBigData(int nParameters, int nRows)
{
    std::string text = Las20Head() + "~Parameter\n" +
                       Detail::Repeat(" PARAM.M 1.0 : parameter line\n", nParameters);
    Detail::AppendEightCurves(text, nRows);
    return text;
}
} // namespace LasCrafted
