#!/bin/sh
# Holds the C# declarations (QorKmu01.cs) against the module definition and
# the header, as check_bas.sh does for Visual Basic: a wrong declaration
# corrupts the caller's stack or its strings, and no .NET runtime runs here
# to show it.
# - every declaration is one [DllImport("QorKmu01.dll", CharSet =
#   CharSet.Ansi, CallingConvention = CallingConvention.StdCall,
#   ExactSpelling = true)] public static extern int, named as the export;
#   nothing else is extern;
# - its parameters are as many as the export's stdcall byte count / 4, each
#   string where the header has LPCSTR, StringBuilder for LPSTR (a caller
#   buffer), int for LONG;
# - an export with a result slot (BSTR *) is declared twice, once with
#   [MarshalAs(UnmanagedType.AnsiBStr)] ref string and once with ref IntPtr
#   in that place; every other export once;
# - every result code that the header names (#define QOR_...) is a
#   public const int of the same name and value, once (written in decimal,
#   or in hexadecimal as unchecked((int)0x...) past int's range), and no
#   other constant is defined.
# Usage: check_cs.sh QorKmu01.cs QorKmu01.def QorKmu01.h
set -eu
[ $# -eq 3 ] || { echo "usage: $0 CS DEF HEADER" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
awk -v cs="$1" -v def="$2" -v hdr="$3" -f "$here/exports.awk" -f /dev/stdin <<'AWK'
function fail(message) { print "FAILED: QorKmu01.cs: " message; failures++ }
# A header type as the declaration must pass it; the result slot has two.
function cs_type(type, slot) {
    if (type == "BSTR *") return slot
    if (type == "LPCSTR") return "string"
    if (type == "LPSTR") return "StringBuilder"
    if (type == "LONG") return "int"
    return "(a type of no rule: " type ")"
}
function expected(name, slot,    n, t, i, types) {
    n = split(parameters[name], t, ", ")
    types = ""
    for (i = 1; i <= n; i++) types = types (i > 1 ? ", " : "") cs_type(t[i], slot)
    return types
}
function check(d,    attribute, name, text, n, p, i, types, slot) {
    gsub(/[ \t]+/, " ", d)
    attribute = d; sub(/\].*/, "]", attribute)
    name = d; sub(/^[^\]]*\] */, "", name)
    if (attribute != "[DllImport(\"QorKmu01.dll\", CharSet = CharSet.Ansi, CallingConvention = CallingConvention.StdCall, ExactSpelling = true)]")
        fail("not the import of the rest: " attribute)
    if (name !~ /^public static extern int Qor[A-Za-z]+\(/) { fail("not a public static extern int export: " name); return }
    sub(/^public static extern int /, "", name); sub(/\(.*/, "", name)
    text = d; sub(/^[^\]]*\] */, "", text); sub(/^[^(]*\( */, "", text); sub(/\) *; *$/, "", text)
    n = split(text, p, ",")
    types = ""
    for (i = 1; i <= n; i++) {
        p[i] = trim(p[i]); sub(/ [A-Za-z]+$/, "", p[i])   # the parameter's name
        types = types (i > 1 ? ", " : "") p[i]
    }
    if (!(name in bytes)) { fail(name ": no such export in the module definition"); return }
    if (!(name in parameters)) { fail(name ": no such export in the header"); return }
    if (n * 4 != bytes[name]) fail(name ": " n " parameters, the export takes " bytes[name] " bytes")
    slot = ""
    for (s = 1; s <= forms(name); s++)
        if (types == expected(name, slots[s])) slot = slots[s]
    if (slot == "") fail(name ": (" types "), the header asks for (" expected(name, slots[1]) ")")
    else declared[name, slot]++
}
# A constant's value: 3, -1, 0x7A, unchecked((int)0x8007007A).
function cs_value(text) {
    gsub(/[ \t]/, "", text)
    if (text ~ /^-?[0-9]+$/) return decimal(text + 0)
    if (text ~ /^0[xX][0-9A-Fa-f]+$/ && length(text) <= 10) return decimal(hex_value(substr(text, 3)))
    if (text ~ /^unchecked\(\(int\)0[xX][0-9A-Fa-f]+\)$/ && length(text) <= 26)
        return signed32(hex_value(substr(text, 18, length(text) - 18)))
    return ""
}
function check_constant(line,    name, value) {
    if (line !~ /^[ \t]*public const int QOR_[A-Z0-9_]+ *=[^;]*; *$/) {
        fail("not a public const int of a result code: " trim(line)); return
    }
    name = line; sub(/^[ \t]*public const int /, "", name); sub(/[ =].*/, "", name)
    value = line; sub(/^[^=]*=/, "", value); sub(/;[ \t]*$/, "", value)
    check_code(name, cs_value(value))
}
# Two declarations for an export with a result slot, one for the others.
function forms(name) { return parameters[name] ~ /BSTR \*/ ? 2 : 1 }
BEGIN {
    slots[1] = "[MarshalAs(UnmanagedType.AnsiBStr)] ref string"; slots[2] = "ref IntPtr"
    if (read_exports(def, hdr) != 13) fail("not 13 exports in the module definition")
    if (read_codes(hdr) == 0) fail("the header names no result code")
    d = ""; externs = 0; checked = 0
    while ((getline line < cs) > 0) {
        if (line ~ /^[ \t]*\/\//) continue
        if (d == "" && line ~ /(^|[ \t])const[ \t]/) { check_constant(line); continue }
        if (line ~ /[ \t]extern[ \t]/) externs++
        if (d == "" && line !~ /^[ \t]*\[DllImport\(/) continue
        d = d " " line
        if (d ~ /\) *; *$/) { check(trim(d)); checked++; d = "" }
    }
    if (externs != checked) fail(externs " extern declarations, " checked " behind a DllImport")
    codes_checked()
    for (name in bytes)
        for (s = 1; s <= forms(name); s++)
            if (declared[name, slots[s]] != 1)
                fail(name ": declared " (declared[name, slots[s]] + 0) " times" (forms(name) == 2 ? " with " slots[s] : "") ", not once")
    exit failures > 0
}
AWK
