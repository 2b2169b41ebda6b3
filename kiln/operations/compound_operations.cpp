#include "kiln/operations/compound_operations.h"
#include "kiln/operations/id_table.h"

#include "kiln/operations/operation_ids.h"

#include "kiln/foundation/memory.h"
#include "kiln/operations/history_object.h"

#include <cctype>
#include <climits>
#include <cstring>

// --- steps -----------------------------------------------------------------------------------

CCompoundStep::CCompoundStep(std::int32_t operationId, std::int32_t parameterCount)
    : m_operationId(operationId), m_parameterCount(parameterCount < 0 ? 0 : parameterCount)
{
    if (m_parameterCount > 0)
        m_expressions = static_cast<char**>(
            MemAlloc(sizeof(char*) * static_cast<std::size_t>(m_parameterCount)));
}

CCompoundStep::~CCompoundStep()
{
    if (m_expressions)
        for (int i = 0; i < m_parameterCount; ++i)
            MemFree(m_expressions[i]);
    MemFree(m_expressions);
}

const char* CCompoundStep::GetExpression(int i) const
{
    if (!m_expressions || i < 0 || i >= m_parameterCount)
        return nullptr;
    return m_expressions[i];
}

int CCompoundStep::SetExpression(int i, const char* text)
{
    if (!m_expressions || i < 0 || i >= m_parameterCount || !text)
        return 0;
    std::size_t n = std::strlen(text);
    auto* copy = static_cast<char*>(MemAlloc(n + 1));
    if (!copy)
        return 0;
    std::memcpy(copy, text, n + 1);
    MemFree(m_expressions[i]);
    m_expressions[i] = copy;
    return 1;
}

CCompoundStepList::~CCompoundStepList()
{
    RemoveAll(true);
}

// --- operations ------------------------------------------------------------------------------

CCompoundOperation::~CCompoundOperation() = default;

int CCompoundOperation::AddStep(CCompoundStep* step)
{
    if (!step)
        return 0;
    if (!m_steps.Append(step))
    {
        delete step;
        return 0;
    }
    return 1;
}

int CCompoundOperation::ApplyTo(IHistoryObject* object, const std::int32_t* parameters,
                                int count) const
{
    if (!object)
        return 0;
    object->DiscardRedo();
    for (int s = 0; s < m_steps.GetCount(); ++s)
    {
        const CCompoundStep* step = m_steps.GetStepAt(s);
        if (!step || !step->IsValid())
            return 0;
        int n = step->GetParameterCount();
        if (n == 0)
        {
            if (!object->RecordOperationInts(step->GetOperationId(), nullptr, 0))
                return 0;
            continue;
        }
        auto* values = static_cast<std::int32_t*>(
            MemAlloc(sizeof(std::int32_t) * static_cast<std::size_t>(n)));
        if (!values)
            return 0;
        int ok = 1;
        for (int i = 0; i < n && ok; ++i)
            ok = EvaluateExpression(step->GetExpression(i), &values[i], parameters, count);
        if (ok)
            ok = object->RecordOperationInts(step->GetOperationId(), values, n);
        MemFree(values);
        if (!ok)
            return 0;
    }
    return 1;
}

// --- table -----------------------------------------------------------------------------------

CCompoundOperationTable::~CCompoundOperationTable()
{
    for (int i = 0; i < m_count; ++i)
        delete m_entries[i].m_operation;
    MemFree(m_entries);
}

int CCompoundOperationTable::Grow()
{
    return GrowIdTable(m_entries, m_count, m_capacity);
}

int CCompoundOperationTable::Insert(std::int32_t id, CCompoundOperation* operation)
{
    return InsertById(m_entries, m_count, m_capacity, id, operation);
}

CCompoundOperation* CCompoundOperationTable::Find(std::int32_t id) const
{
    int at = FindIdIndex(m_entries, m_count, id);
    return at < 0 ? nullptr : m_entries[at].m_operation;
}

namespace
{

struct CBuiltinStep
{
    OperationId m_id;
    int m_count;
    const char* m_expressions[11];
};

struct CBuiltinCompound
{
    OperationId m_id;
    int m_steps;
    CBuiltinStep m_step[2];
};

const CBuiltinCompound BUILTIN_COMPOUNDS[] = {
    {OP_COMPOUND_SIMPLE_BLUR,
     1,
     {{OP_CONVOLVE_3X3, 11, {"1", "1", "1", "1", "11 - p0", "1", "1", "1", "1", "19 - p0", "0"}}}},
    {OP_COMPOUND_GAUSSIAN_BLUR,
     2,
     {{OP_GAUSSIAN_PASS_1, 1, {"p0"}}, {OP_GAUSSIAN_PASS_2, 1, {"p0"}}}},
    {OP_COMPOUND_SHARPEN,
     1,
     {{OP_CONVOLVE_3X3,
       11,
       {"-1", "-1", "-1", "-1", "19 - p0", "-1", "-1", "-1", "-1", "11 - p0", "0"}}}},
    {OP_COMPOUND_FEATHER, 2, {{OP_BLUR_PASS_1, 1, {"p0"}}, {OP_BLUR_PASS_2, 1, {"p0"}}}},
    {OP_COMPOUND_FIND_EDGE,
     2,
     {{OP_CONVOLVE_3X3, 11, {"1", "1", "1", "1", "-8", "1", "1", "1", "1", "1", "0"}},
      {OP_INVERT, 0, {}}}},
};

} // namespace

int CCompoundOperationTable::FillBuiltins()
{
    for (const CBuiltinCompound& builtin : BUILTIN_COMPOUNDS)
    {
        auto* operation = new CCompoundOperation;
        if (!operation)
            return 0;
        for (int s = 0; s < builtin.m_steps; ++s)
        {
            const CBuiltinStep& source = builtin.m_step[s];
            auto* step = new CCompoundStep(source.m_id, source.m_count);
            if (!step || !step->IsValid())
            {
                delete step;
                delete operation;
                return 0;
            }
            for (int i = 0; i < source.m_count; ++i)
                if (!step->SetExpression(i, source.m_expressions[i]))
                {
                    delete step;
                    delete operation;
                    return 0;
                }
            if (!operation->AddStep(step))
            {
                delete operation;
                return 0;
            }
        }
        if (!Insert(builtin.m_id, operation))
            return 0;
    }
    return 1;
}

// --- expressions -----------------------------------------------------------------------------

namespace
{

enum TokenKind
{
    TOKEN_PARAMETER,
    TOKEN_NUMBER,
    TOKEN_PLUS,
    TOKEN_MINUS,
    TOKEN_TIMES,
    TOKEN_DIVIDE,
    TOKEN_OPEN,
    TOKEN_CLOSE,
    TOKEN_END,
    TOKEN_ERROR,
};

class CExpressionParser
{
public:
    CExpressionParser(const char* text, const std::int32_t* parameters, int count)
        : m_text(text), m_parameters(parameters), m_count(count)
    {
        Advance();
    }

    bool Evaluate(std::int32_t* value)
    {
        std::uint32_t v = 0;
        if (!Sum(&v) || m_kind != TOKEN_END)
            return false;
        *value = static_cast<std::int32_t>(v);
        return true;
    }

private:
    void Advance()
    {
        while (*m_text && std::isspace(static_cast<unsigned char>(*m_text)))
            ++m_text;
        char c = *m_text;
        if (c == '\0')
        {
            m_kind = TOKEN_END;
            return;
        }
        if (c == 'p' || c == 'P')
        {
            ++m_text;
            if (!std::isdigit(static_cast<unsigned char>(*m_text)))
            {
                m_kind = TOKEN_ERROR;
                return;
            }
            // An index too large to hold is beyond any parameter count.
            long long index = 0;
            while (std::isdigit(static_cast<unsigned char>(*m_text)))
            {
                if (index <= INT_MAX)
                    index = index * 10 + (*m_text - '0');
                ++m_text;
            }
            m_kind = TOKEN_PARAMETER;
            m_index = index;
            return;
        }
        if (std::isdigit(static_cast<unsigned char>(c)))
        {
            std::uint32_t number = 0;
            while (std::isdigit(static_cast<unsigned char>(*m_text)))
            {
                number = number * 10u + static_cast<std::uint32_t>(*m_text - '0');
                ++m_text;
            }
            m_kind = TOKEN_NUMBER;
            m_number = number;
            return;
        }
        ++m_text;
        switch (c)
        {
        case '+':
            m_kind = TOKEN_PLUS;
            break;
        case '-':
            m_kind = TOKEN_MINUS;
            break;
        case '*':
            m_kind = TOKEN_TIMES;
            break;
        case '/':
            m_kind = TOKEN_DIVIDE;
            break;
        case '(':
            m_kind = TOKEN_OPEN;
            break;
        case ')':
            m_kind = TOKEN_CLOSE;
            break;
        default:
            m_kind = TOKEN_ERROR;
            break;
        }
    }

    bool Sum(std::uint32_t* value)
    {
        if (!Difference(value))
            return false;
        while (m_kind == TOKEN_PLUS)
        {
            Advance();
            std::uint32_t right = 0;
            if (!Difference(&right))
                return false;
            *value += right;
        }
        return true;
    }

    bool Difference(std::uint32_t* value)
    {
        if (!Quotient(value))
            return false;
        while (m_kind == TOKEN_MINUS)
        {
            Advance();
            std::uint32_t right = 0;
            if (!Quotient(&right))
                return false;
            *value -= right;
        }
        return true;
    }

    bool Quotient(std::uint32_t* value)
    {
        if (!Product(value))
            return false;
        while (m_kind == TOKEN_DIVIDE)
        {
            Advance();
            std::uint32_t right = 0;
            if (!Product(&right))
                return false;
            auto a = static_cast<std::int32_t>(*value);
            auto b = static_cast<std::int32_t>(right);
            if (b == 0)
                return false;
            // The one quotient that does not fit wraps like the other operations.
            if (a == INT_MIN && b == -1)
                *value = static_cast<std::uint32_t>(INT_MIN);
            else
                *value = static_cast<std::uint32_t>(a / b);
        }
        return true;
    }

    bool Product(std::uint32_t* value)
    {
        if (!Unary(value))
            return false;
        while (m_kind == TOKEN_TIMES)
        {
            Advance();
            std::uint32_t right = 0;
            if (!Unary(&right))
                return false;
            *value *= right;
        }
        return true;
    }

    bool Unary(std::uint32_t* value)
    {
        if (m_kind == TOKEN_MINUS)
        {
            Advance();
            if (!Primary(value))
                return false;
            *value = 0u - *value;
            return true;
        }
        return Primary(value);
    }

    bool Primary(std::uint32_t* value)
    {
        switch (m_kind)
        {
        case TOKEN_PARAMETER:
            if (m_index >= m_count || !m_parameters)
                return false;
            *value = static_cast<std::uint32_t>(m_parameters[m_index]);
            Advance();
            return true;
        case TOKEN_NUMBER:
            *value = m_number;
            Advance();
            return true;
        case TOKEN_OPEN:
            Advance();
            if (!Sum(value) || m_kind != TOKEN_CLOSE)
                return false;
            Advance();
            return true;
        default:
            return false;
        }
    }

    const char* m_text;
    const std::int32_t* m_parameters;
    long long m_count;
    TokenKind m_kind = TOKEN_ERROR;
    long long m_index = 0;
    std::uint32_t m_number = 0;
};

} // namespace

int EvaluateExpression(const char* text, std::int32_t* value, const std::int32_t* parameters,
                       int count)
{
    if (!text || !value)
        return 0;
    CExpressionParser parser(text, parameters, count);
    return parser.Evaluate(value) ? 1 : 0;
}
