// The one general container of kiln: a singly linked list of item pointers. It holds plain
// pointers and destroys items only when asked. Its stream form is a signed 32-bit count
// followed by the items, head first; a reader that fails leaves the list empty.
#pragma once

#include "kiln/foundation/base_object.h"
#include "kiln/foundation/int_geometry.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Item classes of this folder; the typed operations over item kinds of higher folders are
// templates whose item class the caller names, so that this header knows none of them.
class CStringItem;
class CNamedColor;
class CPolygon;

class CListNode : public CCountedAllocation
{
public:
    CListNode* next = nullptr;
    void* item = nullptr;
};

class CPointerList : public CCountedAllocation
{
public:
    constexpr CPointerList() : m_head(nullptr), m_tail(nullptr), m_count(0) {}
    CPointerList(const CPointerList&) = delete;
    CPointerList& operator=(const CPointerList&) = delete;
    // Frees the nodes, never the items.
    virtual ~CPointerList();

    CListNode* FindNode(int i) const;
    void* GetAt(int i) const;
    int GetCount() const { return m_count; }
    int GetCountAlt() const { return m_count; }
    bool IsEmpty() const { return m_head == nullptr; }

    // Items of the CBaseObject tree are kept as their CBaseObject, so that the list can destroy
    // them through the virtual destructor; any other pointer is kept as it is.
    int InsertAt(void* item, int i);
    int InsertAt(CBaseObject* item, int i) { return InsertAt(static_cast<void*>(item), i); }
    int InsertAt(std::nullptr_t, int i) { return InsertAt(static_cast<void*>(nullptr), i); }
    int Append(void* item) { return InsertAt(item, m_count); }
    int Append(CBaseObject* item) { return InsertAt(item, m_count); }
    int Append(std::nullptr_t) { return InsertAt(nullptr, m_count); }
    int IndexOf(const void* item) const;
    int IndexOf(const CBaseObject* item) const { return IndexOf(static_cast<const void*>(item)); }
    int RemoveAt(int i, bool deleteItem);
    int RemoveItem(void* item, bool deleteItem) { return RemoveAt(IndexOf(item), deleteItem); }
    int RemoveItem(CBaseObject* item, bool deleteItem)
    {
        return RemoveAt(IndexOf(item), deleteItem);
    }
    void RemoveAll(bool deleteItems);
    // Shares the other list's items; on a failure the list is left empty and 0 returned.
    int CopyFrom(const CPointerList& other);

    // Lists of CStringItem.
    int FindOrAddString(const char* text, int* index);
    int CopyStringItems(const CPointerList& other);
    int ReadStringItemList(int file);
    int WriteStringItemList(int file) const;

    // Lists of CNamedColor.
    int ReadNamedColorList(int file);
    int WriteNamedColorList(int file) const;

    // Lists of CPolygon.
    int ReadPolygonList(int file);
    int WritePolygonList(int file) const;
    int CopyPolygonList(const CPointerList& other);

    // Typed accessors: GetAt with the result typed for one item kind.
    CStringItem* GetStringItemAt(int i) const;
    CNamedColor* GetNamedColorAt(int i) const;
    CPolygon* GetPolygonAt(int i) const;
    template <class T>
    T* GetObjectAt(int i) const
    {
        return ItemAs<T>(GetAt(i));
    }
    template <class T = CBaseObject>
    T* GetEntryAt(int i) const
    {
        return ItemAs<T>(GetAt(i));
    }
    template <class T>
    T* GetPathAt(int i) const
    {
        return ItemAs<T>(GetAt(i));
    }
    template <class T>
    T* GetAnchorAt(int i) const
    {
        return ItemAs<T>(GetAt(i));
    }
    template <class T>
    T* GetPathCollectionAt(int i) const
    {
        return ItemAs<T>(GetAt(i));
    }
    template <class T>
    T* GetFilterOpAt(int i) const
    {
        return ItemAs<T>(GetAt(i));
    }
    template <class T>
    T* GetPaneAt(int i) const
    {
        return ItemAs<T>(GetAt(i));
    }

    // Lists of paths, path collections and anchor points, with the document resolution by which
    // their coordinates are scaled.
    template <class T>
    int ReadPathList(int file, double resolution)
    {
        return ReadItems(file, [&]() { return ReadMember<T>(file, resolution); });
    }
    template <class T>
    int WritePathList(int file, double resolution) const
    {
        return WriteItems<T>(file, [&](T& item) { return item.Write(file, resolution); });
    }
    template <class T>
    int CopyPathList(const CPointerList& other)
    {
        return CopyItems<T>(other, [](T& item) { return AssignedCopy(item); });
    }
    template <class T>
    int ReadPathCollectionList(int file, double resolution)
    {
        return ReadItems(file, [&]() { return ReadMember<T>(file, resolution); });
    }
    template <class T>
    int WritePathCollectionList(int file, double resolution) const
    {
        return WriteItems<T>(file, [&](T& item) { return item.Write(file, resolution); });
    }
    template <class T>
    int CopyPathCollectionList(const CPointerList& other)
    {
        return CopyItems<T>(other, [](T& item) { return AssignedCopy(item); });
    }
    template <class T>
    int ReadAnchorList(int file, double resolution)
    {
        return ReadItems(file, [&]() { return ReadMember<T>(file, resolution); });
    }
    template <class T>
    int WriteAnchorList(int file, double resolution) const
    {
        return WriteItems<T>(file, [&](T& item) { return item.Write(file, resolution); });
    }
    template <class T>
    int CopyAnchorList(const CPointerList& other)
    {
        return CopyItems<T>(other, [](T& item) { return item.Clone(); });
    }

    // Lists of plug-in filter runs: the record kind makes its own items.
    template <class T>
    int ReadFilterOpList(int file)
    {
        return ReadItems(file, [&]() { return T::ReadFromStream(file); });
    }
    template <class T>
    int WriteFilterOpList(int file) const
    {
        return WriteItems<T>(file, [&](T& item) { return item.WriteStream(file); });
    }
    template <class T>
    int CopyFilterOpList(const CPointerList& other)
    {
        return CopyItems<T>(other, [](T& item) { return item.Clone(); });
    }

    // Lists of objects.
    // Moves every object by an offset given at a resolution level; the count.
    template <class T>
    int ApplyToAll(CIntPoint offset, int level)
    {
        for (CListNode* node = m_head; node; node = node->next)
        {
            if (T* object = ItemAs<T>(node->item))
            {
                object->MoveByAtLevel(offset, level);
            }
        }
        return m_count;
    }
    // The union of the objects' bounds at a level; (0, 0, 0, 0) for an empty list.
    template <class T>
    CIntRect UnionOfItemBounds(int level) const
    {
        CIntRect bounds;
        bool first = true;
        for (CListNode* node = m_head; node; node = node->next)
        {
            if (T* object = ItemAs<T>(node->item))
            {
                const CIntRect itemBounds = object->GetBoundsAtLevel(level);
                bounds = first ? itemBounds : CIntRect::Union(bounds, itemBounds);
                first = false;
            }
        }
        return bounds;
    }
    // Asks each object to record a colour mode conversion; stops at the first failure.
    template <class T>
    int ConvertAllObjects(int mode, int parameters)
    {
        for (CListNode* node = m_head; node; node = node->next)
        {
            if (T* object = ItemAs<T>(node->item))
            {
                if (!object->RecordModeConversion(mode, parameters))
                {
                    return 0;
                }
            }
        }
        return 1;
    }

    // The patterns behind every typed reader, writer and deep copy. make() gives a new item
    // read from the file, or null after destroying what it made; copy(item) a new copy or null.
    template <class TMake>
    int ReadItems(int file, TMake make)
    {
        RemoveAll(true);
        std::int32_t n = 0;
        if (!ReadItemCount(file, &n))
        {
            return 0;
        }
        for (std::int32_t i = 0; i < n; ++i)
        {
            auto* item = make();
            if (!item)
            {
                RemoveAll(true);
                return 0;
            }
            if (!Append(item))
            {
                delete item;
                RemoveAll(true);
                return 0;
            }
        }
        return 1;
    }
    template <class T, class TWrite>
    int WriteItems(int file, TWrite write) const
    {
        if (!WriteItemCount(file, m_count))
        {
            return 0;
        }
        for (CListNode* node = m_head; node; node = node->next)
        {
            T* item = ItemAs<T>(node->item);
            if (!item || !write(*item))
            {
                return 0;
            }
        }
        return 1;
    }
    template <class T, class TCopy>
    int CopyItems(const CPointerList& other, TCopy copy)
    {
        if (&other == this)
        {
            return 1;
        }
        RemoveAll(true);
        for (CListNode* node = other.m_head; node; node = node->next)
        {
            T* source = ItemAs<T>(node->item);
            T* item = source ? copy(*source) : nullptr;
            if (!item)
            {
                RemoveAll(true);
                return 0;
            }
            if (!Append(item))
            {
                delete item;
                RemoveAll(true);
                return 0;
            }
        }
        return 1;
    }

protected:
    // A count of a list's stream form; a negative count is a damaged file and fails.
    static int ReadItemCount(int file, std::int32_t* n);
    static int WriteItemCount(int file, std::int32_t n);

    template <class T, class... TArgs>
    static T* ReadMember(int file, TArgs... args)
    {
        T* item = new T;
        if (item && !item->Read(file, args...))
        {
            delete item;
            return nullptr;
        }
        return item;
    }
    template <class T>
    static T* AssignedCopy(T& source)
    {
        T* item = new T;
        if (item && !item->Assign(source))
        {
            delete item;
            return nullptr;
        }
        return item;
    }

    template <class T>
    static T* ItemAs(void* item)
    {
        if constexpr (std::is_base_of_v<CBaseObject, T>)
        {
            return static_cast<T*>(static_cast<CBaseObject*>(item));
        }
        else
        {
            return static_cast<T*>(item);
        }
    }

    CListNode* m_head;
    // Appending, the common growth of every list, does not walk it.
    CListNode* m_tail;
    std::int32_t m_count;
};

// A list that destroys its items with itself. Nothing in the program makes one.
class COwningPointerList : public CPointerList
{
public:
    ~COwningPointerList() override;
};
