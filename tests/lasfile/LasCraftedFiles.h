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

// A LAS 2.0 file whose ~Parameter section holds nLines lines that are refused (no period after the
// name), then a data block whose row does not match the curves: the read succeeds, the block is
// dropped, and the warning box shows the collected messages, one per refused line.
inline std::string ManyRefusedLines(int nLines)
{
    std::string text =
        Las20Head() + "~Curve Information\n DEPT.M : depth\n~Parameter Information\n";
    for (int p = 0; p < nLines; ++p)
        text.append(" BAD").append(std::to_string(p)).append(" value without a name : refused\n");
    return text + "~A\n100.0 1 2\n";
}
} // namespace LasCrafted
