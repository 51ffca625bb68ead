# shellcheck shell=bash
# expected_files SOURCE_DIR ROW...: the files an installation holds, relative to its prefix and sorted:
# those of installed-files.txt and each file of every shipped folder (ROW: "source=folder", the folder
# under share/velloran) that exists in the source tree. Sourced by the install checks.
expected_files() {
    local source=$1 row from to
    shift
    {
        cat "$(dirname "${BASH_SOURCE[0]}")/installed-files.txt"
        for row in "$@"; do
            from=$source/${row%%=*} to=${row#*=}
            [ -d "$from" ] || continue
            (cd "$from" && find . -type f) | sed "s|^\./|share/velloran/$to/|"
        done
    } | LC_ALL=C sort -u
}
