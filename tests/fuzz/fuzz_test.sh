#!/bin/sh
# The fuzz targets in the test suite, natively with clang (no Wine):
#   fuzz_test.sh build BUILD_FOLDER             builds them into BUILD_FOLDER/fuzz
#   fuzz_test.sh replay BUILD_FOLDER TARGET     runs every seed and every input
#                                               that once failed, once each
#   fuzz_test.sh fuzz BUILD_FOLDER TARGET SECONDS
#                                               fuzzes from the seeds for SECONDS;
#                                               an input that fails is kept in a
#                                               temporary folder and named
# TARGET is module_files, layouts, scenarios or symbol_files.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
MODE=$1
OUT=$2/fuzz
case $MODE in
  build)
    # What the host's reading libraries take, from the main build's link
    # graph and objects (tests/layers).
    mkdir -p "$OUT"
    python3 "$HERE/../layers/layer_check.py" sources "$2/host_layers.json" "$OUT/host_sources.cmake" \
      host_records host_layouts
    cmake -S "$HERE" -B "$OUT" -DCMAKE_CXX_COMPILER=clang++ -DHOST_SOURCES="$OUT/host_sources.cmake" >/dev/null
    exec cmake --build "$OUT" -j 2
    ;;
esac
TARGET=$3
case $TARGET in
  module_files) PROGRAM=$OUT/module_file_fuzz ;;
  layouts) PROGRAM=$OUT/layout_fuzz ;;
  scenarios) PROGRAM=$OUT/scenario_fuzz ;;
  symbol_files) PROGRAM=$OUT/symbol_file_fuzz ;;
  *) echo "fuzz_test.sh: unknown target $TARGET" >&2; exit 2 ;;
esac
case $MODE in
  replay)
    # Files, not folders: libFuzzer then only runs them and writes nothing.
    set -- "$HERE"/seeds/"$TARGET"/*
    for input in "$HERE"/crashes/"$TARGET"/*; do [ -f "$input" ] && set -- "$@" "$input"; done
    exec "$PROGRAM" "$@"
    ;;
  fuzz)
    SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/fuzz-$TARGET.XXXXXX")
    mkdir "$SCRATCH/corpus"
    cp "$HERE"/seeds/"$TARGET"/* "$SCRATCH/corpus/"
    if nice -n 10 "$PROGRAM" -max_total_time="$4" -artifact_prefix="$SCRATCH/" "$SCRATCH/corpus"; then
      rm -rf "$SCRATCH"
    else
      echo "fuzz_test.sh: $TARGET failed; the input is kept in $SCRATCH (add it to tests/fuzz/crashes/$TARGET)" >&2
      exit 1
    fi
    ;;
  *) echo "fuzz_test.sh: unknown mode $MODE" >&2; exit 2 ;;
esac
