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
