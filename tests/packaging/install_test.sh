#!/usr/bin/env bash
# Installs the build into a prefix of its own, runs the installed game from an unrelated folder and
# validates the launcher and the AppStream metadata. Usage: install_test.sh BUILD_DIR BIN_DIR (bin, games)
set -euo pipefail
build=$1
bindir=$2
for tool in desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/deps.sh installs it)"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/velk-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*"; exit 1; }
share=$prefix/share
for f in "$bindir/velkmoto" share/velkmoto/content/build.json share/velkmoto/content/sounds/EngineSound.wav \
         share/applications/com.velkmoto.game.desktop share/metainfo/com.velkmoto.game.metainfo.xml \
         share/man/man6/velkmoto.6.gz share/icons/hicolor/scalable/apps/velkmoto.svg; do
  [ -s "$prefix/$f" ] || fail "$f was not installed"
done
for n in 16 22 24 32 48 64 128 256 512; do
  png=$share/icons/hicolor/${n}x${n}/apps/velkmoto.png
  [ -s "$png" ] || fail "no ${n}x${n} icon"
  # the PNG header's width and height
  size=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
  [ "$size" = "${n}x${n}" ] || fail "the ${n}x${n} icon is $size"
done

# From a folder that has nothing of the build or the source, with a save of its own.
mkdir "$work/elsewhere"
cd "$work/elsewhere"
help=$("$prefix/$bindir/velkmoto" --help)
grep -qF "$share/velkmoto/content" <<<"$help" || fail "the installed game does not use its own content: $help"
"$prefix/$bindir/velkmoto" --headless --frames 60 --save-dir "$work/save" || fail "the installed game did not run"
[ -s "$work/save/prefs.db" ] || fail "the installed game wrote no save"
# The man page is the --help table: every option of the one is in the other.
man=$(gzip -dc "$share/man/man6/velkmoto.6.gz")
for flag in $(grep -oE '^  --[a-z-]+' <<<"$help"); do
  grep -qF -- "${flag//-/\\-}" <<<"$man" || fail "the man page lacks $flag"
done

launcher=$share/applications/com.velkmoto.game.desktop
grep -qxF "Exec=$prefix/$bindir/velkmoto" "$launcher" || fail "the launcher does not start the installed game"
desktop-file-validate "$launcher" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$share/metainfo/com.velkmoto.game.metainfo.xml" || fail "appstreamcli"
echo "installed, ran and validated"
