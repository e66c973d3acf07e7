; The Windows installer of QUORIN Studio (makensis, from scripts/windows.sh).
;
;   makensis -DVERSION=7.34 -DDEPLOY=<folder with the programs, Qt and data>
;            -DICONS=<folder with the .ico files> -DFILES=<deployed-files.nsh>
;            -DOUTFILE=<installer.exe> quorin-studio.nsi
;
; FILES (written by scripts/windows.sh) removes each deployed file and folder by name:
; the uninstaller deletes what was installed and nothing else, wherever the folder was put.
;
; Installs for all users into Program Files, adds Start-menu entries, makes the configurator the
; handler of .zor (configuration) and .zlg (journal) files, and registers an uninstaller with
; Windows' list of programs. The uninstaller removes exactly that again; the user's own files
; (configurations, the site book) live elsewhere and stay.

; A 64-bit installer for 64-bit programs (it runs under a 64-bit-only Wine as well).
Target amd64-unicode
!include "MUI2.nsh"
!include "x64.nsh"

!macro Require NAME
  !ifndef ${NAME}
    !error "give ${NAME} with -D${NAME}=..."
  !endif
!macroend
!insertmacro Require VERSION
!insertmacro Require DEPLOY
!insertmacro Require ICONS
!insertmacro Require FILES
!insertmacro Require OUTFILE

!define PRODUCT "QUORIN Studio"
!define PUBLISHER "QUORIN"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\QuorinStudio"
!define CONFIGURATION_TYPE "QuorinStudio.Configuration"
!define JOURNAL_TYPE "QuorinStudio.Journal"
!define SHCNE_ASSOCCHANGED 0x08000000

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} installer"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICONS}\quorin-configurator.ico"
!define MUI_UNICON "${ICONS}\quorin-configurator.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\quorin-configurator.exe"
!define MUI_FINISHPAGE_RUN_TEXT "QUORIN Configurator"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first is the default; Windows' own language picks Ukrainian where it is set.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Ukrainian"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "${PRODUCT} needs 64-bit Windows."
    Abort
  ${EndIf}
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

; FileType EXTENSION TYPE DESCRIPTION: the configurator opens files of this kind.
!macro FileType EXTENSION TYPE DESCRIPTION
  WriteRegStr HKLM "Software\Classes\${EXTENSION}" "" "${TYPE}"
  WriteRegStr HKLM "Software\Classes\${TYPE}" "" "${DESCRIPTION}"
  WriteRegStr HKLM "Software\Classes\${TYPE}\DefaultIcon" "" "$INSTDIR\icons\quorin-configurator.ico"
  WriteRegStr HKLM "Software\Classes\${TYPE}\shell\open\command" "" \
    '"$INSTDIR\quorin-configurator.exe" "%1"'
!macroend

; RemoveFileType EXTENSION TYPE: only while the extension is still ours.
!macro RemoveFileType EXTENSION TYPE
  ReadRegStr $0 HKLM "Software\Classes\${EXTENSION}" ""
  StrCmp $0 "${TYPE}" 0 +2
    DeleteRegKey HKLM "Software\Classes\${EXTENSION}"
  DeleteRegKey HKLM "Software\Classes\${TYPE}"
!macroend

Section "Install"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${DEPLOY}\*.*"
  SetOutPath "$INSTDIR\icons"
  File "${ICONS}\quorin-configurator.ico"
  File "${ICONS}\quorin-bootloader.ico"
  SetOutPath "$INSTDIR"

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}\QUORIN Configurator.lnk" \
    "$INSTDIR\quorin-configurator.exe" "" "$INSTDIR\icons\quorin-configurator.ico"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}\QUORIN Bootloader.lnk" \
    "$INSTDIR\quorin-bootloader.exe" "" "$INSTDIR\icons\quorin-bootloader.ico"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\uninstall.exe"

  !insertmacro FileType ".zor" "${CONFIGURATION_TYPE}" "QUORIN-64 panel configuration"
  !insertmacro FileType ".zlg" "${JOURNAL_TYPE}" "QUORIN-64 event journal"
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'

  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\icons\quorin-configurator.ico"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}\*.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  !insertmacro RemoveFileType ".zor" "${CONFIGURATION_TYPE}"
  !insertmacro RemoveFileType ".zlg" "${JOURNAL_TYPE}"
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  !include "${FILES}"
  Delete "$INSTDIR\icons\quorin-configurator.ico"
  Delete "$INSTDIR\icons\quorin-bootloader.ico"
  RMDir "$INSTDIR\icons"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
