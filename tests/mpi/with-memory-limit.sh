#!/bin/sh
# with-memory-limit.sh KIB COMMAND...: runs COMMAND with its address space limited to KIB
# kibibytes, so that one rank of an MPI job runs short of memory while the others do not.
ulimit -v "$1" || exit 1
shift
exec "$@"
