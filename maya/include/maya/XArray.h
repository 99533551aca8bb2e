// The growable array behind the API's array classes (MIntArray, MPointArray, ...).
#pragma once
#include <vector>

// Wraps a std::vector behind unsigned indices; the API's array classes derive from it and add just
// a name and its constructors. Indices are the caller's duty, and growing may move the elements,
// which ends references into them.
template <typename T> class XArray
{
public:
    XArray() = default;
    XArray(unsigned int count, const T& value) : m_Items(count, value) {}

    unsigned int length() const { return static_cast<unsigned int>(m_Items.size()); }
    const T& operator[](unsigned int i) const { return m_Items[i]; } // i < length()
    T& operator[](unsigned int i) { return m_Items[i]; }
    void append(const T& value) { m_Items.push_back(value); }
    // Growing adds value-initialized elements, 0 for numbers; shrinking drops the tail.
    void setLength(unsigned int count) { m_Items.resize(count); }
    void assign(const T* first, const T* last) { m_Items.assign(first, last); }
    void clear() { m_Items.clear(); }
    void set(const T& value, unsigned int i) { m_Items[i] = value; }
    void remove(unsigned int i) { m_Items.erase(m_Items.begin() + i); }
    void insert(const T& value, unsigned int i) { m_Items.insert(m_Items.begin() + i, value); }
    const std::vector<T>& items() const { return m_Items; }

protected:
    std::vector<T> m_Items;
};
