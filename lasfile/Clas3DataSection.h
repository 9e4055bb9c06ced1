#pragma once
// A family of LAS sections (log, core, drilling, ...): every parameter, definition and data
// section of that family read from the file, one set per section, in reading order. The family
// owns its sets and every record in them.

#include "framework/core/CObject.h"
#include "framework/core/CString.h"
#include "framework/core/CStringArray.h"
#include "lasfile/Clas3Column.h"
#include "lasfile/Clas3Definition.h"
#include "lasfile/Clas3OwnedArray.h"

using Clas3DefinitionSet = Clas3OwnedArray<Clas3Definition>;
using Clas3ColumnSet = Clas3OwnedArray<Clas3Column>;

class Clas3DataSection : public CObject
{
public:
    Clas3DataSection() = default;
    ~Clas3DataSection() override;
    Clas3DataSection(const Clas3DataSection&) = delete;
    Clas3DataSection& operator=(const Clas3DataSection&) = delete;

    // The family's name as used in messages.
    virtual CString GetName() const { return CString(); }

    CStringArray m_comments; // "#" lines of its parameter/definition sections
    Clas3OwnedArray<Clas3DefinitionSet> m_parameterSets;
    Clas3OwnedArray<Clas3DefinitionSet> m_definitionSets;
    Clas3OwnedArray<Clas3ColumnSet> m_dataSets;
};

class Clas3Curves : public Clas3DataSection
{
public:
    CString GetName() const override { return "Curve"; }
};

class Clas3Cores : public Clas3DataSection
{
public:
    CString GetName() const override { return "Core"; }
};

class Clas3Drilling : public Clas3DataSection
{
public:
    CString GetName() const override { return "Drilling"; }
};

class Clas3Inclinometry : public Clas3DataSection
{
public:
    CString GetName() const override { return "Inclinometry"; }
};

class Clas3Test : public Clas3DataSection
{
public:
    CString GetName() const override { return "Test"; }
};

class Clas3Tops : public Clas3DataSection
{
public:
    CString GetName() const override { return "Tops"; }
};

class Clas3UserDefined : public Clas3DataSection
{
public:
    CString GetName() const override { return "user defined"; }
};
