# Sourced: at_exit CMD runs CMD when the shell ends, also when it is ended by
# HUP, INT or TERM (it then exits with 128 + the signal's number).
at_exit() {
  trap "$1" EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
}
