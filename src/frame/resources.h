// The kinds of resource a call takes, each with its owner type.
#ifndef QOR_FRAME_RESOURCES_H
#define QOR_FRAME_RESOURCES_H

#include <windows.h>
#include <objbase.h>
#include <shtypes.h>

#include "frame/owner.h"

namespace qor {

struct RegistryKeyTraits {
    using Handle = HKEY;
    static constexpr HKEY None() { return nullptr; }
    static LONG Release(HKEY key) { return RegCloseKey(key); }
};
using RegistryKey = Owner<RegistryKeyTraits>;

// A block of the process heap.
struct HeapBlockTraits {
    using Handle = void *;
    static constexpr void *None() { return nullptr; }
    static LONG Release(void *block)
    {
        return HeapFree(GetProcessHeap(), 0, block) ? ERROR_SUCCESS : LONG(GetLastError());
    }
};
using HeapBlock = Owner<HeapBlockTraits>;

// The shell's item list, allocated with the task allocator.
struct ItemListTraits {
    using Handle = LPITEMIDLIST;
    static constexpr LPITEMIDLIST None() { return nullptr; }
    static LONG Release(LPITEMIDLIST items)
    {
        CoTaskMemFree(items);
        return ERROR_SUCCESS;
    }
};
using ItemList = Owner<ItemListTraits>;

struct ModuleTraits {
    using Handle = HMODULE;
    static constexpr HMODULE None() { return nullptr; }
    static LONG Release(HMODULE module)
    {
        return FreeLibrary(module) ? ERROR_SUCCESS : LONG(GetLastError());
    }
};
using Module = Owner<ModuleTraits>;

struct FileHandleTraits {
    using Handle = HANDLE;
    static HANDLE None() { return INVALID_HANDLE_VALUE; }
    static LONG Release(HANDLE file)
    {
        return CloseHandle(file) ? ERROR_SUCCESS : LONG(GetLastError());
    }
};
using FileHandle = Owner<FileHandleTraits>;

}  // namespace qor

#endif
