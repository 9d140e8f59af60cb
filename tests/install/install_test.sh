#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what a person gets: the
# program and its data, a valid desktop entry, the card and database file
# types compiled into the prefix's MIME database, the icons at every size,
# and a program that starts from there, fills the user's folder from the
# installed data and registers itself with the user's desktop when the
# desktop does not search the prefix, leaving another copy's registration
# alone; then the uninstall takes back exactly what was added, in a fresh
# prefix and in one holding another program's files and caches.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }

for f in bin/tessaline share/tessaline/Tessaline.dat "share/tessaline/Samples/Business Card.lqx" \
         "share/tessaline/Dictionaries/English (US).dic" share/applications/tessaline.desktop \
         share/mime/packages/tessaline.xml share/icons/hicolor/scalable/apps/tessaline.svg; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ -x "$prefix/bin/tessaline" ] || fail "bin/tessaline is not executable"

# Every icon at every size, as PNG files of that size.
for size in 16 22 24 32 48 64 128 256; do
  for icon in apps/tessaline mimetypes/application-x-tessaline-card mimetypes/application-x-tessaline-database; do
    png="$prefix/share/icons/hicolor/${size}x${size}/$icon.png"
    [ -f "$png" ] || fail "$png is missing"
    # The IHDR chunk holds width and height as big-endian words at 16.
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || fail "$png is $dims"
  done
done

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/tessaline.desktop" || fail "desktop-file-validate"
else
  # Where every tool the tests use must be there (CI), its absence fails.
  [ "${CI:-}" = true ] && fail "desktop-file-validate is not installed (desktop-file-utils)"
  echo "desktop-file-validate is not installed (desktop-file-utils): entry not validated"
fi
if command -v update-mime-database >/dev/null; then
  # The installation compiled its types: both globs are in the prefix's
  # MIME database.
  grep -q ':application/x-tessaline-card:\*\.lqx' "$prefix/share/mime/globs2" || fail "*.lqx is not a card"
  grep -q ':application/x-tessaline-database:\*\.dqx' "$prefix/share/mime/globs2" || fail "*.dqx is not a database"
  [ -f "$prefix/share/mime/application/x-tessaline-card.xml" ] || fail "the card type was not compiled"
fi

# The installed program, started by a user whose desktop does not search
# the prefix: it fills the user's folder from the prefix's data (a file
# only the prefix has shows where it came from) and registers itself.
echo "installed" >"$prefix/share/tessaline/marker.txt"
run() {
  local home=$1 dirs=$2
  mkdir -p "$home"
  HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config XDG_DATA_DIRS=$dirs \
    XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=offscreen TESSALINE_DATA_DIR= \
    "$prefix/bin/tessaline" >"$home/out.log" 2>&1 &
  pid=$!
  local folder="$home/.local/share/Korrinworks Inc./Tessaline"
  for _ in $(seq 1 300); do
    [ -f "$folder/marker.txt" ] && [ -f "$folder/Tessaline.dat" ] && break
    kill -0 "$pid" 2>/dev/null || { cat "$home/out.log"; fail "the program ended"; }
    sleep 0.1
  done
  [ -f "$folder/marker.txt" ] || { cat "$home/out.log"; fail "the user's folder was not filled from the prefix"; }
  kill "$pid"; wait "$pid" 2>/dev/null || true; pid=
}

home=$work/home-a
run "$home" /usr/share
entry=$home/.local/share/applications/tessaline.desktop
[ -f "$entry" ] || fail "the program did not register itself"
grep -qx "Exec=$prefix/bin/tessaline %F" "$entry" || { cat "$entry"; fail "the registration does not name the program"; }
cmp -s "$prefix/share/mime/packages/tessaline.xml" "$home/.local/share/mime/packages/tessaline.xml" \
  || fail "the user's file types differ from the installed ones"
[ -f "$home/.local/share/icons/hicolor/48x48/apps/tessaline.png" ] || fail "the icons were not registered"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "the user's desktop entry is not valid"
fi

# A desktop that searches the prefix needs nothing of the user's: the
# installed program writes nothing there, and the registration another
# copy of the program made (the build tree's), still there, stays.
home=$work/home-b
b=$home/.local/share
mkdir -p "$b/applications" "$b/mime/packages"
sed -e "s|^Exec=.*|Exec=$build/bin/tessaline %F|" -e "s|^TryExec=.*|TryExec=$build/bin/tessaline|" \
  -e '$a X-Tessaline-Registration=user' "$prefix/share/applications/tessaline.desktop" >"$b/applications/tessaline.desktop"
cp "$prefix/share/mime/packages/tessaline.xml" "$b/mime/packages/"
command -v update-mime-database >/dev/null && update-mime-database "$b/mime" >/dev/null 2>&1
cp "$b/applications/tessaline.desktop" "$work/build-copy.desktop"
run "$home" "$prefix/share:/usr/share"
cmp -s "$b/applications/tessaline.desktop" "$work/build-copy.desktop" \
  || fail "the installed program wrote or took back the user's registration"
[ -f "$b/mime/packages/tessaline.xml" ] || fail "the installed program took back another copy's file types"

# The uninstall takes back every installed file and the registration the
# installed program made for the user who runs it, and the MIME database
# and desktop entry cache forget the file types; what a person put among
# the data, a desktop entry of the user's own under our name and another
# copy's registration stay. A second run finds nothing more to do.
home=$work/home-c
mkdir -p "$home/.local/share/applications"
printf '[Desktop Entry]\nType=Application\nName=Mine\nExec=mine\n' >"$home/.local/share/applications/tessaline.desktop"
uninstall() {
  HOME=$1 XDG_DATA_HOME=$1/.local/share cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 \
    || { cat "$work/uninstall.log"; fail "the uninstall failed"; }
}
uninstall "$work/home-a"
uninstall "$work/home-b"
uninstall "$home"
while IFS= read -r f; do
  [ ! -e "$f" ] || fail "$f is still installed"
done <"$build/install_manifest.txt"
[ -f "$prefix/share/tessaline/marker.txt" ] || fail "the uninstall removed a file it did not install"
[ ! -e "$prefix/share/tessaline/Samples" ] || fail "the emptied data folders stay"
a=$work/home-a/.local/share
[ ! -e "$a/applications/tessaline.desktop" ] && [ ! -e "$a/mime/packages/tessaline.xml" ] \
  && [ ! -e "$a/icons/hicolor/48x48/apps/tessaline.png" ] || fail "the user's registration stays"
grep -q "Name=Mine" "$home/.local/share/applications/tessaline.desktop" || fail "the user's own entry was removed"
cmp -s "$b/applications/tessaline.desktop" "$work/build-copy.desktop" || fail "another copy's registration was removed"
if command -v update-mime-database >/dev/null; then
  grep -q ':application/x-tessaline-card:\*\.lqx' "$b/mime/globs2" || fail "the other copy's *.lqx is forgotten"
fi
if command -v update-mime-database >/dev/null; then
  for db in "$prefix/share/mime" "$a/mime"; do
    ! grep -qs 'tessaline' "$db/globs2" || fail "$db still knows the file types"
  done
  [ ! -e "$prefix/share/mime/application/x-tessaline-card.xml" ] || fail "the card type is still compiled"
fi
if command -v update-desktop-database >/dev/null; then
  ! grep -qs 'tessaline' "$prefix/share/applications/mimeinfo.cache" || fail "the desktop entry cache names the program"
fi
# Of the fresh prefix, only what the person put there stays: no emptied
# cache, no empty folder.
left=$(cd "$work" && find prefix | sort | tr '\n' ' ')
echo "left in the fresh prefix: $left"
[ "$left" = "prefix prefix/share prefix/share/tessaline prefix/share/tessaline/marker.txt " ] \
  || fail "the uninstall left more than the person's file: $left"

# A prefix holding another program, its file type and the caches: the
# uninstall gives it back as it was, its caches brought up to date again.
prefix=$work/shared
mkdir -p "$prefix/bin" "$prefix/share/applications" "$prefix/share/mime/packages"
echo other >"$prefix/bin/other"
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=other %%F\nMimeType=text/x-other;\n' \
  >"$prefix/share/applications/other.desktop"
cat >"$prefix/share/mime/packages/other.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="text/x-other"><comment>Other</comment><glob pattern="*.oth"/></mime-type>
</mime-info>
XML
command -v update-mime-database >/dev/null && update-mime-database "$prefix/share/mime" >/dev/null 2>&1
command -v update-desktop-database >/dev/null && update-desktop-database -q "$prefix/share/applications"
listing() { (cd "$prefix" && find . | sort && md5sum bin/other share/applications/other.desktop share/mime/packages/other.xml); }
before=$(listing)
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
uninstall "$work/home-c"
after=$(listing)
[ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after") >&2; fail "the shared prefix is not as it was"; }
echo "the shared prefix holds again: $(echo "$before" | grep -c .) entries, as before"
if command -v update-mime-database >/dev/null; then
  grep -q ':text/x-other:\*\.oth' "$prefix/share/mime/globs2" || fail "the other program's type is gone"
  ! grep -qs 'tessaline' "$prefix/share/mime/globs2" || fail "the shared prefix still knows the file types"
fi
if command -v update-desktop-database >/dev/null; then
  grep -q 'text/x-other=other.desktop' "$prefix/share/applications/mimeinfo.cache" || fail "the other entry is not indexed"
  ! grep -qs 'tessaline' "$prefix/share/applications/mimeinfo.cache" || fail "the desktop entry cache names the program"
fi
echo "install layout, desktop entry, file types, icons, start-up and uninstall: ok"
