; The Windows installer, made by package.sh with Debian's makensis:
;   makensis -DFILES=<folder with the file lists> -DICON=<.ico> -DLICENCE=<LICENCE.txt> -DOUTFILE=<setup.exe> tamberlune.nsi
; It installs the program into Program Files\Tamberlune, with bin\ and
; share\tamberlune\depart\BD.mdb as under /usr on Linux, so that the program
; finds its starter list the same way; adds a Start menu entry and an
; uninstaller. The uninstaller removes the files it installed, one by one,
; and nothing else: a word file made beside the program and every user's
; own %LOCALAPPDATA%\Tamberlune\BD.mdb stay where they are.
;
; Its pages: welcome, the licence, the folder, the files, and the end, which
; offers to start the program. Installed over an earlier copy, it takes
; that copy's files away first with the copy's own uninstaller (so that
; nothing of it is left beside the new files), in the same folder by
; default; the words stay, as they do through an uninstall. While the
; program or its word-list tool runs from either folder, it asks for them to
; be closed first (in a silent run it ends with status 2 instead).

; A 64-bit installer for a 64-bit program (Wine without its 32-bit part
; runs it too).
Target amd64-unicode
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "WinMessages.nsh"

!define PRODUCT "Tamberlune"
!define VERSION "1.00"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tamberlune"

Name "${PRODUCT} ${VERSION}"
Caption "Installation de ${PRODUCT}"
UninstallCaption "Désinstallation de ${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
; The system's own look for the pages' controls.
XPStyle on

VIProductVersion "1.0.0.0"
VIAddVersionKey /LANG=1036 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1036 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1036 "FileDescription" "Installation de ${PRODUCT} ${VERSION}"
VIAddVersionKey /LANG=1036 "LegalCopyright" "Les auteurs de Tamberlune"

; Where an earlier copy is, as its uninstall entry says; empty without one.
Var earlier
Var earlierText

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; The files page stays once done, with what was done, until Suivant.
!define MUI_FINISHPAGE_NOAUTOCLOSE
!define MUI_UNFINISHPAGE_NOAUTOCLOSE
; Below the pages, the product rather than the installer's maker.
BrandingText "${PRODUCT} ${VERSION}"

; Each page's window title is « Installation de Tamberlune 1.00 » (and
; « Désinstallation ... »), with nothing after it: the pages of the Modern
; UI add a subcaption of one space to the caption, so each page writes its
; title itself as it shows; the caption leaves the version out for the
; subcaption of the end of the files page, which the system writes.
!macro TITLE_ON_SHOW prefix
  !define MUI_PAGE_CUSTOMFUNCTION_SHOW ${prefix}ShowTitle
!macroend

!insertmacro TITLE_ON_SHOW ""
!define MUI_WELCOMEPAGE_TEXT "Vous êtes sur le point d'installer ${PRODUCT} ${VERSION}, qui compose des phrases au hasard à partir d'une liste de mots.$\r$\n$\r$\n$earlierText$_CLICK"
!insertmacro MUI_PAGE_WELCOME
!insertmacro TITLE_ON_SHOW ""
; The GPL asks for no acceptance to install or run the program: the page
; shows the licence, and goes on with Suivant.
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "${PRODUCT} est un logiciel libre : cette licence vous permet de l'utiliser, de l'étudier, de le modifier et de le redistribuer. Vous n'avez pas à l'accepter pour l'installer ni pour l'utiliser."
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro TITLE_ON_SHOW ""
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE CheckClosed
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro TITLE_ON_SHOW ""
!insertmacro MUI_PAGE_INSTFILES
; Once the files are in, the system writes the title anew: the caption,
; then the subcaption of that moment.
SubCaption 4 " ${VERSION}"
!insertmacro TITLE_ON_SHOW ""
; « Lancer » starts the program as the user who is logged on, not with the
; installer's administrator rights: otherwise an administrator's account
; other than the user's would get the first word file. The shell, which
; runs with the user's own rights, starts it (RunAsUser).
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION RunAsUser
!define MUI_FINISHPAGE_RUN_TEXT "Lancer ${PRODUCT}"
!insertmacro MUI_PAGE_FINISH

!insertmacro TITLE_ON_SHOW "un."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro TITLE_ON_SHOW "un."
!insertmacro MUI_UNPAGE_INSTFILES
UninstallSubCaption 2 " ${VERSION}"
!insertmacro MUI_LANGUAGE "French"

!macro TITLE_FUNCTION prefix caption
  Function ${prefix}ShowTitle
    SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:${caption}"
  FunctionEnd
!macroend
!insertmacro TITLE_FUNCTION "" "Installation de ${PRODUCT} ${VERSION}"
!insertmacro TITLE_FUNCTION "un." "Désinstallation de ${PRODUCT} ${VERSION}"

; CLOSED_CHECK prefix: ${prefix}WaitClosed, which returns once neither
; program of the folder on the stack runs, as the user closes them, or
; ends the installer or uninstaller when the user would rather not (a
; silent run ends so at once, with status 2). A program that runs cannot be
; opened for writing: the system keeps its file as it is meanwhile.
!macro CLOSED_CHECK prefix
  ; ${prefix}IsRunning: takes a program's path from the stack and puts
  ; back 1 when it runs, else 0.
  Function ${prefix}IsRunning
    Exch $0
    ${If} ${FileExists} $0
      ClearErrors
      FileOpen $0 $0 a
      ${If} ${Errors}
        StrCpy $0 1
      ${Else}
        FileClose $0
        StrCpy $0 0
      ${EndIf}
    ${Else}
      StrCpy $0 0
    ${EndIf}
    Exch $0
  FunctionEnd

  Function ${prefix}WaitClosed
    Exch $0
    Push $1
    ${Do}
      Push "$0\bin\tamberlune.exe"
      Call ${prefix}IsRunning
      Pop $1
      ${If} $1 == 0
        Push "$0\bin\tamberlune-mots.exe"
        Call ${prefix}IsRunning
        Pop $1
      ${EndIf}
      ${IfThen} $1 == 0 ${|} ${Break} ${|}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} est ouvert (le programme ou l'outil tamberlune-mots, dans $0).$\r$\n$\r$\nFermez-le, puis cliquez sur Réessayer. Vos mots sont gardés." /SD IDCANCEL IDRETRY again
      SetErrorLevel 2
      Quit
      again:
    ${Loop}
    Pop $1
    Pop $0
  FunctionEnd
!macroend
!insertmacro CLOSED_CHECK ""
!insertmacro CLOSED_CHECK "un."

Function .onInit
  SetShellVarContext all
  ReadRegStr $earlier HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $earlier != ""
  ${AndIf} ${FileExists} "$earlier\desinstaller.exe"
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
    StrCpy $earlierText "${PRODUCT} $0 est déjà installé dans $earlier : cette installation le remplace. Les listes de mots de chacun restent telles qu'elles sont.$\r$\n$\r$\n"
  ${Else}
    StrCpy $earlier ""
  ${EndIf}
FunctionEnd

; Before the files are written: nothing of the earlier copy or of the
; chosen folder runs.
Function CheckClosed
  ${If} $earlier != ""
    Push $earlier
    Call WaitClosed
  ${EndIf}
  Push $INSTDIR
  Call WaitClosed
FunctionEnd

Section "Tamberlune"
  SetShellVarContext all
  ; A silent run has no folder page.
  ${If} ${Silent}
    Call CheckClosed
  ${EndIf}
  ; The earlier copy's files go with its own uninstaller, run in place
  ; (_?=) so that the installer waits for it.
  ${If} $earlier != ""
    DetailPrint "Retrait de la version installée dans $earlier"
    ExecWait '"$earlier\desinstaller.exe" /S _?=$earlier'
    Delete "$earlier\desinstaller.exe"
    RMDir "$earlier"
  ${EndIf}
  ; The list of files, made by package.sh from the folder to install.
  !include "${FILES}\install-files.nsh"
  WriteUninstaller "$INSTDIR\desinstaller.exe"
  ; The program starts in its own folder from the menu.
  SetOutPath "$INSTDIR\bin"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\bin\tamberlune.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Les auteurs de Tamberlune"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\tamberlune.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\desinstaller.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\desinstaller.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; What the installation takes on the disk, in KiB, as the system's list
  ; of programs shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The program, started by the shell of the session (explorer.exe hands a
; program it is given to the shell already running, with the user's rights).
Function RunAsUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\bin\tamberlune.exe"'
FunctionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "Uninstall"
  SetShellVarContext all
  Push $INSTDIR
  Call un.WaitClosed
  ; Only what the installer put there; a folder goes only once empty.
  !include "${FILES}\uninstall-files.nsh"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\desinstaller.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
