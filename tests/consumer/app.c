/* Calls the DLL through the stdcall imports that QorKmu01::QorKmu01 gives. */
#include <stdio.h>

#include "QorKmu01.h"

int main(void)
{
    char path[MAX_PATH];
    BSTR s = NULL;

    GetModuleFileNameA(GetModuleHandleA("QorKmu01.dll"), path, sizeof path);
    long version = QorGetTrueVersion(path);
    long code = QorQueryClass(",x", &s);
    SysFreeString(s);
    printf("version %ld, bad class path %ld\n", version, code);
    return 0;
}
