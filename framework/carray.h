#pragma once
// CArray: a growable array of values, indexed from 0, elements stored contiguously.
#include "framework/exceptions.h"
#include <utility>
#include <vector>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray
{
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_data.empty(); }

    // Appends a copy and returns its index, which is the size before the call.
    INT_PTR Add(ARG_TYPE newElement)
    {
        m_data.push_back(newElement);
        return GetSize() - 1;
    }
    // The same, taking over an element that its owner no longer needs.
    INT_PTR Add(TYPE&& newElement)
    {
        m_data.push_back(std::move(newElement));
        return GetSize() - 1;
    }

    // Destroys every element and releases the storage.
    void RemoveAll() { std::vector<TYPE>().swap(m_data); }

    // Capacity hint for a producer that knows roughly how much is coming.
    void Reserve(INT_PTR nCount) { if (nCount > 0) m_data.reserve(static_cast<size_t>(nCount)); }

    const TYPE& GetAt(INT_PTR nIndex) const { return m_data[Checked(nIndex)]; }
    TYPE& GetAt(INT_PTR nIndex) { return m_data[Checked(nIndex)]; }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return GetAt(nIndex); }

private:
    size_t Checked(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= GetSize())
            throw CInvalidArgException();
        return static_cast<size_t>(nIndex);
    }

    std::vector<TYPE> m_data;
};
