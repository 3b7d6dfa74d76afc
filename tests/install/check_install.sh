#!/usr/bin/env bash
# check_install.sh BUILD_DIR PREFIX: installs BUILD_DIR into PREFIX and checks the layout, the
# desktop entry, the metadata and the installed programs.
set -euo pipefail
build=$1
prefix=$2
failures=0
check() { # description, command...
    local what=$1; shift
    if "$@" >/dev/null 2>&1; then echo "PASS   : $what"; else echo "FAIL!  : $what"; failures=$((failures + 1)); fi
}

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

app=$prefix/lib/quendra
for f in quendra quendra-cf quendra-register-builder; do
    check "$f in lib/quendra" test -x "$app/$f"
    check "bin/$f links to it" test "$(readlink "$prefix/bin/$f")" = "../lib/quendra/$f"
done
check "Comuni.mdb beside the programs" test -s "$app/Comuni.mdb"
check "the register installed unchanged" cmp "$build/bin/Comuni.mdb" "$app/Comuni.mdb"
for f in ANPR_archivio_comuni.csv anpr_supplemento.csv stati_esteri.csv grafie_agenzia.csv \
    nomi_in_uso.csv stati_iso.csv iso_3166-1.json iso_3166-1.de.mo README.md; do
    check "register source fonti/$f" test -s "$app/fonti/$f"
done
for size in 16 32 48 128; do
    check "icon ${size}x$size" test -s "$prefix/share/icons/hicolor/${size}x$size/apps/org.example.Quendra.png"
done
check "scalable icon" test -s "$prefix/share/icons/hicolor/scalable/apps/org.example.Quendra.svg"
check "desktop entry validates" desktop-file-validate "$prefix/share/applications/org.example.Quendra.desktop"
check "metainfo validates" appstreamcli validate --no-net "$prefix/share/metainfo/org.example.Quendra.metainfo.xml"

# Started through the link, from another folder: the register is found beside the real program.
elsewhere=$(mktemp -d)
trap 'rm -rf "$elsewhere"' EXIT
code=$(cd "$elsewhere" && "$prefix/bin/quendra-cf" Pavoretti Gianfranco 07/09/1975 M Roma || true)
check "installed quendra-cf through its link computes the code" test "$code" = PVRGFR75P07H501A
# The translations are inside the programs: nothing beside them is needed to speak German.
usage=$(cd "$elsewhere" && LANGUAGE=de QUENDRA_LINGUA= "$prefix/bin/quendra-cf" --help | head -n 1 || true)
check "installed quendra-cf speaks German under LANGUAGE=de" test "$usage" = "Aufruf:"

# The update, through the link, from the installed sources: the same register as the shipped one.
check "installed builder rebuilds the register" \
    "$prefix/bin/quendra-register-builder" --aggiorna "$app/fonti/ANPR_archivio_comuni.csv" \
    --out "$elsewhere/Comuni.mdb"
check "the rebuilt register equals the shipped one" cmp "$app/Comuni.mdb" "$elsewhere/Comuni.mdb"
# Without --out it replaces the register beside the program, and only after checking it.
before=$(sha256sum <"$app/Comuni.mdb")
printf 'NOME;COD\nROMA;H501\n' >"$elsewhere/rotto.csv"
check "a broken archive is refused" \
    bash -c "! '$prefix/bin/quendra-register-builder' --aggiorna '$elsewhere/rotto.csv'"
check "the register beside the program left as it was" \
    test "$(sha256sum <"$app/Comuni.mdb")" = "$before"
check "the installed register updated in place" \
    "$prefix/bin/quendra-register-builder" --aggiorna "$app/fonti/ANPR_archivio_comuni.csv"
check "nothing left beside the register" \
    test "$(ls -A "$app" | sort | tr '\n' ' ')" = "Comuni.mdb fonti quendra quendra-cf quendra-register-builder "

# Without its register: the start-up message, no crash.
mv "$app/Comuni.mdb" "$app/Comuni.mdb.away"
set +e
(cd "$elsewhere" && "$prefix/bin/quendra-cf" Pavoretti Gianfranco 07/09/1975 M Roma) \
    >"$elsewhere/out" 2>"$elsewhere/err"
status=$?
(cd "$elsewhere" && timeout 5 "$prefix/bin/quendra") >/dev/null 2>&1
window=$?
set -e
mv "$app/Comuni.mdb.away" "$app/Comuni.mdb"
check "quendra-cf without register: exit 2" test $status -eq 2
check "quendra-cf without register: the start-up message" grep -q "^Errore n° " "$elsewhere/err"
# The window waits on its message box until the timeout; a crash would end it sooner.
check "quendra without register keeps running" test $window -eq 124

[ $failures -eq 0 ]
