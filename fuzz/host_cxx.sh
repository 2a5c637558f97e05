#!/usr/bin/env bash
# Compiler launcher of the fuzz build: the grammar generator, a build-time tool that is not
# fuzzed, is compiled by g++ without instrumentation (clang 14 rejects its lambdas that
# capture structured bindings); everything else goes to the configured compiler unchanged.
compiler=$1
shift
for arg in "$@"; do
  case $arg in
    */tools/lrgen/*.cpp)
      args=()
      for a in "$@"; do
        case $a in -fsanitize*|-fno-sanitize*) ;; *) args+=("$a") ;; esac
      done
      exec g++ "${args[@]}"
      ;;
  esac
done
exec "$compiler" "$@"
