// The services a lower layer of kiln needs from a higher one. Each is a small interface declared
// by the folder that needs it and implemented by the folder above; the start-up (kiln/app)
// installs every one in one place and takes them out again at shut-down.
#pragma once

// A service that is needed and not installed is an internal error: a debug build (the tests)
// stops at once with its name on stderr; the program shows message 1099 once per service, and
// the caller takes its failure path.
void ReportMissingService(const char* name);

class CServiceSlotBase
{
public:
    const char* GetName() const { return m_name; }
    virtual bool IsInstalled() const = 0;
    virtual void RemoveService() = 0;
    // Every slot of the program, in no particular order.
    static CServiceSlotBase* First() { return s_first; }
    CServiceSlotBase* Next() const { return m_next; }

protected:
    explicit CServiceSlotBase(const char* name) : m_name(name), m_next(s_first) { s_first = this; }
    ~CServiceSlotBase() = default;

private:
    const char* m_name;
    CServiceSlotBase* m_next;
    static inline CServiceSlotBase* s_first = nullptr;
};

// One installed service of interface T; the slot never owns it. Slots are globals: their
// service pointer is zero-initialised before any code runs and the constructor leaves it
// alone, so a service installed by another global's initialiser stays installed whatever the
// order of initialisation.
template <class T>
class CServiceSlot final : public CServiceSlotBase
{
public:
    explicit CServiceSlot(const char* name) : CServiceSlotBase(name) {}
    CServiceSlot(const CServiceSlot&) = delete;
    CServiceSlot& operator=(const CServiceSlot&) = delete;

    void Install(T* service) { m_service = service; }
    void Remove() { m_service = nullptr; }
    bool IsInstalled() const override { return m_service != nullptr; }
    void RemoveService() override { Remove(); }
    // The service, or null after the missing service was reported.
    T* Require() const
    {
        if (!m_service)
            ReportMissingService(GetName());
        return m_service;
    }
    T* Get() const { return m_service; }

private:
    T* m_service;
};
