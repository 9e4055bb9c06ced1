#include "lasfile/Clas3DataSection.h"

Clas3DataSection::~Clas3DataSection()
{
    // Records first, then the sets that held them.
    for (const auto& set : m_parameterSets)
        set->RemoveAll();
    for (const auto& set : m_definitionSets)
        set->RemoveAll();
    for (const auto& set : m_dataSets)
        set->RemoveAll();
    m_parameterSets.RemoveAll();
    m_definitionSets.RemoveAll();
    m_dataSets.RemoveAll();
}
