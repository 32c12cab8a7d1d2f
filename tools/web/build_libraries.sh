#!/usr/bin/env bash
# Builds the libraries the game links in the browser (SDL2, freetype, SDL2_ttf, SDL2_image,
# SDL2_mixer, Bullet, SQLite, and Recast/Detour when its source can be had) for WebAssembly from
# Debian's source packages, into PREFIX. Run by scripts/web under its cache lock.
#
#   build_libraries.sh WORK PREFIX JOBS
#
# WORK holds the private apt configuration and the fetched sources. The machine's own apt sources
# are only read: the source entries are written into WORK/apt, with the Signed-By keyrings of the
# machine's entries, so apt checks the archive's signature and every fetched file's checksum, and
# dpkg-source checks the files against the .dsc again when it unpacks them.
set -euo pipefail

work="$1"
prefix="$2"
jobs="${3:-2}"
here="$(cd "$(dirname "$0")" && pwd)"

apt_dir="$work/apt"
src_dir="$work/sources"
build_dir="$work/build"
mkdir -p "$apt_dir/etc/sources.list.d" "$apt_dir/etc/preferences.d" "$apt_dir/state/lists/partial" \
  "$apt_dir/cache/archives/partial" "$src_dir" "$build_dir" "$prefix/lib" "$prefix/include"
: >"$apt_dir/etc/sources.list"
python3 "$here/deb_sources.py" "$apt_dir/etc/sources.list.d/debian-sources.sources"

apt_private=(
  -o "Dir::Etc::sourcelist=$apt_dir/etc/sources.list"
  -o "Dir::Etc::sourceparts=$apt_dir/etc/sources.list.d"
  -o "Dir::Etc::preferencesparts=$apt_dir/etc/preferences.d"
  -o "Dir::State=$apt_dir/state"
  -o "Dir::State::lists=$apt_dir/state/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=$(id -un)"
)

# Source package, then the folder its source unpacks to.
packages=(libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer bullet sqlite3 recastnavigation)

echo "web: fetching the libraries' Debian source packages: ${packages[*]}"
apt-get "${apt_private[@]}" update -qq

# The unpacked source folder of a package (its .dsc names the version).
source_folder() {
  local dsc
  dsc="$(ls "$src_dir"/"$1"_*.dsc 2>/dev/null | head -n1)"
  [ -n "$dsc" ] || return 1
  local version
  version="$(sed -n 's/^Version: *//p' "$dsc" | head -n1)"
  version="${version#*:}"
  echo "$src_dir/$1-${version%-*}"
}

# Checks every file a .dsc lists against its SHA-256 checksum (apt already did; this keeps the
# unpacked tree honest even if a file changed in the cache since).
check_dsc() {
  local dsc="$1" dir
  dir="$(dirname "$dsc")"
  awk '/^Checksums-Sha256:/{on=1; next} /^[^ ]/{on=0} on && NF==3 {print $1 "  " $3}' "$dsc" |
    (cd "$dir" && sha256sum --quiet -c -)
}

fetched=()
for pkg in "${packages[@]}"; do
  if dir="$(source_folder "$pkg")" && [ -d "$dir" ]; then
    fetched+=("$pkg")
    continue
  fi
  if ! (cd "$src_dir" && apt-get "${apt_private[@]}" source --download-only -qq "$pkg" >/dev/null 2>"$work/fetch-$pkg.log"); then
    echo "web: the source of $pkg could not be fetched ($(grep -m1 -o 'E: .*' "$work/fetch-$pkg.log" || echo unknown))" >&2
    continue
  fi
  dsc="$(ls "$src_dir"/"$pkg"_*.dsc | head -n1)"
  check_dsc "$dsc"
  # The uploader's own signature needs debian-keyring; the archive's signed index vouches for the files.
  (cd "$src_dir" && dpkg-source --require-strong-checksums -x "$(basename "$dsc")" >"$work/unpack-$pkg.log" 2>&1) ||
    { cat "$work/unpack-$pkg.log" >&2; exit 1; }
  fetched+=("$pkg")
done
have() { printf '%s\n' "${fetched[@]}" | grep -qx "$1"; }
for pkg in libsdl2 freetype libsdl2-ttf libsdl2-image libsdl2-mixer bullet sqlite3; do
  have "$pkg" || { echo "web: cannot build without $pkg" >&2; exit 1; }
done

common_flags="-O2 -fexceptions"
cmake_build() { # name, source folder, cmake options...
  local name="$1" source="$2"
  shift 2
  echo "web: building $name"
  rm -rf "$build_dir/$name"
  emcmake cmake -S "$source" -B "$build_dir/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$common_flags" -DCMAKE_CXX_FLAGS="$common_flags" \
    "$@" >"$build_dir/$name.configure.log" 2>&1 ||
    { tail -n 30 "$build_dir/$name.configure.log" >&2; return 1; }
  cmake --build "$build_dir/$name" -j "$jobs" >"$build_dir/$name.build.log" 2>&1 ||
    { tail -n 30 "$build_dir/$name.build.log" >&2; return 1; }
  cmake --install "$build_dir/$name" >/dev/null
}

cmake_build SDL2 "$(source_folder libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

cmake_build freetype "$(source_folder freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

cmake_build SDL2_ttf "$(source_folder libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON

cmake_build SDL2_image "$(source_folder libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_INSTALL=ON

cmake_build SDL2_mixer "$(source_folder libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_VORBIS=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_INSTALL=ON

cmake_build Bullet "$(source_folder bullet)" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON

if have recastnavigation; then
  cmake_build recastnavigation "$(source_folder recastnavigation)" -DRECASTNAVIGATION_DEMO=OFF \
    -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
fi

# SQLite's configure runs test programs, which cannot run under emconfigure: the one-file
# amalgamation is made natively (it is plain C text), then compiled with emcc.
echo "web: building SQLite"
sqlite_src="$(source_folder sqlite3)"
rm -rf "$build_dir/sqlite"
mkdir -p "$build_dir/sqlite"
(cd "$build_dir/sqlite" && "$sqlite_src/configure" --disable-tcl >configure.log 2>&1 &&
  make sqlite3.c >make.log 2>&1) || { tail -n 30 "$build_dir/sqlite/make.log" >&2; exit 1; }
# The browser keeps the file in memory and copies it to IndexedDB: no shared-memory WAL there.
emcc -O2 -c "$build_dir/sqlite/sqlite3.c" -o "$build_dir/sqlite/sqlite3.o" -DSQLITE_THREADSAFE=0 \
  -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_OMIT_WAL
rm -f "$prefix/lib/libsqlite3.a"
emar rcs "$prefix/lib/libsqlite3.a" "$build_dir/sqlite/sqlite3.o"
cp "$build_dir/sqlite/sqlite3.h" "$prefix/include/"

printf '%s\n' "${fetched[@]}" >"$prefix/packages.txt"
echo "web: libraries ready in $prefix"
