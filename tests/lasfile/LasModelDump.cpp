/*
 * Writes the whole state of a CLas3 model as plain text: the errors, the current section, the name
 * lists, the five seen flags, the header and its well items, then each of the seven data families.
 * DumpModel walks the model in a fixed order and hands each family to DumpFamily, which uses
 * DumpArray for comment lists and DumpSets for parameter and definition sets before listing the
 * data columns. Texts are put in brackets so that empty values and edge blanks show, and the same
 * model always gives the same text.
 */
#include "LasModelDump.h"

#include <sstream>

namespace
{
void DumpArray(std::ostringstream& out, const char* label, const CStringArray& a)
{
    // The count comes first, so an empty array still prints a line.
    out << label << " (" << a.GetSize() << ")\n";
    for (const CString& s : a)
        out << "  [" << s.GetString() << "]\n";
}

// Prints each set with its index and size, then one line per definition, with fields split by " |
// " and the format in braces.
void DumpSets(std::ostringstream& out, const char* label,
              const Clas3OwnedArray<Clas3DefinitionSet>& sets)
{
    for (INT_PTR i = 0; i < sets.GetSize(); ++i)
    {
        out << "  " << label << " set " << i << " (" << sets[i]->GetSize() << ")\n";
        for (const auto& d : *sets[i])
        {
            out << "    " << d->m_strSection.GetString() << " | " << d->m_strMnem.GetString()
                << " | " << d->m_strUnit.GetString() << " | nums";
            for (double v : d->m_values)
                out << " " << v;
            out << " | texts";
            for (const CString& t : d->m_textValues)
                out << " [" << t.GetString() << "]";
            out << " | " << d->m_strDescription.GetString() << " | {" << d->m_strFormat.GetString()
                << "} | assoc";
            for (const CString& a : d->m_associations)
                out << " [" << a.GetString() << "]";
            out << "\n";
        }
    }
}

void DumpFamily(std::ostringstream& out, const Clas3DataSection* f)
{
    out << "family " << f->GetName().GetString() << "\n";
    DumpArray(out, " comments", f->m_comments);
    DumpSets(out, "parameter", f->m_parameterSets);
    DumpSets(out, "definition", f->m_definitionSets);
    // Each data column shows the data and definition sections it belongs to, its value count, and
    // every value read back through View.
    for (INT_PTR i = 0; i < f->m_dataSets.GetSize(); ++i)
    {
        out << "  data set " << i << " (" << f->m_dataSets[i]->GetSize() << " columns)\n";
        for (const auto& c : *f->m_dataSets[i])
        {
            out << "    " << c->m_strDataSection.GetString() << " | "
                << c->m_strDefinitionSection.GetString() << " | " << c->m_strMnem.GetString()
                << " | " << c->m_values.GetSize() << " values:";
            for (INT_PTR r = 0; r < c->m_values.GetSize(); ++r)
                out << " [" << c->m_values.View(r) << "]";
            out << "\n";
        }
    }
}
} // namespace

std::string DumpModel(const CLas3& las)
{
    std::ostringstream out;
    // Seventeen significant digits are enough to print any two different doubles differently, so
    // numbers that differ slightly never dump alike.
    out.precision(17);
    out << "errors [" << las.m_strErrors.GetString() << "]\n";
    out << "section [" << las.m_strSection.GetString() << "]\n";
    DumpArray(out, "sections", las.m_sectionNames);
    DumpArray(out, "mnemonics", las.m_mnemonics);
    // Bools print as 0 or 1 with no separator, in the order version, well, data, parameters,
    // definitions.
    out << "flags " << las.m_bVersSeen << las.m_bWellSeen << las.m_bDataSeen
        << las.m_bParametersSeen << las.m_bDefinitionsSeen << "\n";
    // The header is dereferenced without a check, so the model must not be dumped between
    // FreeSections and InitSections.
    const Clas3Header& h = *las.m_pHeader;
    out << "vers " << h.m_dVersion << " wrap " << h.m_nWrap << " dlm [" << h.m_chDelimiter << "]\n";
    out << "descriptions [" << h.m_strVersDescription.GetString() << "] ["
        << h.m_strWrapDescription.GetString() << "] [" << h.m_strDlmDescription.GetString() << "]\n";
    DumpArray(out, "version comments", h.m_versionComments);
    DumpArray(out, "well comments", h.m_wellComments);
    for (const Clas3WellItem& w : h.m_wellItems)
        out << "well " << w.m_strMnem.GetString() << " | " << w.m_strUnit.GetString() << " | "
            << w.m_strValue.GetString() << " | " << w.m_dValue << " | "
            << w.m_strDescription.GetString() << " | " << w.m_strFormat.GetString() << "\n";
    // DumpFamily dereferences each of the seven families, so every one of them must exist.
    const Clas3DataSection* families[] = {las.m_pCurves.get(), las.m_pDrilling.get(),
                                          las.m_pTops.get(),   las.m_pTest.get(),
                                          las.m_pInclinometry.get(), las.m_pCores.get(),
                                          las.m_pUserDefined.get()};
    for (const Clas3DataSection* f : families)
        DumpFamily(out, f);
    return out.str();
}
