// What the benchmarks' engines share: the built-in operation tables their objects replay
// through, and the application side of a document that has no painting engine.
#pragma once

#include "kiln/document/composition.h"
#include "kiln/operations/compound_operations.h"
#include "kiln/operations/operation_registry.h"

#include <memory>

// The built-in operation and compound tables, installed from Install() until Remove(), which
// an engine calls before it shuts its tile memory down.
class CBenchOperationTables
{
public:
    ~CBenchOperationTables() { Remove(); }

    // False when a table could not be filled.
    bool Install()
    {
        m_registry = std::make_unique<COperationRegistry>();
        m_compounds = std::make_unique<CCompoundOperationTable>();
        // The compounds are filled with the registry in place.
        bool filled = m_registry->FillBuiltins();
        SetOperationRegistry(m_registry.get());
        filled = filled && m_compounds->FillBuiltins();
        SetCompoundTable(m_compounds.get());
        return filled;
    }
    void Remove()
    {
        if (!m_registry)
            return;
        SetOperationRegistry(nullptr);
        SetCompoundTable(nullptr);
        m_registry.reset();
        m_compounds.reset();
    }

private:
    std::unique_ptr<COperationRegistry> m_registry;
    std::unique_ptr<CCompoundOperationTable> m_compounds;
};

// Brush nibs stood in for by one byte: objects are made and composited, never painted.
class CBenchDocumentApplication final : public IDocumentApplication
{
public:
    CBrushNib* MakeBrushNib(int) override { return reinterpret_cast<CBrushNib*>(&m_byte); }
    int MakesBrushNibs() override { return 1; }
    void DeleteBrushNib(CBrushNib*) override {}
    int GetBilinear() override { return 1; }
    int GetObjectSelection() override { return 1; }
    int GetUndoLevels() override { return 1; }

private:
    char m_byte = 0;
};
