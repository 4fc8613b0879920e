#!/bin/sh
# Holds the Visual Basic declarations against the module definition and the
# header: a wrong declaration crashes the caller's program, so every rule
# here fails loudly.
# - the declarations stand in two forms, "#If VBA7 Then" with PtrSafe for
#   VBA 7 (32-bit and 64-bit Office), "#Else" without it for older hosts;
#   nothing is declared outside them;
# - in each form every export is declared once, under its own name, from
#   "QorKmu01.dll", without an Alias; nothing else is declared;
# - its parameters are as many as the export's stdcall byte count / 4;
# - each is ByVal As String where the header has a text (LPCSTR, LPSTR),
#   ByVal As Long for a number or capacity (LONG), ByRef As String for the
#   result slot (BSTR *); every function is As Long;
# - every result code that the header names (#define QOR_...) is a
#   Public Const of the same name As Long, of the same value, once (in
#   decimal or &H hexadecimal, read as Visual Basic reads it: four digits or
#   fewer without a closing & make an Integer, so &HFFFF is -1), and no
#   other constant is defined;
# - the file has CRLF line ends, as the Visual Basic editor expects.
# With CALLER, a Visual Basic caller (such as an example of the
# documentation) is held to the declarations:
# - an export that it declares itself names the DLL by a full path
#   ("C:\...\QorKmu01.dll") and takes exactly the parameters and result of
#   QorKmu01.bas's declaration of the same form (PtrSafe or not);
# - anything else it declares (a system function) is not from QorKmu01.dll;
# - it calls at least one export; each call of an export or of a function it
#   declares passes as many arguments as the declaration takes.
# Usage: check_bas.sh QorKmu01.bas QorKmu01.def QorKmu01.h [CALLER]
set -eu
[ $# -eq 3 ] || [ $# -eq 4 ] || { echo "usage: $0 BAS DEF HEADER [CALLER]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
awk -v bas="$1" -v def="$2" -v hdr="$3" -v caller="${4:-}" \
    -f "$here/exports.awk" -f /dev/stdin <<'AWK'
function fail(message) { print "FAILED: " message; failures++ }
# A header type as the declaration must pass it.
function vb_kind(type) {
    if (type == "BSTR *") return "ByRef As String"
    if (type == "LPCSTR" || type == "LPSTR") return "ByVal As String"
    if (type == "LONG") return "ByVal As Long"
    return "(a type of no rule: " type ")"
}
function header_kinds(name,    n, t, i, kinds) {
    n = split(parameters[name], t, ", ")
    kinds = ""
    for (i = 1; i <= n; i++) kinds = kinds (i > 1 ? ", " : "") vb_kind(t[i])
    return kinds
}
# Takes one declaration apart into D_name, D_lib, D_ptrsafe, D_alias,
# D_kinds ("ByVal As String, ..."), D_count and D_result ("As Long").
function parse(d, where,    text, p, i, w) {
    D_name = d; sub(/.*Declare (PtrSafe )?Function /, "", D_name); sub(/[ \t(].*/, "", D_name)
    D_ptrsafe = d ~ /Declare PtrSafe Function /
    D_alias = d ~ / Alias /
    D_lib = ""
    if (match(d, /Lib "[^"]*"/)) D_lib = substr(d, RSTART + 5, RLENGTH - 6)
    D_result = d; sub(/.*\)/, "", D_result); D_result = trim(D_result)
    text = d; sub(/^[^(]*\(/, "", text); sub(/\)[^)]*$/, "", text)
    D_count = split(text, p, ",")
    D_kinds = ""
    for (i = 1; i <= D_count; i++) {
        split(trim(p[i]), w, /[ \t]+/)
        if (w[1] != "ByVal" && w[1] != "ByRef")
            fail(where D_name ": parameter " i " is neither ByVal nor ByRef")
        D_kinds = D_kinds (i > 1 ? ", " : "") w[1] " " w[3] " " w[4]
    }
}
function check_module(d, form) {
    if (form == "") { fail("QorKmu01.bas: declared outside #If VBA7 / #Else: " d); return }
    parse(d, "QorKmu01.bas: ")
    if (form == "vba7" && !D_ptrsafe) { fail("QorKmu01.bas: not PtrSafe under VBA7: " d); return }
    if (form == "vb6" && d !~ /Declare Function /) {
        fail("QorKmu01.bas: not a plain function under #Else: " d); return
    }
    declared[form, D_name]++
    declared_name[D_name] = 1
    declared_kinds[form, D_name] = D_kinds
    parameter_count[D_name] = D_count
    if (D_lib != "QorKmu01.dll") fail("QorKmu01.bas: " D_name ": not from \"QorKmu01.dll\"")
    if (D_alias) fail("QorKmu01.bas: " D_name ": declared with an Alias")
    if (D_result != "As Long") fail("QorKmu01.bas: " D_name ": returns \"" D_result "\", not As Long")
    if (!(D_name in parameters)) { fail("QorKmu01.bas: " D_name ": no such export in the header"); return }
    if (!(D_name in bytes)) fail("QorKmu01.bas: " D_name ": no such export in the module definition")
    else if (D_count * 4 != bytes[D_name])
        fail("QorKmu01.bas: " D_name ": " D_count " parameters, the export takes " bytes[D_name] " bytes")
    if (D_kinds != header_kinds(D_name))
        fail("QorKmu01.bas: " D_name ": (" D_kinds "), the header asks for (" header_kinds(D_name) ")")
}
# A constant's value as Visual Basic reads it: 3, -1, &H7A (an Integer),
# &H8007007A (a Long), &H7A& (a Long).
function vb_value(text,    digits, long, v) {
    gsub(/[ \t]/, "", text)
    if (text ~ /^-?[0-9]+$/) return decimal(text + 0)
    if (text !~ /^&[Hh][0-9A-Fa-f]+&?$/) return ""
    digits = substr(text, 3); long = sub(/&$/, "", digits)
    if (length(digits) > 8) return ""
    v = hex_value(digits)
    if (!long && length(digits) <= 4) return decimal(v >= 32768 ? v - 65536 : v)
    return signed32(v)
}
function check_constant(d,    name, value) {
    sub(/[ \t]*'.*$/, "", d)
    if (d !~ /^Public Const QOR_[A-Z0-9_]+ As Long = [^ ]+$/) {
        fail("QorKmu01.bas: not a Public Const of a result code As Long: " d); return
    }
    name = d; sub(/^Public Const /, "", name); sub(/ .*/, "", name)
    value = d; sub(/^[^=]*= /, "", value)
    check_code(name, vb_value(value))
}
function check_caller_declaration(d,    form) {
    parse(d, "the caller: ")
    if (D_name in bytes) {
        form = D_ptrsafe ? "vba7" : "vb6"
        if (D_lib !~ /^([A-Za-z]:|\\\\)\\.*\\QorKmu01\.dll$/)
            fail("the caller declares " D_name " from \"" D_lib "\": an export is declared by QorKmu01.bas, or from the DLL's full path")
        if (D_alias) fail("the caller declares " D_name " with an Alias")
        if (D_result != "As Long" || D_kinds != declared_kinds[form, D_name])
            fail("the caller declares " D_name " (" D_kinds ") " D_result ", QorKmu01.bas (" declared_kinds[form, D_name] ") As Long")
    } else if (D_lib ~ /QorKmu01\.dll$/)
        fail("the caller declares " D_name " from QorKmu01.dll, which does not export it")
    caller_count[D_name] = D_count
}
# Each call in a logical line of the caller: an identifier right before "(".
function check_calls(line,    name, start, depth, n, quoted, i, c, count) {
    while (match(line, /[A-Za-z_][A-Za-z0-9_]*\(/)) {
        name = substr(line, RSTART, RLENGTH - 1)
        start = RSTART + RLENGTH
        line = substr(line, start)
        if (name in bytes) {
            export_calls++
            if (!(name in parameter_count)) { fail("the caller calls " name ", which is not declared"); continue }
            count = parameter_count[name]
        } else if (name in caller_count) count = caller_count[name]
        else continue
        # The arguments: commas outside quotes and inner parentheses.
        depth = 1; n = 1; quoted = 0
        for (i = 1; i <= length(line) && depth > 0; i++) {
            c = substr(line, i, 1)
            if (c == "\"") quoted = !quoted
            else if (!quoted && c == "(") depth++
            else if (!quoted && c == ")") depth--
            else if (!quoted && c == "," && depth == 1) n++
        }
        if (n != count) fail("the caller passes " n " arguments to " name ", declared with " count)
    }
}
# Reads a Visual Basic file as logical lines (continuations joined, comment
# lines left out) and hands each to KIND's check.
function read_vb(file, kind,    line, d, form, forms) {
    lines = 0; crlf = 0; d = ""; form = ""; forms = ""
    while ((getline line < file) > 0) {
        lines++
        if (line ~ /\r$/) { crlf++; sub(/\r$/, "", line) }
        if (line ~ /^[ \t]*'/) continue
        if (kind == "module") {
            if (line ~ /^#If VBA7 Then[ \t]*$/) { form = "vba7"; forms = forms "if "; continue }
            if (line ~ /^#Else[ \t]*$/) { form = (form == "vba7") ? "vb6" : "?"; forms = forms "else "; continue }
            if (line ~ /^#End If[ \t]*$/) { form = ""; forms = forms "end"; continue }
        }
        d = d line
        if (d ~ / _$/) { sub(/ _$/, " ", d); continue }
        if (kind == "module" && d ~ /(^|[ \t])Const[ \t]/) check_constant(d)
        else if (kind == "module" && d ~ /Declare /) check_module(d, form)
        else if (kind == "declarations" && d ~ /Declare /) check_caller_declaration(d)
        else if (kind == "calls" && d !~ /Declare /) check_calls(d)
        d = ""
    }
    close(file)
    return forms
}
BEGIN {
    code_file = "QorKmu01.bas: "
    exports = read_exports(def, hdr)
    if (read_codes(hdr) == 0) fail("the header names no result code")
    if (read_vb(bas, "module") != "if else end")
        fail("QorKmu01.bas: the forms are not #If VBA7 Then, #Else, #End If")
    if (exports != 13) fail(exports " exports in the module definition, not 13")
    for (name in bytes)
        for (k = 1; k <= 2; k++) {
            form = k == 1 ? "vba7" : "vb6"
            if (declared[form, name] != 1)
                fail("QorKmu01.bas: " name ": declared " (declared[form, name] + 0) " times in the " form " form")
        }
    for (name in declared_name)
        if (!(name in bytes)) fail("QorKmu01.bas: " name ": declared but not exported")
    if (lines == 0 || crlf != lines) fail("QorKmu01.bas: " crlf " of " lines " lines end in CRLF")
    codes_checked()
    if (caller != "") {
        export_calls = 0
        # Its declarations first, wherever they stand, then its calls.
        read_vb(caller, "declarations")
        read_vb(caller, "calls")
        if (export_calls == 0) fail("the caller calls no export")
    }
    exit failures > 0
}
AWK
