#!/bin/sh
# The installed manual page and bash completion of cosim-settings, as a user meets them: the
# page shows every subcommand that the installed command lists, and the completion, once
# sourced, completes subcommands, options and an option's words.
#   command_docs_test.sh PREFIX MANUAL COMPLETION COMMAND   (paths below PREFIX)
set -eu
prefix=$1
manual=$prefix/$2
completion=$prefix/$3
command=$prefix/$4

subcommands=$("$command" --help | sed -n '/^Subcommands:/,/^$/s/^  \([a-z]*\) .*/\1/p')
[ -n "$subcommands" ] || { echo "no subcommands in the help of $command"; exit 1; }
page=$(MANWIDTH=100 man -l "$manual" 2>/dev/null)
for subcommand in $subcommands; do
  printf '%s\n' "$page" | grep -q "^   $subcommand\$" ||
    { echo "the manual page has no section for \"$subcommand\""; exit 1; }
done

bash -c '
  set -eu
  source "$1"
  complete -p cosim-settings >/dev/null
  completed() { COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _cosim_settings; echo "${COMPREPLY[*]}"; }
  expect() { [ "$1" = "$2" ] || { echo "completed \"$1\", expected \"$2\""; exit 1; }; }
  expect "$(completed cosim-settings che)" "check"
  expect "$(completed cosim-settings check --format "")" "text json sarif"
  expect "$(completed cosim-settings check --str)" "--strict"
  expect "$(completed cosim-settings dump --o)" "--output"
' completion "$completion"
echo "manual page and completion of $command: every subcommand"
