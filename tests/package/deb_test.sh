#!/usr/bin/env bash
# The Debian package: built with CPack, checked with dpkg-deb, unpacked into a scratch root with
# `dpkg -x` and run from there; an installed program folder that the user may not write keeps
# the settings in the user's configuration folder.
#
#   deb_test.sh BUILD_DIR CPACK WITH_GUI(ON|OFF)
set -euo pipefail
build="$1"
cpack="$2"
with_gui="$3"
here="$(cd "$(dirname "$0")" && pwd)"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/corvane-deb.XXXXXX")"
trap 'chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

(cd "$build" && "$cpack" -G DEB -B "$scratch/package") > "$scratch/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$scratch/cpack.log")"
deb="$(ls "$scratch"/package/corvane_*.deb)"

# The control fields: the name, the run-time libraries and never a -dev package.
info="$(dpkg-deb -f "$deb" Package Version Depends)"
printf '%s\n' "$info"
[ "$(dpkg-deb -f "$deb" Package)" = corvane ] || fail "the package is not named corvane"
[ "$(dpkg-deb -f "$deb" Version)" = "${CORVANE_EXPECTED_VERSION:?}" ] || fail "wrong version"
depends="$(dpkg-deb -f "$deb" Depends)"
needed=(libzip4 libpugixml1v5)
[ "$with_gui" = ON ] && needed+=(libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins)
for package in "${needed[@]}"; do
  grep -Eq "(^|, )$package( |,|$)" <<< "$depends" || fail "Depends lacks $package: $depends"
done
! grep -q -- '-dev' <<< "$depends" || fail "Depends names a -dev package: $depends"

# The files: the program on the PATH, its folder, the menu entry and its icon.
contents="$(dpkg-deb -c "$deb")"
for path in ./usr/bin/corvane ./usr/lib/corvane/corvane ./usr/lib/corvane/corvane-jvhost \
    ./usr/lib/corvane/Corvane.xlsm ./usr/lib/corvane/jvlink.ini \
    ./usr/share/applications/corvane.desktop ./usr/share/icons/hicolor/scalable/apps/corvane.svg; do
  grep -q " $path\( \|$\)" <<< "$contents" || fail "the package lacks $path"
done
grep -q ' ./usr/bin/corvane -> ../lib/corvane/corvane$' <<< "$contents" ||
  fail "/usr/bin/corvane is not the link to the program's folder"

root="$scratch/root"
dpkg -x "$deb" "$root"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$root/usr/share/applications/corvane.desktop" || fail "bad .desktop entry"
fi
grep -q '^Exec=corvane$' "$root/usr/share/applications/corvane.desktop" || fail "the menu entry does not start corvane"

if [ -f "$build/bin/guide/index.html" ]; then
  [ -f "$root/usr/lib/corvane/guide/index.html" ] || fail "the package has no guide"
fi
if [ -f "$build/bin/translations/qtbase_ja.qm" ]; then
  [ -f "$root/usr/lib/corvane/translations/qtbase_ja.qm" ] ||
    fail "the package has no Japanese translation of Qt's texts"
fi

mkdir "$scratch/work"
bash "$here/run_installed_program.sh" "$root/usr/bin/corvane" "$root/usr/lib/corvane" "$scratch/work"

# Installed for real, the program folder belongs to root and its users cannot write there:
# the settings file goes to their configuration folder. Run as an unprivileged user when
# this runs as root (root may write anywhere); else take the write permission away.
home="$scratch/home"
mkdir -p "$home"
chmod 755 "$scratch" "$root" "$scratch/work"
chmod 777 "$home"
as_user=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv > /dev/null || { echo "setpriv missing: the read-only case is not run"; exit 0; }
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
  chmod -R a-w "$root/usr/lib/corvane"
fi
env HOME="$home" XDG_CONFIG_HOME= "${as_user[@]}" "$root/usr/bin/corvane" dates --year 2024 > /dev/null ||
  fail "the installed program failed in a folder it may not write"
[ -f "$home/.config/corvane/Corvane2.ini" ] || fail "no settings file in the user's configuration folder"
[ -f "$home/.config/corvane/Corvane.xlsm" ] || fail "no working copy of the template for the user"
[ ! -e "$root/usr/lib/corvane/Corvane2.ini" ] || fail "a settings file was written into the program folder"
echo "ok: $deb"
