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
for section in "EXIT STATUS" FILES EXAMPLES "SEE ALSO"; do
  printf '%s\n' "$page" | grep -q "^$section\$" ||
    { echo "the manual page has no $section section"; exit 1; }
done
# The exit statuses are written once, in their section; diff keeps its own.
[ "$(printf '%s\n' "$page" | grep -c "Exit status:")" -eq 1 ] ||
  { echo "the exit statuses are repeated in the manual page"; exit 1; }
# The files are named under the prefix that the page was installed to.
grep -qF "$prefix/share/cosim-settings/settings.md" "$manual" ||
  { echo "the manual page's FILES do not name $prefix/share/cosim-settings"; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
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
  expect "$(completed cosim-settings new --kind "")" "fsi cht server one-way"
  # Query names after the file; settings files (*.json and folders) where a file goes.
  expect "$(completed cosim-settings query setup.json getParticipantTy)" "getParticipantType"
  expect "$(completed cosim-settings query --format json - isServerP)" "isServerParticipant"
  expect "$(completed cosim-settings query setup.json getEndTime "")" ""
  cd "$2"
  mkdir -p folder && : > setup.json && : > notes.txt
  expect "$(completed cosim-settings check "")" "folder setup.json"
  expect "$(completed cosim-settings diff setup.json "")" "folder setup.json"
  expect "$(completed cosim-settings check --format json "")" "folder setup.json"
  expect "$(completed cosim-settings dump -o n)" "notes.txt"
' completion "$completion" "$scratch"
echo "manual page and completion of $command: every subcommand"
