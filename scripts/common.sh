# Shared by scripts/run.sh and scripts/test.sh: package set-up on Debian 12.

# The Debian packages the build needs (ca-certificates: the roots libcurl checks HTTPS servers against).
# Later parts of the system add theirs here.
LOOPSTAGE_BUILD_PACKAGES=(cmake ninja-build g++ libsqlite3-dev libstb-dev libcurl4-openssl-dev ca-certificates)
# Tests and benchmarks; the JSON libraries are benchmark peers only, never linked into the product.
# cpp-httplib is the tests' loopback web server (found through pkg-config).
LOOPSTAGE_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev rapidjson-dev libsimdjson-dev
                         libcpp-httplib-dev pkg-config)
# The fuzz targets: clang with libFuzzer and the sanitizer runtimes.
LOOPSTAGE_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

# Installs the named packages that are missing: with apt-get when running as root, otherwise
# prints the one line to run and fails.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "loopstage: installing ${missing[*]}" >&2
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -q >&2
        apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
    else
        echo "loopstage: missing Debian packages. Run this once, then try again:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
}

loopstage_jobs() {
    nproc 2>/dev/null || echo 4
}
