// Compound operations: fixed sequences of recorded operations whose parameters are integer
// expressions over the caller's parameters p0, p1, ...; expanded into ordinary records when an
// object is asked to record their (negative) id.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/pointer_list.h"

#include <cstdint>

class IHistoryObject;

class CCompoundStep : public CBaseObject
{
public:
    // The expression array (all null) is made when the count is above 0; see IsValid.
    CCompoundStep(std::int32_t operationId, std::int32_t parameterCount);
    CCompoundStep(const CCompoundStep&) = delete;
    CCompoundStep& operator=(const CCompoundStep&) = delete;
    ~CCompoundStep() override;

    bool IsValid() const { return m_parameterCount == 0 || m_expressions != nullptr; }
    std::int32_t GetOperationId() const { return m_operationId; }
    std::int32_t GetParameterCount() const { return m_parameterCount; }
    const char* GetExpression(int i) const;
    // Keeps a copy of the text; 0 when it cannot be allocated or i is not a parameter.
    int SetExpression(int i, const char* text);

private:
    std::int32_t m_operationId;
    char** m_expressions = nullptr;
    std::int32_t m_parameterCount;
};

// Owns its steps.
class CCompoundStepList : public CPointerList
{
public:
    CCompoundStepList() = default;
    ~CCompoundStepList() override;
    CCompoundStep* GetStepAt(int i) const { return GetEntryAt<CCompoundStep>(i); }
};

class CCompoundOperation : public CBaseObject
{
public:
    CCompoundOperation() = default;
    CCompoundOperation(const CCompoundOperation&) = delete;
    CCompoundOperation& operator=(const CCompoundOperation&) = delete;
    ~CCompoundOperation() override;

    // Takes ownership of the step, also when the append fails.
    int AddStep(CCompoundStep* step);
    int GetStepCount() const { return m_steps.GetCount(); }
    const CCompoundStep* GetStep(int i) const { return m_steps.GetStepAt(i); }
    // Discards the object's redo once, then records one record per step; a step that cannot be
    // evaluated or recorded ends the expansion with 0, keeping the records made so far. The
    // caller records the checkpoint that makes the whole expansion one step.
    int ApplyTo(IHistoryObject* object, const std::int32_t* parameters, int count) const;

private:
    CCompoundStepList m_steps;
};

struct CCompoundEntry
{
    std::int32_t m_id;
    CCompoundOperation* m_operation;
};

class CCompoundOperationTable : public CBaseObject
{
public:
    CCompoundOperationTable() = default;
    CCompoundOperationTable(const CCompoundOperationTable&) = delete;
    CCompoundOperationTable& operator=(const CCompoundOperationTable&) = delete;
    ~CCompoundOperationTable() override;

    int Grow();
    // The table owns the operation from then on, also when the insertion fails.
    int Insert(std::int32_t id, CCompoundOperation* operation);
    CCompoundOperation* Find(std::int32_t id) const;
    int GetCount() const { return m_count; }
    int FillBuiltins();

private:
    CCompoundEntry* m_entries = nullptr;
    std::int32_t m_count = 0;
    std::int32_t m_capacity = 0;
};

// Evaluates an integer expression over the parameters: 1 with the value, 0 when the text is not
// a valid expression, names a parameter at or beyond count, or divides by zero. Precedence,
// tightest first: unary minus (on one primary), "*", "/", "-", "+"; each binary level associates
// to the left, and a quotient's operands are products (8 / 2 * 2 is 2). Arithmetic wraps at 32
// bits; division truncates toward zero.
int EvaluateExpression(const char* text, std::int32_t* value, const std::int32_t* parameters,
                       int count);
