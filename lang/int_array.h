// A growable array of plain values: the line index of the language file.
#ifndef VEXLOR_LANG_INT_ARRAY_H
#define VEXLOR_LANG_INT_ARRAY_H

#include "support/error_reporter.h"
#include "support/memory.h"

#include <limits.h>

template <class T>
class Array {
  public:
    Array() = default;
    ~Array() { FreeMemory(Items); }
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;

    // Adds n elements at the end; raises the memory error when the storage cannot grow.
    void Extend(int n) {
        // A count or a byte size beyond int could never be allocated whole.
        if (n < 0 || n > kMaxItems - Count) {
            ErrorReporter.RaiseMemoryError();
        }
        Count += n;
        if (Capacity >= Count) {
            return;
        }
        long long wanted = static_cast<long long>(Capacity) + Capacity / 4 + 32;
        int capacity = wanted < Count       ? Count
                       : wanted > kMaxItems ? kMaxItems
                                            : static_cast<int>(wanted);
        T* items = static_cast<T*>(ResizeMemory(Items, static_cast<size_t>(capacity) * sizeof(T)));
        if (items == nullptr) {
            ErrorReporter.RaiseMemoryError();
        }
        Items = items;
        Capacity = capacity;
    }

    void Append(T value) {
        Extend(1);
        Items[Count - 1] = value;
    }

    T* Items = nullptr;
    int Count = 0;
    int Capacity = 0;

  private:
    static const int kMaxItems = static_cast<int>(INT_MAX / sizeof(T));
};

#endif
