#!/bin/sh
# Writes the fuzz targets' seed corpora from a build: the five modules, the
# fixture gauges of both generations and with broken records, a DLL linked with
# the C runtime (its TLS callbacks and longer import table), every layout
# and scenario of the repository, and the five modules' symbol files.
# Usage: tests/fuzz/make_seeds.sh BUILD_FOLDER
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$1
SEEDS=$ROOT/tests/fuzz/seeds
rm -f "$SEEDS"/module_files/* "$SEEDS"/layouts/*_*.ini "$SEEDS"/scenarios/*_*.scenario "$SEEDS"/symbol_files/*
cp "$BUILD"/modules/*.gau "$SEEDS/module_files/"
cp "$BUILD"/modules/*.sym "$SEEDS/symbol_files/"
for fixture in fixture_first_generation fixture_second_generation fixture_malformed fixture_limits; do
  cp "$BUILD/fixtures/$fixture.gau" "$SEEDS/module_files/"
done
cp "$BUILD/fixtures/not_a_gauge.dll" "$SEEDS/module_files/"
cd "$ROOT"
# every-setting.ini is written by hand to reach every setting
git ls-files '*.ini' | while read -r layout; do
  cp "$layout" "$SEEDS/layouts/$(echo "$layout" | tr / _)"
done
# every-line.scenario is written by hand to reach every kind of line
git ls-files '*.scenario' | while read -r scenario; do
  cp "$scenario" "$SEEDS/scenarios/$(echo "$scenario" | tr / _)"
done
