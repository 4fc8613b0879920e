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
# - the file has CRLF line ends, as the Visual Basic editor expects.
# With CALLER, a Visual Basic caller (such as the documentation's example)
# is held to the declarations: each export it calls is declared, and each
# call passes as many arguments as the declaration takes.
# Usage: check_bas.sh QorKmu01.bas QorKmu01.def QorKmu01.h [CALLER]
set -eu
[ $# -eq 3 ] || [ $# -eq 4 ] || { echo "usage: $0 BAS DEF HEADER [CALLER]" >&2; exit 2; }
awk -v bas="$1" -v def="$2" -v hdr="$3" -v caller="${4:-}" '
function fail(message) { print "FAILED: QorKmu01.bas: " message; failures++ }
function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
# "LPCSTR classPath" and the like as the declaration must pass it.
function header_kind(parameter) {
    if (parameter ~ /^BSTR[ \t]*\*/) return "ByRef As String"
    if (parameter ~ /^LPC?STR[ \t]/) return "ByVal As String"
    if (parameter ~ /^LONG[ \t]/) return "ByVal As Long"
    return "(a type of no rule: " parameter ")"
}
function check(d, form,    name, parameters, n, p, i, w, kinds, result) {
    if (form == "") { fail("declared outside #If VBA7 / #Else: " d); return }
    if (form == "vba7" && d !~ /Declare PtrSafe Function /) { fail("not PtrSafe under VBA7: " d); return }
    if (form == "vb6" && d !~ /Declare Function /) { fail("not a plain function under #Else: " d); return }
    name = d; sub(/.*Declare (PtrSafe )?Function /, "", name); sub(/[ \t(].*/, "", name)
    declared[form, name]++
    declared_name[name] = 1
    if (d !~ /Lib "QorKmu01\.dll"/) fail(name ": not from \"QorKmu01.dll\"")
    if (d ~ / Alias /) fail(name ": declared with an Alias")
    result = d; sub(/.*\)/, "", result)
    if (trim(result) != "As Long") fail(name ": returns \"" trim(result) "\", not As Long")
    parameters = d; sub(/^[^(]*\(/, "", parameters); sub(/\)[^)]*$/, "", parameters)
    n = split(parameters, p, ",")
    parameter_count[name] = n
    kinds = ""
    for (i = 1; i <= n; i++) {
        split(trim(p[i]), w, /[ \t]+/)
        if (w[1] != "ByVal" && w[1] != "ByRef") fail(name ": parameter " i " is neither ByVal nor ByRef")
        kinds = kinds (i > 1 ? ", " : "") w[1] " " w[3] " " w[4]
    }
    if (!(name in header)) { fail(name ": no such export in the header"); return }
    if (!(name in bytes)) fail(name ": no such export in the module definition")
    else if (n * 4 != bytes[name]) fail(name ": " n " parameters, the export takes " bytes[name] " bytes")
    if (kinds != header[name]) fail(name ": (" kinds "), the header asks for (" header[name] ")")
}
BEGIN {
    while ((getline line < def) > 0)
        if (line ~ /^[ \t]*Qor[A-Za-z]+@[0-9]+[ \t]+@[0-9]+/) {
            split(trim(line), f, /[ \t]+/); split(f[1], nb, "@")
            bytes[nb[1]] = nb[2]; exports++
        }
    proto = ""
    while ((getline line < hdr) > 0) {
        if (proto == "" && line ~ /^LONG __stdcall Qor/) proto = line
        else if (proto != "") proto = proto " " line
        if (proto != "" && proto ~ /\);/) {
            name = proto; sub(/^LONG __stdcall /, "", name); sub(/\(.*/, "", name)
            args = proto; sub(/^[^(]*\(/, "", args); sub(/\).*/, "", args)
            n = split(args, a, ",")
            kinds = ""
            for (i = 1; i <= n; i++) kinds = kinds (i > 1 ? ", " : "") header_kind(trim(a[i]))
            header[name] = kinds
            proto = ""
        }
    }
    lines = 0; crlf = 0; d = ""; form = ""; forms = ""
    while ((getline line < bas) > 0) {
        lines++
        if (line ~ /\r$/) { crlf++; sub(/\r$/, "", line) }
        if (line ~ /^[ \t]*'\''/) continue
        if (line ~ /^#If VBA7 Then[ \t]*$/) { form = "vba7"; forms = forms "if "; continue }
        if (line ~ /^#Else[ \t]*$/) { form = (form == "vba7") ? "vb6" : "?"; forms = forms "else "; continue }
        if (line ~ /^#End If[ \t]*$/) { form = ""; forms = forms "end"; continue }
        d = d line
        if (d ~ / _$/) { sub(/ _$/, " ", d); continue }
        if (d ~ /Declare /) check(d, form)
        d = ""
    }
    if (forms != "if else end") fail("the forms are not #If VBA7 Then, #Else, #End If: " forms)
    if (exports != 13) fail(exports " exports in the module definition, not 13")
    for (name in bytes)
        for (k = 1; k <= 2; k++) {
            form = k == 1 ? "vba7" : "vb6"
            if (declared[form, name] != 1)
                fail(name ": declared " (declared[form, name] + 0) " times in the " form " form")
        }
    for (name in declared_name)
        if (!(name in bytes)) fail(name ": declared but not exported")
    if (lines == 0 || crlf != lines) fail(crlf " of " lines " lines end in CRLF")
    if (caller != "") {
        calls = 0
        while ((getline line < caller) > 0)
            while (match(line, /Qor[A-Za-z]+\(/)) {
                name = substr(line, RSTART, RLENGTH - 1)
                # The arguments: commas outside quotes and inner parentheses.
                depth = 1; n = 1; quoted = 0
                for (i = RSTART + RLENGTH; i <= length(line) && depth > 0; i++) {
                    c = substr(line, i, 1)
                    if (c == "\"") quoted = !quoted
                    else if (!quoted && c == "(") depth++
                    else if (!quoted && c == ")") depth--
                    else if (!quoted && c == "," && depth == 1) n++
                }
                calls++
                if (!(name in parameter_count)) fail("the caller calls " name ", which is not declared")
                else if (n != parameter_count[name])
                    fail("the caller passes " n " arguments to " name ", declared with " parameter_count[name])
                line = substr(line, i)
            }
        if (calls == 0) fail("the caller calls no export")
    }
    exit failures > 0
}'
