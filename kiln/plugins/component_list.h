// OvoList: a singly linked list of dictionaries, linked through the dictionaries' own list link,
// so a dictionary is on at most one list. The list holds a reference to each item; new items go
// in at the head. Walking a list takes no references.
#pragma once

#include "kiln/plugins/component_objects.h"

#include <cstdint>

class OvoPool;
class OvoDict;

// The current item of a walk and the one after it, so that the current one may be removed.
struct OvoListCursor
{
    OvoDict* item = nullptr;
    OvoDict* next = nullptr;
};

class OvoList : public IOvoUnknown
{
public:
    // An empty list with a count of 1, or none.
    static OvoList* Create(OvoPool* pool);

    // Answers 0x80040004 to every id.
    OvoResult QueryInterface(const OvoGuid& iid, void** out) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    // Releases every item and empties the list.
    virtual void Clear();
    // The item gains a reference and becomes the head; 0x8004002D for none or an item that is
    // already on a list.
    virtual OvoResult Prepend(OvoDict* item);
    virtual void Reverse();
    // Unlinks and releases the item: 0, or -1 when it is not on this list.
    virtual OvoResult Remove(OvoDict* item);
    // 0 and its position from the head, or -1.
    virtual OvoResult IndexOf(OvoDict* item, std::int32_t* index);
    // 0 with the cursor (when given) on the first item, or -1 for an empty list.
    virtual OvoResult First(OvoListCursor* cursor);
    // 0 with the cursor moved on, or -1 at the end.
    virtual OvoResult Next(OvoListCursor* cursor);

    OvoDict* GetHead() const { return m_head; }

private:
    explicit OvoList(OvoPool* pool);
    ~OvoList();

    OvoPool* m_pool;
    std::uint32_t m_count = 1;
    OvoDict* m_head = nullptr;
};
