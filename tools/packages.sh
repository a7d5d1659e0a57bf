# Sourced by the scripts that set a machine up: install_missing PACKAGE...
# installs those of the Debian packages named that are not installed yet,
# with sudo when not root.

install_missing() {
  local missing=()
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if ((${#missing[@]} == 0)); then
    return
  fi
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# as_root COMMAND...: runs the command as root, through sudo when needed.
as_root() {
  if [[ $(id -u) -ne 0 ]]; then
    sudo "$@"
  else
    "$@"
  fi
}
