/* The add-in installation: file copy, install report, destination record,
   and the Word installers. */
#ifndef QOR_INSTALL_H
#define QOR_INSTALL_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Copies folder\name from source to destination, replacing a file of that
 * name. The separator is always inserted. Returns 0, the system's error code
 * of the failed copy, or ERROR_FILENAME_EXCED_RANGE (nothing copied) when a
 * path would pass 255 characters.
 */
LONG CopyFileBetweenFolders(const char *name, const char *source, const char *destination);

/*
 * CopyFileBetweenFolders for an installation that records where the file
 * went: refused with ERROR_FILENAME_EXCED_RANGE, nothing copied, when the
 * settings file of source could not be written for its path's length.
 */
LONG CopyRecordedFile(const char *name, const char *source, const char *destination);

/*
 * Reads a text value into buffer (capacity bytes), emptied first. The key is
 * opened with all access rights, as callers expect "RegRead=5" where only
 * reading is allowed. Returns 0, the registry's error code (the buffer then
 * holds an empty text), ERROR_MORE_DATA for data that is no terminated text
 * within the buffer, or ERROR_DATATYPE_MISMATCH for a value that is not a
 * text (REG_SZ or REG_EXPAND_SZ).
 */
LONG ReadRegistryString(HKEY hive, const char *key, const char *name, char *buffer,
                        DWORD capacity);

/*
 * Installs the add-in for one Word 7 or Word 97 options key: reads its
 * STARTUP-PATH, copies the file there, appends one entry to report (marked
 * with marker) and records the folder as "WllDest" + marker in KM40.INI of
 * the source folder. Returns 0 or the registry's or the copy's error code.
 */
LONG InstallForOptionsKey(HKEY hive, const char *options_key, const char *source,
                          const char *name, char *report, const char *marker);

/*
 * Installs the add-in for Word 9 and later into the user's Word startup
 * folder (or below the PROGRAMDIR of the options key when there is no
 * application-data folder), with one report entry and the record "WllDest".
 * Returns 0 or the registry's or the copy's error code.
 */
LONG InstallForOfficeVersion(LONG version, const char *source, const char *name,
                             char *report);

/* The install report: kTextCapacity bytes, built from left to right. */

/* Appends a formatted entry at the report's end when it fits whole;
   returns nonzero (report unchanged) when it would not. */
int AppendReportEntry(char *report, const char *format, ...);

/* "InUse" for a copy error 32, "NoAcc" for 5, else the empty text. */
const char *CopyStatusWord(LONG code);

/* Writes key = folder in section "Microsoft Word" of source\KM40.INI. */
void WriteDestinationRecord(const char *source, const char *key, const char *folder);

/* Whether source\KM40.INI fits the 255 characters of a path. */
int SettingsPathFits(const char *source);

#ifdef __cplusplus
}
#endif

#endif
