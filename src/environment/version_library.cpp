#include "environment/version_library.h"

#include "frame/system_library.h"

namespace qor {

VersionLibrary::VersionLibrary() : module_(LoadSystemLibrary("version.dll"))
{
    if (!module_.held())
        return;
    info_size_ = EntryPoint<decltype(info_size_)>(module_.get(), "GetFileVersionInfoSizeA");
    info_ = EntryPoint<decltype(info_)>(module_.get(), "GetFileVersionInfoA");
    query_value_ = EntryPoint<decltype(query_value_)>(module_.get(), "VerQueryValueA");
    // All three or none.
    if (info_size_ == nullptr || info_ == nullptr)
        query_value_ = nullptr;
}

}  // namespace qor
