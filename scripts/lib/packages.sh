# Installing Debian packages from the project's scripts; sourced, not run.
#   need_packages PACKAGE...   installs each one that is missing, one at a time
#   need_command CMD PACKAGE   installs PACKAGE only when CMD is not on PATH
# A package is installed only after apt's simulation shows that it removes nothing the machine has
# (a machine may carry its own nodejs that conflicts with Debian's npm, say): a step that would is
# refused with the command to run by hand. The package lists are refreshed only when apt does not
# know a package or cannot download it, so nothing touches the network when nothing is missing.
# Without root, sudo runs apt; without either, the scripts stop and print what root must run.
# The caller sets pkg_log_prefix ("deps", "web", ...) for its messages.

pkg_log() { echo "${pkg_log_prefix:-deps}: $*" >&2; }

if [ "$(id -u)" -eq 0 ]; then
  pkg_root=()
elif command -v sudo >/dev/null 2>&1; then
  pkg_root=(sudo)
else
  pkg_root=(none)
fi
pkg_lists_fresh=0

# Runs a command as root (directly, or through sudo); without either, prints it and fails.
as_root() {
  if [ "${pkg_root[*]}" = none ]; then
    pkg_log "this step needs root, and neither root nor sudo is available here; as root, run:"
    pkg_log "    $*"
    return 1
  fi
  "${pkg_root[@]}" "$@"
}

pkg_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

pkg_update_lists() {
  [ "$pkg_lists_fresh" -eq 0 ] || return 0
  pkg_log "refreshing apt's package lists"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2 || return 1
  pkg_lists_fresh=1
}

# Prints apt's simulation of installing $1; fails when apt cannot install it at all.
pkg_simulate() {
  LC_ALL=C apt-get install -s -q --no-install-recommends "$1" 2>&1
}

pkg_install_one() {
  local p=$1 plan removed
  if ! plan=$(pkg_simulate "$p"); then
    # An unknown package or an old list: refresh once and ask again.
    pkg_update_lists || return 1
    plan=$(pkg_simulate "$p") || {
      pkg_log "apt cannot install $p:"
      grep -E '^(E:| )' <<<"$plan" | head -n 8 | sed 's/^/      /' >&2
      return 1
    }
  fi
  removed=$(sed -n 's/^Remv \([^ ]*\).*/\1/p' <<<"$plan" | tr '\n' ' ')
  if [ -n "$removed" ]; then
    pkg_log "installing $p would remove ${removed% }, which this machine has; not installing it."
    pkg_log "install $p by hand in a way that keeps them, then run this again"
    return 1
  fi
  pkg_log "installing $p"
  if ! as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "$p" >&2; then
    # A list older than the archive names files that are gone: refresh once and try again.
    [ "$pkg_lists_fresh" -eq 0 ] || return 1
    pkg_update_lists || return 1
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
      "$p" >&2 || return 1
  fi
}

need_packages() {
  local p missing=()
  for p in "$@"; do
    pkg_installed "$p" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  if [ "${pkg_root[*]}" = none ]; then
    pkg_log "missing Debian packages, and neither root nor sudo is available; as root, run:"
    pkg_log "    apt-get install --no-install-recommends ${missing[*]}"
    return 1
  fi
  [ ${#pkg_root[@]} -eq 0 ] || pkg_log "not root: asking sudo to install ${missing[*]}"
  for p in "${missing[@]}"; do
    pkg_install_one "$p" || return 1
  done
}

need_command() {
  command -v "$1" >/dev/null 2>&1 || need_packages "$2"
}
