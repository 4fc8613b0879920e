/* Type shim for the fuzz build: the OLE string type only (see windows.h). */
#ifndef QOR_FUZZ_COMPAT_OLEAUTO_H
#define QOR_FUZZ_COMPAT_OLEAUTO_H

typedef unsigned short OLECHAR; /* UTF-16 unit, as on Windows */
typedef OLECHAR *BSTR;

#endif
