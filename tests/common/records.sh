# The configuration record for the shell tests (bash), made from the golden
# default record rather than built again: source this file, then
#   record_with FILE [KEY=COMMAND]...  FILE: the default record, with the
#                                      slot of each KEY (1 to 40) holding
#                                      COMMAND and Enter
#   sequences_of FILE                  what the program sends for FILE: ESC
#                                      and each defined slot's text
# tests/golden/default.cfg is proven by the C++ tests (tests/sim/golden_test.cpp).
TAVIK_GOLDEN=$(cd "$(dirname "${BASH_SOURCE[0]}")/../golden" && pwd)

# slot_length FILE KEY: the slot's length byte.
slot_length() { od -An -tu1 -j $((($2 - 1) * 80)) -N1 "$1" | tr -d ' '; }

# slot_text FILE KEY: the slot's text, as its length byte gives it.
slot_text() {
  local n
  n=$(slot_length "$1" "$2")
  head -c $((($2 - 1) * 80 + 1 + n)) "$1" | tail -c "$n"
}

record_with() {
  local LC_ALL=C file=$1 pair key command scan text
  shift
  cp "$TAVIK_GOLDEN/default.cfg" "$file" || return 1
  for pair in "$@"; do
    key=${pair%%=*} command=${pair#*=}
    scan=$(slot_text "$file" "$key" | cut -d ';' -f 2)  # a default text is [0;SCAN;0;SCAN;p
    text="[0;$scan;\"$command\";13p"
    { printf "\\$(printf %03o ${#text})%s" "$text"; head -c $((79 - ${#text})) /dev/zero; } |
      dd of="$file" bs=80 seek=$((key - 1)) conv=notrunc status=none || return 1
  done
}

sequences_of() {
  local key
  for key in $(seq 1 40); do
    if [ "$(slot_length "$1" "$key")" = 1 ] && [ "$(slot_text "$1" "$key" | od -An -tu1 | tr -d ' ')" = 0 ]; then
      continue
    fi
    printf '\033'
    slot_text "$1" "$key"
  done
}
