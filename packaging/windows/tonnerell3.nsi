; Tonnerell3's Windows installer: puts every format where Windows hosts look
; and takes exactly that away again. Built on Linux by make_windows_installer
; (scripts/package-lib.sh) from the unpacked Windows archive:
;
;   makensis -WX -DVERSION=1.0.0 -DZIPDIR=<the archive's Tonnerell3 folder>
;            -DFILELIST=<zip-files.nsh> -DWINDOWS_TEXT_FILE=<README-Windows.txt>
;            -DOUTFILE=<setup.exe> tonnerell3.nsi
;
; FILELIST, written from the archive, defines ForEachDoc and ForEachPreset.
; The installer is a 32-bit program: on 64-bit Windows it names the 64-bit
; folders ($COMMONFILES64, $PROGRAMFILES64) and the 64-bit registry view
; itself, and installs the 64-bit builds only there.
; Command line: /S (silent), /D=FOLDER (program folder, last and unquoted),
; /VST2DIR=FOLDER (VST 2.4 folder of the 64-bit DLL; on 32-bit Windows of the
; 32-bit DLL), /VST2DIR32=FOLDER (VST 2.4 folder of the 32-bit DLL),
; /COMPONENTS=LIST (comma-separated: vst3, clap, vst2-64, vst2-32, presets).

Unicode true
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include x64.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include Sections.nsh
!include "${FILELIST}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tonnerell3"
; What this install put where, read by upgrades and by the uninstaller.
!define STATE_KEY "Software\mossglider\Tonnerell3"
!define VENDOR_KEY "Software\mossglider"
!define VST3_BUNDLE "Tonnerell3.vst3"
!define PRESET_FOLDER "$APPDATA\VST3 Presets\mossglider\Tonnerell3"
!define WINDOWS_TEXT "README-Windows.txt"

Name "Tonnerell3 ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\mossglider\Tonnerell3"
BrandingText "mossglider Tonnerell3 ${VERSION}"
VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"

Var Vst2Dir64
Var Vst2Dir32
Var PreviousInstDir

;--- Pages

!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_DIRECTORYPAGE_TEXT_TOP "The uninstaller and the texts go into this folder; the plug-ins go where hosts look for them."
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipVst2Page64
!define MUI_PAGE_HEADER_TEXT "VST 2.4 folder, 64-bit"
!define MUI_PAGE_HEADER_SUBTEXT "Where your 64-bit VST 2.4 hosts look for plug-ins."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Tonnerell364.dll and its factory presets (.fxp) go into this folder."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "64-bit VST 2.4 plug-in folder"
!define MUI_DIRECTORYPAGE_VARIABLE $Vst2Dir64
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipVst2Page32
!define MUI_PAGE_HEADER_TEXT "VST 2.4 folder, 32-bit"
!define MUI_PAGE_HEADER_SUBTEXT "Where your 32-bit VST 2.4 hosts look for plug-ins."
!define MUI_DIRECTORYPAGE_TEXT_TOP "Tonnerell332.dll and its factory presets (.fxp) go into this folder."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "32-bit VST 2.4 plug-in folder"
!define MUI_DIRECTORYPAGE_VARIABLE $Vst2Dir32
!insertmacro MUI_PAGE_DIRECTORY

!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\${WINDOWS_TEXT}"
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "The plug-ins and presets Tonnerell3 installed and the files of its program folder will be removed. Other plug-ins' files in the same folders stay."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE English

VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Tonnerell3"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "mossglider"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Tonnerell3 ${VERSION} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "mossglider"

;--- Folders: SetOutPath creates every missing level of a folder, so each
; install notes the outermost level it created (NoteCreated) and its removal
; takes each level from the folder up to that one, if empty (RemoveCreated).
; A folder that was there before stays, as do folders holding other files.

; NoteCreated DIR VALUE: the state key's VALUE becomes the outermost missing
; level of DIR, "" when DIR exists. Call it before the first SetOutPath DIR.
!macro NoteCreated DIR VALUE
    StrCpy $R9 "${DIR}"
    StrCpy $R8 ""
    ${DoUntil} ${FileExists} "$R9\*.*"
        StrCpy $R8 $R9
        ${GetParent} $R9 $R9
        ${IfThen} $R9 == "" ${|} ${ExitDo} ${|}
    ${Loop}
    WriteRegStr HKLM "${STATE_KEY}" "${VALUE}" $R8
!macroend

; RemoveCreated DIR VALUE: removes DIR and its parents up to the level the
; state key's VALUE names, each only if empty; nothing when VALUE is empty
; or no level of DIR.
!macro RemoveCreated DIR VALUE
    StrCpy $R9 "${DIR}"
    ReadRegStr $R8 HKLM "${STATE_KEY}" "${VALUE}"
    StrLen $R7 $R8
    StrCpy $R6 $R9 $R7
    ${If} $R8 != ""
    ${AndIf} $R6 == $R8
        ${Do}
            RMDir $R9
            ${IfThen} $R9 == $R8 ${|} ${ExitDo} ${|}
            ${GetParent} $R9 $R9
            ${IfThen} $R9 == "" ${|} ${ExitDo} ${|}
        ${Loop}
    ${EndIf}
!macroend

;--- Files by place: each Install macro has its Remove twin, which deletes
; exactly those files and the folders inside them.

!macro InstallDoc NAME
    File "${ZIPDIR}\docs\${NAME}"
!macroend
!macro RemoveDoc NAME
    Delete "$INSTDIR\docs\${NAME}"
!macroend

!macro InstallVst3Module DIR ARCH
    SetOutPath "${DIR}\${VST3_BUNDLE}\Contents\${ARCH}"
    File "${ZIPDIR}\${VST3_BUNDLE}\Contents\${ARCH}\${VST3_BUNDLE}"
!macroend
!macro RemoveVst3Bundle DIR
    Delete "${DIR}\${VST3_BUNDLE}\Contents\x86_64-win\${VST3_BUNDLE}"
    Delete "${DIR}\${VST3_BUNDLE}\Contents\x86-win\${VST3_BUNDLE}"
    RMDir "${DIR}\${VST3_BUNDLE}\Contents\x86_64-win"
    RMDir "${DIR}\${VST3_BUNDLE}\Contents\x86-win"
    RMDir "${DIR}\${VST3_BUNDLE}\Contents"
    RMDir "${DIR}\${VST3_BUNDLE}"
!macroend

; The .fxp files beside the VST 2.4 DLLs carry the plug-in's name: a shared
; plug-in folder may hold another plug-in's Default.fxp.
!macro InstallFxp DIR NAME
    SetOutPath "${DIR}"
    File "/oname=Tonnerell3 ${NAME}.fxp" "${ZIPDIR}\${NAME}.fxp"
!macroend
!macro RemoveFxp DIR NAME
    Delete "${DIR}\Tonnerell3 ${NAME}.fxp"
!macroend
!macro InstallVstPreset DIR NAME
    SetOutPath "${DIR}"
    File "${ZIPDIR}\VST3 Presets\mossglider\Tonnerell3\${NAME}.vstpreset"
!macroend
!macro RemoveVstPreset DIR NAME
    Delete "${DIR}\${NAME}.vstpreset"
!macroend

; RemoveVst2 WIDTH DLL PRESETS: the DLL of WIDTH (64 or 32) from its recorded
; folder and, when PRESETS is 1, the .fxp files beside it.
!macro RemoveVst2 WIDTH DLL PRESETS
    ReadRegStr $R2 HKLM "${STATE_KEY}" "Vst2Folder${WIDTH}"
    ${If} $R2 != ""
        Delete "$R2\${DLL}"
        ${If} ${PRESETS} == 1
            !insertmacro ForEachPreset RemoveFxp "$R2"
        ${EndIf}
        !insertmacro RemoveCreated "$R2" "Created.Vst2Folder${WIDTH}"
    ${EndIf}
!macroend

; RemoveRecorded: everything the state key says an install put outside the
; program folder, in the reverse order of installing. Uses $R0 to $R9.
!macro RemoveRecorded
    ReadRegDWORD $R0 HKLM "${STATE_KEY}" "Presets"
    ${If} $R0 == 1
        !insertmacro ForEachPreset RemoveVstPreset "${PRESET_FOLDER}"
        !insertmacro RemoveCreated "${PRESET_FOLDER}" "Created.Presets"
    ${EndIf}
    ReadRegDWORD $R1 HKLM "${STATE_KEY}" "Vst2x86"
    ${If} $R1 == 1
        !insertmacro RemoveVst2 32 Tonnerell332.dll $R0
    ${EndIf}
    ReadRegDWORD $R1 HKLM "${STATE_KEY}" "Vst2x64"
    ${If} $R1 == 1
        !insertmacro RemoveVst2 64 Tonnerell364.dll $R0
    ${EndIf}
    ReadRegDWORD $R0 HKLM "${STATE_KEY}" "Clap"
    ${If} $R0 == 1
        Delete "$COMMONFILES32\CLAP\Tonnerell3.clap"
        !insertmacro RemoveCreated "$COMMONFILES32\CLAP" "Created.Clap32"
        ${If} ${RunningX64}
            Delete "$COMMONFILES64\CLAP\Tonnerell3.clap"
            !insertmacro RemoveCreated "$COMMONFILES64\CLAP" "Created.Clap64"
        ${EndIf}
    ${EndIf}
    ReadRegDWORD $R0 HKLM "${STATE_KEY}" "Vst3"
    ${If} $R0 == 1
        !insertmacro RemoveVst3Bundle "$COMMONFILES32\VST3"
        !insertmacro RemoveCreated "$COMMONFILES32\VST3" "Created.Vst3_32"
        ${If} ${RunningX64}
            !insertmacro RemoveVst3Bundle "$COMMONFILES64\VST3"
            !insertmacro RemoveCreated "$COMMONFILES64\VST3" "Created.Vst3_64"
        ${EndIf}
    ${EndIf}
!macroend

; RemoveProgramFolder: the program folder's files, then the folder and the
; levels above it that the install created, each if empty.
!macro RemoveProgramFolder
    !insertmacro ForEachDoc RemoveDoc
    RMDir "$INSTDIR\docs"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\${WINDOWS_TEXT}"
    Delete "$INSTDIR\Uninstall.exe"
    !insertmacro RemoveCreated "$INSTDIR" "Created.InstallDir"
!macroend

;--- Sections

; An earlier install's files go first, wherever it put them: an upgrade may
; choose other folders or fewer components.
Section "-Previous install"
    ${If} $PreviousInstDir != ""
        !insertmacro RemoveRecorded
        Push $INSTDIR
        StrCpy $INSTDIR $PreviousInstDir
        !insertmacro RemoveProgramFolder
        Pop $INSTDIR
    ${EndIf}
SectionEnd

Section "-Program folder"
    !insertmacro NoteCreated "$INSTDIR" "Created.InstallDir"
    SetOutPath "$INSTDIR"
    File "${ZIPDIR}\README.txt"
    File "/oname=${WINDOWS_TEXT}" "${WINDOWS_TEXT_FILE}"
    SetOutPath "$INSTDIR\docs"
    !insertmacro ForEachDoc InstallDoc
    WriteUninstaller "$INSTDIR\Uninstall.exe"
SectionEnd

Section "VST3 plug-in" SecVst3
    ; One bundle with both modules where 64-bit and where 32-bit hosts look;
    ; on 32-bit Windows only the 32-bit module.
    ${If} ${RunningX64}
        !insertmacro NoteCreated "$COMMONFILES64\VST3" "Created.Vst3_64"
        !insertmacro InstallVst3Module "$COMMONFILES64\VST3" x86_64-win
        !insertmacro InstallVst3Module "$COMMONFILES64\VST3" x86-win
    ${EndIf}
    !insertmacro NoteCreated "$COMMONFILES32\VST3" "Created.Vst3_32"
    ${If} ${RunningX64}
        !insertmacro InstallVst3Module "$COMMONFILES32\VST3" x86_64-win
    ${EndIf}
    !insertmacro InstallVst3Module "$COMMONFILES32\VST3" x86-win
SectionEnd

Section "CLAP plug-in" SecClap
    ${If} ${RunningX64}
        !insertmacro NoteCreated "$COMMONFILES64\CLAP" "Created.Clap64"
        SetOutPath "$COMMONFILES64\CLAP"
        File "${ZIPDIR}\CLAP\x64\Tonnerell3.clap"
    ${EndIf}
    !insertmacro NoteCreated "$COMMONFILES32\CLAP" "Created.Clap32"
    SetOutPath "$COMMONFILES32\CLAP"
    File "${ZIPDIR}\CLAP\x86\Tonnerell3.clap"
SectionEnd

Section "VST 2.4 plug-in, 64-bit" SecVst2x64
    !insertmacro NoteCreated "$Vst2Dir64" "Created.Vst2Folder64"
    SetOutPath "$Vst2Dir64"
    File "${ZIPDIR}\Tonnerell364.dll"
SectionEnd

Section "VST 2.4 plug-in, 32-bit" SecVst2x86
    !insertmacro NoteCreated "$Vst2Dir32" "Created.Vst2Folder32"
    SetOutPath "$Vst2Dir32"
    File "${ZIPDIR}\Tonnerell332.dll"
SectionEnd

Section "Factory presets" SecPresets
    !insertmacro NoteCreated "${PRESET_FOLDER}" "Created.Presets"
    !insertmacro ForEachPreset InstallVstPreset "${PRESET_FOLDER}"
    ${If} ${SectionIsSelected} ${SecVst2x64}
        !insertmacro ForEachPreset InstallFxp "$Vst2Dir64"
    ${EndIf}
    ${If} ${SectionIsSelected} ${SecVst2x86}
        !insertmacro ForEachPreset InstallFxp "$Vst2Dir32"
    ${EndIf}
SectionEnd

; RecordSection SECTION VALUE: VALUE in the state key is 1 when SECTION was installed.
!macro RecordSection SECTION VALUE
    ${If} ${SectionIsSelected} ${SECTION}
        WriteRegDWORD HKLM "${STATE_KEY}" "${VALUE}" 1
    ${Else}
        WriteRegDWORD HKLM "${STATE_KEY}" "${VALUE}" 0
    ${EndIf}
!macroend

; Measure DIR MASK SUBFOLDERS: adds the size in KiB of DIR's files matching
; MASK (with its sub-folders' when SUBFOLDERS is 1) to $R0. The sizes of the
; files in place, as 32-bit Windows gets only some of a section's files.
!macro Measure DIR MASK SUBFOLDERS
    ${GetSize} "${DIR}" "/M=${MASK} /S=0K /G=${SUBFOLDERS}" $R1 $R2 $R3
    IntOp $R0 $R0 + $R1
!macroend

Section "-Record"
    !insertmacro RecordSection ${SecVst3} "Vst3"
    !insertmacro RecordSection ${SecClap} "Clap"
    !insertmacro RecordSection ${SecVst2x64} "Vst2x64"
    !insertmacro RecordSection ${SecVst2x86} "Vst2x86"
    !insertmacro RecordSection ${SecPresets} "Presets"
    WriteRegStr HKLM "${STATE_KEY}" "InstallDir" "$INSTDIR"
    WriteRegStr HKLM "${STATE_KEY}" "Version" "${VERSION}"
    WriteRegStr HKLM "${STATE_KEY}" "Vst2Folder64" "$Vst2Dir64"
    WriteRegStr HKLM "${STATE_KEY}" "Vst2Folder32" "$Vst2Dir32"

    StrCpy $R0 0
    !insertmacro Measure "$INSTDIR" "*" 1
    ${If} ${SectionIsSelected} ${SecVst3}
        !insertmacro Measure "$COMMONFILES32\VST3\${VST3_BUNDLE}" "*" 1
        ${If} ${RunningX64}
            !insertmacro Measure "$COMMONFILES64\VST3\${VST3_BUNDLE}" "*" 1
        ${EndIf}
    ${EndIf}
    ${If} ${SectionIsSelected} ${SecClap}
        !insertmacro Measure "$COMMONFILES32\CLAP" "Tonnerell3.clap" 0
        ${If} ${RunningX64}
            !insertmacro Measure "$COMMONFILES64\CLAP" "Tonnerell3.clap" 0
        ${EndIf}
    ${EndIf}
    ${If} ${SectionIsSelected} ${SecVst2x64}
        !insertmacro Measure "$Vst2Dir64" "Tonnerell364.dll" 0
    ${EndIf}
    ${If} ${SectionIsSelected} ${SecVst2x86}
        !insertmacro Measure "$Vst2Dir32" "Tonnerell332.dll" 0
    ${EndIf}

    ; One Add/Remove entry for every version.
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tonnerell3"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "mossglider"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Uninstall.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $R0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    !insertmacro RemoveRecorded
    !insertmacro RemoveProgramFolder
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    DeleteRegKey HKLM "${STATE_KEY}"
    DeleteRegKey /ifempty HKLM "${VENDOR_KEY}"
SectionEnd

;--- Start-up

; The registry view and folders of the machine: the 64-bit view on 64-bit
; Windows (a 32-bit program sees Wow6432Node otherwise); a WINEARCH=win32
; prefix, like 32-bit Windows, has only one, and SetRegView 64 there would
; make every HKLM write vanish.
!macro UseMachineView
    SetShellVarContext all
    ${If} ${RunningX64}
        SetRegView 64
    ${EndIf}
!macroend

; OptionValue PARAMETERS OPTION VAR: VAR becomes the value of OPTION
; ("/NAME=") when PARAMETERS has it. Takes /NAME=C:\a b, /NAME="C:\a b" and
; "/NAME=C:\a b", the form Wine and most launchers give an argument holding a space.
!macro OptionValue PARAMETERS OPTION VAR
    ${WordReplace} "${PARAMETERS}" '"${OPTION}' '${OPTION}"' "+" $R9
    ClearErrors
    ${GetOptions} $R9 "${OPTION}" $R8
    ${IfNot} ${Errors}
        StrCpy ${VAR} $R8
    ${EndIf}
!macroend

; Vst2Default VAR VIEW DEFAULT: VAR, when still empty, becomes the
; VSTPluginsPath of registry VIEW (32 or 64; 32-bit Windows has one), else DEFAULT.
!macro Vst2Default VAR VIEW DEFAULT
    ${If} ${VAR} == ""
        ${If} ${RunningX64}
            SetRegView ${VIEW}
        ${EndIf}
        ReadRegStr ${VAR} HKLM "Software\VST" "VSTPluginsPath"
        !insertmacro UseMachineView
        ${If} ${VAR} == ""
            StrCpy ${VAR} "${DEFAULT}"
        ${EndIf}
    ${EndIf}
!macroend

; NoTrailingSlash VAR: a folder typed as C:\VST\ becomes C:\VST (C:\ stays).
!macro NoTrailingSlash VAR
    StrCpy $R0 ${VAR} 1 -1
    StrLen $R1 ${VAR}
    ${If} $R0 == "\"
    ${AndIf} $R1 > 3
        StrCpy ${VAR} ${VAR} -1
    ${EndIf}
!macroend

; SelectRecorded SECTION VALUE: an upgrade keeps the earlier choice.
!macro SelectRecorded SECTION VALUE
    ReadRegDWORD $R0 HKLM "${STATE_KEY}" "${VALUE}"
    ${If} $R0 == 0
        !insertmacro UnselectSection ${SECTION}
    ${EndIf}
!macroend

; SelectListed LIST NAME SECTION: SECTION is selected when the comma-separated LIST names it.
!macro SelectListed LIST NAME SECTION
    ClearErrors
    ${WordFind} ",${LIST}," ",${NAME}," "E+1{" $R0
    ${If} ${Errors}
        !insertmacro UnselectSection ${SECTION}
    ${Else}
        !insertmacro SelectSection ${SECTION}
    ${EndIf}
!macroend

Function .onInit
    !insertmacro UseMachineView
    ${IfNot} ${RunningX64}
        !insertmacro UnselectSection ${SecVst2x64}
        SectionSetFlags ${SecVst2x64} ${SF_RO}
        SectionSetText ${SecVst2x64} ""
    ${EndIf}

    ; An earlier install: its folders and components are this one's defaults.
    ReadRegStr $PreviousInstDir HKLM "${STATE_KEY}" "InstallDir"
    ${If} $PreviousInstDir != ""
        ReadRegStr $Vst2Dir64 HKLM "${STATE_KEY}" "Vst2Folder64"
        ReadRegStr $Vst2Dir32 HKLM "${STATE_KEY}" "Vst2Folder32"
        ; /D= given on the command line wins over the earlier folder.
        ${If} $INSTDIR == "$PROGRAMFILES64\mossglider\Tonnerell3"
            StrCpy $INSTDIR $PreviousInstDir
        ${EndIf}
        !insertmacro SelectRecorded ${SecVst3} "Vst3"
        !insertmacro SelectRecorded ${SecClap} "Clap"
        ${If} ${RunningX64}
            !insertmacro SelectRecorded ${SecVst2x64} "Vst2x64"
        ${EndIf}
        !insertmacro SelectRecorded ${SecVst2x86} "Vst2x86"
        !insertmacro SelectRecorded ${SecPresets} "Presets"
    ${EndIf}

    ${GetParameters} $R7
    ${If} ${RunningX64}
        !insertmacro OptionValue $R7 "/VST2DIR=" $Vst2Dir64
    ${Else}
        !insertmacro OptionValue $R7 "/VST2DIR=" $Vst2Dir32
    ${EndIf}
    !insertmacro OptionValue $R7 "/VST2DIR32=" $Vst2Dir32
    StrCpy $R6 ""
    !insertmacro OptionValue $R7 "/COMPONENTS=" $R6
    ${If} $R6 != ""
        !insertmacro SelectListed $R6 vst3 ${SecVst3}
        !insertmacro SelectListed $R6 clap ${SecClap}
        ${If} ${RunningX64}
            !insertmacro SelectListed $R6 vst2-64 ${SecVst2x64}
        ${EndIf}
        !insertmacro SelectListed $R6 vst2-32 ${SecVst2x86}
        !insertmacro SelectListed $R6 presets ${SecPresets}
    ${EndIf}

    !insertmacro NoTrailingSlash $Vst2Dir64
    !insertmacro NoTrailingSlash $Vst2Dir32
    ${If} ${RunningX64}
        !insertmacro Vst2Default $Vst2Dir64 64 "$PROGRAMFILES64\VSTPlugins"
        !insertmacro Vst2Default $Vst2Dir32 32 "$PROGRAMFILES32\VSTPlugins"
    ${Else}
        !insertmacro Vst2Default $Vst2Dir32 32 "$PROGRAMFILES32\VSTPlugins"
    ${EndIf}
FunctionEnd

Function SkipVst2Page64
    ${IfNot} ${SectionIsSelected} ${SecVst2x64}
        Abort
    ${EndIf}
FunctionEnd

Function SkipVst2Page32
    ${IfNot} ${SectionIsSelected} ${SecVst2x86}
        Abort
    ${EndIf}
FunctionEnd

Function un.onInit
    !insertmacro UseMachineView
FunctionEnd
