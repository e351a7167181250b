#!/bin/sh
# A diamond pack paid across restarts and kills of the game, each delivered
# exactly once: closed after the payment was confirmed but before its answer
# arrived; killed after the answer arrived but before the delivery; killed
# after the delivery but before the channel was told.
#   payment_restarts.sh TRANSPORT3D DATA_ROOT
set -u
bin=$1
root=$2
here=$(dirname "$0")
fails=0

run() {  # run DIR SCRIPT [KILL_AT]: the exit status of the game
  dir=$1 script=$2 kill=${3:-}
  T3D_KILL_AT_LOG=$kill "$bin" --headless --seed 1 --data-dir "$dir" --log-file "$dir/run.log" \
    --script "$here/$script" >"$dir/out.txt" 2>&1
}

check() {  # check WHAT STATUS EXPECTED
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: exit status $2, expected $3"
    fails=$((fails + 1))
  else
    echo "ok: $1"
  fi
}

trial() {  # trial NAME FIRST_SCRIPT KILL_AT FIRST_STATUS LOG_LINE
  dir=$root/$1
  rm -rf "$dir" && mkdir -p "$dir"
  run "$dir" "$2" "$3"; check "$1: first run" $? "$4"
  run "$dir" after_restart.t3d; check "$1: restarted" $? 0
  if ! grep -qF "$5" "$dir/run.log"; then
    echo "FAIL: $1: the restarted run never logged: $5"
    fails=$((fails + 1))
  fi
  run "$dir" nothing_more.t3d; check "$1: started again" $? 0
}

trial closed_mid_payment pay_and_quit.t3d "" 0 "Diamond order T3D-1 delivered: +60"
trial killed_before_delivery pay_and_wait.t3d "支付成功：diamonds_60" 137 "Diamond order T3D-1 delivered: +60"
trial killed_before_confirmation pay_and_wait.t3d "Diamond order T3D-1 delivered" 137 \
  "Diamond order DESKTOP-1 was delivered before; nothing added"
[ "$fails" -eq 0 ]
