# The exports as the module definition and the header state them, for the
# checks that hold another language's declarations to them (check_bas.sh,
# check_cs.sh). read_exports(def, hdr) fills
#   bytes[name]       the stdcall byte count of the definition (Name@N);
#   parameters[name]  the header's parameter types, joined by ", " (such as
#                     "LPCSTR, BSTR *"), a pointer's star kept;
# and returns the number of exports in the definition.
function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }
# "LPCSTR classPath" gives "LPCSTR", "BSTR *result" gives "BSTR *".
function parameter_type(parameter) {
    parameter = trim(parameter)
    if (match(parameter, /^[A-Za-z_]+[ \t]*\**/) == 0) return parameter
    parameter = substr(parameter, 1, RLENGTH)
    sub(/[ \t]*\*/, " *", parameter)
    return trim(parameter)
}
function read_exports(def, hdr,    line, f, nb, count, proto, name, args, n, a, i, types) {
    count = 0
    while ((getline line < def) > 0)
        if (line ~ /^[ \t]*Qor[A-Za-z]+@[0-9]+[ \t]+@[0-9]+/) {
            split(trim(line), f, /[ \t]+/); split(f[1], nb, "@")
            bytes[nb[1]] = nb[2]; count++
        }
    close(def)
    proto = ""
    while ((getline line < hdr) > 0) {
        if (proto == "" && line ~ /^LONG __stdcall Qor/) proto = line
        else if (proto != "") proto = proto " " line
        if (proto != "" && proto ~ /\);/) {
            name = proto; sub(/^LONG __stdcall /, "", name); sub(/\(.*/, "", name)
            args = proto; sub(/^[^(]*\(/, "", args); sub(/\).*/, "", args)
            n = split(args, a, ",")
            types = ""
            for (i = 1; i <= n; i++) types = types (i > 1 ? ", " : "") parameter_type(a[i])
            parameters[name] = types
            proto = ""
        }
    }
    close(hdr)
    return count
}

# The result codes that the header names (#define QOR_...), for the checks
# that hold another language's constants to them. read_codes(hdr) fills
# codes[name] with each one's value as a signed 32-bit number in decimal
# ("" where the header writes it in a form of no rule) and returns how many
# there are; check_code(name, value) counts one constant of the other
# language against them, and codes_checked() fails each code that is not
# defined exactly once. The caller's fail(message) reports, each message
# after code_file (the file's name and a colon, or nothing).
function hex_value(digits,    i, v) {
    v = 0
    for (i = 1; i <= length(digits); i++)
        v = v * 16 + index("0123456789abcdef", tolower(substr(digits, i, 1))) - 1
    return v
}
function decimal(v) { return sprintf("%.0f", v) }
function signed32(v) { return decimal(v >= 2147483648 ? v - 4294967296 : v) }
# 3, ((LONG)-1), ((LONG)0x8007007AL)
function c_value(text) {
    gsub(/[ \t]/, "", text)
    if (text ~ /^\(\(LONG\).*\)$/) text = substr(text, 8, length(text) - 8)
    sub(/[Ll]$/, "", text)
    if (text ~ /^-?[0-9]+$/) return decimal(text + 0)
    if (text ~ /^0[xX][0-9A-Fa-f]+$/ && length(text) <= 10) return signed32(hex_value(substr(text, 3)))
    return ""
}
function read_codes(hdr,    line, name, value, count) {
    count = 0
    while ((getline line < hdr) > 0) {
        if (line !~ /^#define[ \t]+QOR_[A-Z0-9_]+[ \t]/) continue
        sub(/\/\*.*/, "", line)
        sub(/^#define[ \t]+/, "", line)
        name = line; sub(/[ \t].*/, "", name)
        value = line; sub(/^[A-Z0-9_]+/, "", value)
        codes[name] = c_value(value)
        if (codes[name] == "") fail("the header writes " name " in a form of no rule: " trim(value))
        count++
    }
    close(hdr)
    return count
}
function check_code(name, value) {
    constant_count[name]++
    if (!(name in codes)) fail(code_file name ": the header names no such code")
    else if (codes[name] == "") return
    else if (value == "") fail(code_file name ": a value of no rule")
    else if (value != codes[name]) fail(code_file name " is " value ", the header's " codes[name])
}
function codes_checked(    name) {
    for (name in codes)
        if (constant_count[name] != 1)
            fail(code_file name ": defined " (constant_count[name] + 0) " times, not once")
}
