# Sourced by the kit's tests. copy_sources SOURCE_FOLDER DESTINATION: the
# files a clean clone of the repository holds (tracked ones, and new ones not
# yet committed or ignored), as they are in the working tree; no build
# folder comes along.
copy_sources() {
  mkdir -p "$2"
  (cd "$1" && git ls-files -z --cached --others --exclude-standard | tar -cf - --null -T -) | (cd "$2" && tar -xf -)
}

# wine_run NAME PROGRAM ARGS...: runs a Windows program of the build folder
# (the current folder) with its output in $scratch/NAME.out, never a pipe
# (Wine's server may hold a pipe open); its exit status is returned.
wine_run() {
  out="$scratch/$1.out"
  shift
  timeout 600 wine "$@" >"$out" 2>&1
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
