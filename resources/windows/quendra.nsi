; The setup program (NSIS). scripts/windows passes VERSION, OUTFILE and FILES: the folder with
; install.nsh and uninstall.nsh, which name every file of the program's folder, so that the
; uninstaller removes exactly what was installed.
; A 64-bit setup program for a 64-bit program: it runs only where the program can.
Target amd64-unicode
!include "MUI2.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quendra"

Name "Quendra ${VERSION}"
OutFile "${OUTFILE}"
; The register lies beside the program: Program Files, where only an administrator changes it.
InstallDir "$PROGRAMFILES64\Quendra"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "Quendra"
VIAddVersionKey /LANG=0 "FileDescription" "Quendra ${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "Mario Esempio"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first is the default; Windows' own language picks among them.
!insertmacro MUI_LANGUAGE "Italian"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "English"

Section "Quendra"
    SetShellVarContext all
    !include "${FILES}\install.nsh"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\Disinstalla.exe"

    CreateDirectory "$SMPROGRAMS\Quendra"
    CreateShortcut "$SMPROGRAMS\Quendra\Quendra.lnk" "$INSTDIR\quendra.exe"
    CreateShortcut "$SMPROGRAMS\Quendra\Quendra - Elenchi.lnk" "$INSTDIR\quendra.exe" "--elenco"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Quendra"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Mario Esempio"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quendra.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Disinstalla.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Disinstalla.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\Quendra\Quendra.lnk"
    Delete "$SMPROGRAMS\Quendra\Quendra - Elenchi.lnk"
    RMDir "$SMPROGRAMS\Quendra"
    !include "${FILES}\uninstall.nsh"
    Delete "$INSTDIR\Disinstalla.exe"
    ; Left when something else is in it: an administrator's copy of the register, say.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
