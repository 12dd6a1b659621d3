# Bash completion for MORVIDE's programs: morvide, morvide-check, mvcommand and
# morvide-open. Installed under each program's name, where bash-completion loads it when
# that program is first completed; it may also be sourced on its own.

# Adds the words among `candidates` that start with `cur`.
_morvide_add_words() {
  local cur=$1
  shift
  local IFS=$'\n'
  COMPREPLY+=($(compgen -W "$*" -- "$cur"))
}

# Adds the files that start with `cur` and end in one of the extensions given, in any case
# (an MS-DOS name is often upper case), and the directories, to go on into. Without
# extensions, every file.
_morvide_add_files() {
  local cur=$1 name extension
  shift
  local IFS=$'\n'
  for name in $(compgen -f -- "$cur"); do
    if [[ -d $name || $# -eq 0 ]]; then
      COMPREPLY+=("$name")
      continue
    fi
    for extension; do
      if [[ ${name,,} == *."$extension" ]]; then
        COMPREPLY+=("$name")
        break
      fi
    done
  done
}

# morvide ARCHIVE DEF | /r DEF | /d PATTERN | --version
_morvide() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  COMPREPLY=()
  case $COMP_CWORD in
  1)
    _morvide_add_words "$cur" /d /r --version
    _morvide_add_files "$cur" lzh zip
    ;;
  2)
    case ${COMP_WORDS[1],,} in
    /d) _morvide_add_files "$cur" ;;
    --version) ;;
    *) _morvide_add_files "$cur" def ;;
    esac
    ;;
  esac
}

# morvide-check DEF [ARCHIVE] | --members ARCHIVE [DEF] | --help | --version
_morvide_check() {
  local cur=${COMP_WORDS[COMP_CWORD]} first=${COMP_WORDS[1]:-}
  COMPREPLY=()
  case $COMP_CWORD,$first in
  1,*)
    _morvide_add_words "$cur" --members --help --version
    _morvide_add_files "$cur" def
    ;;
  2,--members) _morvide_add_files "$cur" lzh zip ;;
  3,--members) _morvide_add_files "$cur" def ;;
  2,--help | 2,--version) ;;
  2,*) _morvide_add_files "$cur" lzh zip ;;
  esac
}

# mvcommand /C LINE... | --help | --version: after /C a batch file, then any file
_mvcommand() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  COMPREPLY=()
  if [[ $COMP_CWORD -eq 1 ]]; then
    _morvide_add_words "$cur" /C --help --version
  elif [[ ${COMP_WORDS[1],,} == /c ]]; then
    if [[ $COMP_CWORD -eq 2 ]]; then
      _morvide_add_files "$cur" bat
    else
      _morvide_add_files "$cur"
    fi
  fi
}

# morvide-open ARCHIVE
_morvide_open() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  COMPREPLY=()
  if [[ $COMP_CWORD -eq 1 ]]; then
    _morvide_add_files "$cur" lzh zip
  fi
}

complete -o filenames -F _morvide morvide
complete -o filenames -F _morvide_check morvide-check
complete -o filenames -F _mvcommand mvcommand
complete -o filenames -F _morvide_open morvide-open
