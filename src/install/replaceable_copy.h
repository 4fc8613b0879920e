// A copy that an installer made, left so that the next installation can
// replace it.
#ifndef QOR_INSTALL_REPLACEABLE_COPY_H
#define QOR_INSTALL_REPLACEABLE_COPY_H

namespace qor {

// Takes the read-only, hidden and system attributes off the file at path,
// a copy that an installer has just made: CopyFile gives the copy the
// source's attributes, and Windows refuses to replace a read-only or hidden
// file (ERROR_ACCESS_DENIED), so an add-in shipped read-only would install
// once only. Its other attributes stay; a folder or a reparse point is left
// alone. A failure changes nothing for the caller: the copy was made.
void MakeCopyReplaceable(const char *path);

}  // namespace qor

#endif
