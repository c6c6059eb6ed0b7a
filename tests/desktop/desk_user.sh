# Sourced by the Wayland rigs. sway refuses to run as root and KWin drops root's rights, so a rig started
# as root (as CI starts it) makes an unprivileged user of its own and runs itself again as that user.
# usage: desk_user_reexec "$0" "$@"
DESK_USER=wordlark-desk

desk_user_reexec() {
    [ "$(id -u)" = 0 ] || return 0
    # ctest starts rigs side by side: one of them makes the user.
    flock /run/wordlark-desk-user.lock sh -c "id -u $DESK_USER >/dev/null 2>&1 ||
        useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin $DESK_USER"
    for path in "${WORDLARK_BUILD:-build}" "${WORDLARK_SOURCE:-.}"; do
        setpriv --reuid=$DESK_USER --regid=$DESK_USER --clear-groups test -r "$path" -a -x "$path" || {
            echo "the rig's user $DESK_USER cannot read $path: build in a folder others can read" >&2
            exit 1
        }
    done
    exec setpriv --reuid=$DESK_USER --regid=$DESK_USER --clear-groups env -u XDG_RUNTIME_DIR HOME=/nonexistent "$@"
}
