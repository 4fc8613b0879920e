#!/bin/sh
# The demo session, run inside tools/wine-session.sh: sets the fresh prefix
# up like a user's machine, then works through it with qorkmu.
# Usage: session.sh BIN-DIR [WORD-PROCESSOR-BIN-DIR]
# BIN-DIR holds qorkmu and its DLL; the stand-in word processor and the
# fixtures are taken from WORD-PROCESSOR-BIN-DIR (BIN-DIR when not given).
set -eu
bin=$1
word_bin=${2:-$1}
drive_c="$WINEPREFIX/drive_c"
user=$(id -un)
appdata="$drive_c/users/$user/AppData/Roaming"

step() { printf '\n== %s\n' "$*"; }
run() {  # shows the command as a user would type it, then its output
    printf '\n> qorkmu'
    for a in "$@"; do case $a in *' '*|'') printf ' "%s"' "$a" ;; *) printf ' %s' "$a" ;; esac; done
    printf '\n'
    wine "$bin/qorkmu.exe" "$@" 2>&1 | tr -d '\r' | sed 's/^/  /' || true
}

if [ "${WINEARCH:-win32}" = win64 ]; then
    step "64-bit Windows, qorkmu and QorKmu01.dll for x64; Word and the word processor 32-bit"
fi
step "Setting the machine up: Word 97 and Word 2002, Lotus Word Pro, the add-in"
mkdir -p "$drive_c/Program Files/Microsoft Office/Office" \
         "$drive_c/Program Files/Microsoft Office/Office10" \
         "$drive_c/Office97/DefaultStartup" "$drive_c/Office97/UserStartup" \
         "$drive_c/Office97/Startup" "$appdata/Microsoft/Word/STARTUP" \
         "$drive_c/Lotus/WordPro/scripts" "$drive_c/Lotus/WordPro/icons" "$drive_c/KmApp"
cp "$word_bin/fixtures/ver_word97.exe" "$drive_c/Program Files/Microsoft Office/Office/WINWORD.EXE"
cp "$word_bin/fixtures/ver_10.exe" "$drive_c/Program Files/Microsoft Office/Office10/WINWORD.EXE"
cp "$word_bin/fixtures/ver_wordpro9.exe" "$drive_c/Lotus/WordPro/wordpro.exe"
printf 'the add-in\r\n' > "$drive_c/KmApp/QORADDIN.WLL"
printf 'the Word Pro application\r\n' > "$drive_c/KmApp/QORAPP.SMA"
printf 'the Word Pro script\r\n' > "$drive_c/KmApp/QORSCRIPT.LSS"
printf '[Application]\r\nName=KmApp\r\n' > "$drive_c/KmApp/KM40.INI"
cat > "$drive_c/machine.reg" <<'REG'
REGEDIT4

[HKEY_CLASSES_ROOT\.doc]
@="Word.Document.8"

[HKEY_CLASSES_ROOT\Word.Document.8\shell\open\command]
@="\"C:\\Program Files\\Microsoft Office\\Office10\\WINWORD.EXE\" /n \"%1\""

[HKEY_CLASSES_ROOT\.lwp]
@="WordPro.Document"

[HKEY_CLASSES_ROOT\WordPro.Document\shell\open\command]
@="\"C:\\Lotus\\WordPro\\wordpro.exe\" \"%1\""

[HKEY_USERS\.Default\Software\Microsoft\Office\8.0\Word\Options]
"STARTUP-PATH"="C:\\Office97\\DefaultStartup"

[HKEY_CURRENT_USER\Software\Microsoft\Office\8.0\Word\Options]
"STARTUP-PATH"="C:\\Office97\\UserStartup"

[HKEY_CURRENT_USER\Software\Microsoft\Office\10.0\Common\General]
"Startup"="STARTUP"

[HKEY_CURRENT_USER\Software\Lotus\WordPro\97.0\lwpuser.ini\InstalledPaths]
"LWPSCRIPTSDIR"="C:\\Lotus\\WordPro\\scripts\\"
"LWPICONDIR"="C:\\Lotus\\WordPro\\icons"

[HKEY_CURRENT_USER\Software\Lotus\WordPro\97.0\lwpuser.ini\AutoApplication]
"Appl1"="C:\\Lotus\\SmartTools\\spell.sma"
REG
wine reg import 'C:\machine.reg' >/dev/null 2>&1
# What Word 97's installer, a 32-bit program, wrote for new users: on 64-bit
# Windows it landed in the registry's 32-bit view.
view=
[ "${WINEARCH:-win32}" = win32 ] || view=/reg:32
wine reg add 'HKLM\Software\Microsoft\Office\8.0\New User Settings\Word\Options' \
    /v STARTUP-PATH /d 'C:\Office97\Startup' /f $view >/dev/null 2>&1
echo "  .doc and .lwp associations, Word 97's three options keys, Word 2002's"
echo "  Office settings, Word Pro's key set, and C:\\KmApp with the add-in's files."

step "Which program opens Word documents, and which version is it?"
run locate-word
word=$(wine "$bin/qorkmu.exe" locate-word | tr -d '\r' | sed -n 's/^result: "\(.*\)"$/\1/p')
run version "$word"
run locate-word-pro

step "Install the add-in into that Word (2002: the user's own startup folder)"
run integrate-word "$word" 'C:\KmApp' QORADDIN.WLL
step "And into Word 97, with its three startup folders"
run integrate-word 'C:\Program Files\Microsoft Office\Office\WINWORD.EXE' 'C:\KmApp' QORADDIN.WLL
step "Where the add-in went, as KM40.INI records it (its other sections kept)"
tr -d '\r' < "$drive_c/KmApp/KM40.INI" | sed 's/^/  /'

step "Install into Lotus Word Pro"
run integrate-word-pro 'C:\Lotus\WordPro\wordpro.exe' 'C:\KmApp' QORAPP.SMA QORSCRIPT.LSS
echo "  AutoApplication list now:"
wine reg query 'HKCU\Software\Lotus\WordPro\97.0\lwpuser.ini\AutoApplication' 2>/dev/null \
    | tr -d '\r' | sed -n 's/^ *\(Appl[0-9]*\) *REG_SZ *\(.*\)$/    \1 = \2/p'
echo "  A second call finds its entry and adds none:"
run integrate-word-pro 'C:\Lotus\WordPro\wordpro.exe' 'C:\KmApp' QORAPP.SMA QORSCRIPT.LSS

step "The word processor's window: query it, paste into it"
wine "$word_bin/demo_word.exe" --clipboard "pasted from the clipboard." </dev/null >/dev/null 2>&1 &
for i in $(seq 1 100); do
    wine "$bin/qorkmu.exe" query-title-class "" DemoWordFrame >/dev/null 2>&1 && break
    sleep 0.1
done
run query-title-class "Report.doc - Demo Word" "DemoWordFrame,Edit"
echo "  (the system shows other programs only text set with WM_SETTEXT, so the"
echo "  window mirrors its edit pane into its status bar)"
run query-class "DemoWordFrame,DemoStatusBar"
run query-class-a "DemoWordFrame,DemoStatusBar" 7
run send-paste "DemoWordFrame,Edit"
for i in $(seq 1 20); do
    wine "$bin/qorkmu.exe" query-class DemoWordFrame,DemoStatusBar 2>/dev/null | grep -q pasted && break
    sleep 0.1
done
echo "  The window's status bar shows what its edit pane now holds:"
run query-class "DemoWordFrame,DemoStatusBar"
run send-paste "NoSuchProgram"

step "What support staff see: qorkmu doctor, once a policy has moved Word 2002's add-in folder"
wine reg add 'HKCU\Software\Policies\Microsoft\Office\10.0\Word\Options' \
    /v STARTUP-PATH /d 'C:\Policies\Word\Startup' /f >/dev/null 2>&1
run --version
run doctor 'C:\KmApp' QORADDIN.WLL
status=0
wine "$bin/qorkmu.exe" doctor 'C:\KmApp' QORADDIN.WLL >/dev/null 2>&1 || status=$?
echo "  (exit status $status: a support script can act on it)"

step "Taking the add-in out of Word again"
run remove-word 'C:\KmApp' QORADDIN.WLL
run remove-word 'C:\KmApp' '..\KM40.INI'

step "And out of Word Pro: its AutoApplication entry and its script"
run remove-word-pro 'C:\KmApp\QORAPP.SMA' QORSCRIPT.LSS
echo "  AutoApplication list now:"
wine reg query 'HKCU\Software\Lotus\WordPro\97.0\lwpuser.ini\AutoApplication' 2>/dev/null \
    | tr -d '\r' | sed -n 's/^ *\(Appl[0-9]*\) *REG_SZ *\(.*\)$/    \1 = \2/p'
