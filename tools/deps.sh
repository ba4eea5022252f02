# Installs the Debian 12 packages the build needs, when any is missing. Sourced by run.sh and test.sh.
stompvale_install_deps() {
  local wanted=(cmake ninja-build g++ clang libclang-rt-14-dev pkg-config git
    nlohmann-json3-dev libfmt-dev libcli11-dev libbullet-dev librecast-dev libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libepoxy-dev libstb-dev libcurl4-openssl-dev libcpp-httplib-dev libjpeg62-turbo-dev fonts-dejavu-core xvfb xauth libgl1-mesa-dri "$@")
  local missing=()
  local p
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing Debian packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
