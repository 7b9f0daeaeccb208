#!/usr/bin/env bash
# Installs the packages of packages.txt that are missing. Where it cannot, it prints them and lets the build try.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t wanted < <(sed -e 's/ *#.*//' -e '/^$/d' packages.txt)

if ! grep -qsx 'VERSION_CODENAME=bookworm' /etc/os-release || ! command -v apt-get >/dev/null; then
  [[ -d build ]] || echo "This is not Debian 12. Install your system's equivalents of: ${wanted[*]}" >&2
  exit 0
fi

mapfile -t missing < <(
  comm -23 <(printf '%s\n' "${wanted[@]}" | sort) \
    <(dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p' | sort)
)
[[ ${#missing[@]} -gt 0 ]] || exit 0

if [[ $EUID -ne 0 ]]; then
  if command -v sudo >/dev/null; then
    echo "Installing through sudo: ${missing[*]}" >&2
    sudo "$PWD/scripts/install_packages.sh" && exit 0
  fi
  echo "Packages are missing. As root, run: apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 0
fi

# The tests start their own private servers. The packages' services are neither started now nor at the next boot.
policy=/usr/sbin/policy-rc.d
if [[ ! -e $policy ]]; then
  trap 'rm -f "$policy"' EXIT
  printf '#!/bin/sh\nexit 101\n' >"$policy"
  chmod +x "$policy"
fi

export DEBIAN_FRONTEND=noninteractive
apt-get -qq update >&2
apt-get -qq -o DPkg::Lock::Timeout=600 install --no-install-recommends "${missing[@]}" </dev/null >&2

for package in "${missing[@]}"; do
  if [[ $package =~ ^(krb5-kdc|krb5-admin-server|wsdd)$ ]] && command -v systemctl >/dev/null; then
    systemctl --quiet disable "$package" || echo "Could not disable the service $package." >&2
  fi
done
