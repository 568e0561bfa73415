# Sourced by the Windows test scripts.
# settings FILE STORE SEPARATOR: a settings file whose store folders lie under STORE, and no
# spreadsheet program opened after an export (the command line never opens one anyway).
settings() {
  local sep="$3"
  {
    printf '[Dir Directory]\r\n'
    for key in DirDen:RACE DirUma:MASTER DirStf:STAFF DirOdz:ODDS DirXls:XLS; do
      printf '%s=%s%s%s%s\r\n' "${key%%:*}" "$2" "$sep" "${key#*:}" "$sep"
    done
    printf '[Excel]\r\nOpenAfterExport=0\r\n'
  } >"$1"
}
