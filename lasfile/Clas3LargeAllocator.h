#pragma once
// Allocation of the large arrays of a data block (text arena, cell offsets). Blocks of a megabyte
// or more are mapped directly and marked for huge pages: a 1 GB file then costs a few hundred
// page faults instead of a quarter of a million, which is most of the reader's time otherwise.
// Smaller arrays come from the ordinary heap, so a small block never holds a huge page.

#include <cstddef>
#include <memory>
#include <new>

void* Clas3AllocateLarge(size_t nBytes);
void Clas3FreeLarge(void* p, size_t nBytes);
// Gives back the pages of a large block beyond its first nNewBytes (rounded up to a page).
// Returns the block's new size.
size_t Clas3TrimLarge(void* p, size_t nBytes, size_t nNewBytes);

template <class T> struct Clas3LargeAllocator
{
    using value_type = T;
    static constexpr size_t kThreshold = size_t(1) << 20;

    Clas3LargeAllocator() = default;
    template <class U> Clas3LargeAllocator(const Clas3LargeAllocator<U>&) noexcept {}

    T* allocate(size_t n)
    {
        size_t bytes = n * sizeof(T);
        if (bytes < kThreshold)
            return std::allocator<T>().allocate(n);
        return static_cast<T*>(Clas3AllocateLarge(bytes));
    }
    void deallocate(T* p, size_t n) noexcept
    {
        size_t bytes = n * sizeof(T);
        if (bytes < kThreshold)
            std::allocator<T>().deallocate(p, n);
        else
            Clas3FreeLarge(p, bytes);
    }
    template <class U> bool operator==(const Clas3LargeAllocator<U>&) const noexcept
    {
        return true;
    }
};
