#!/usr/bin/env bash
# Takes docs/screenshot.png: the program under Xvfb, connected to the simulated
# drive (build/bin/drivesim), after its first status refresh, on a 1366 x 768
# screen.
#
#   bash scripts/screenshot.sh            builds first, then shoots
#   BUILD_DIR=path bash scripts/screenshot.sh   uses an existing build folder
#   FAMILY=VQR|WHD LANGUAGE=en ...       another family or English: the build
#       folder must hold a program built for that family
#       (-DDRIVE_FAMILY=...); the picture is docs/screenshot-<family>-<lang>.png
#   CLICK=x,y NAME=name ...              once connected, a click at x,y of the
#       window (a navigation entry or a page tab) shows another page; the
#       picture is docs/screenshot-<name>.png
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [[ "${1:-}" == "--inner" ]]; then
    # Runs inside the virtual display: start the program, connect through the
    # tool bar, close the result boxes, shoot the main window.
    work=$2
    out=$3
    language=$4
    click=${5:-}
    if [[ "$language" == "en" ]]; then
        title="Driver Debuging Software"
    else
        title="驱动器上位机调试软件"
    fi
    "$work/drivetool" >"$work/drivetool.log" 2>&1 &
    app=$!
    trap 'kill $app 2>/dev/null || true' EXIT

    find_window() { # title, seconds
        local id="" i
        for ((i = 0; i < $2 * 10; i++)); do
            id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
            [[ -n "$id" ]] && { echo "$id"; return 0; }
            sleep 0.1
        done
        return 1
    }
    close_box() { # waits for a result box (any other window of the program) and presses its OK button
        local id="" i
        for ((i = 0; i < $1 * 10; i++)); do
            id=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | grep -vx "$win" | tail -n1 || true)
            [[ -n "$id" ]] && break
            sleep 0.1
        done
        [[ -n "$id" ]] || return 1
        xdotool windowfocus --sync "$id" key Return
        sleep 0.5
    }

    win=$(find_window "$title" 30) || { echo "the main window did not appear" >&2; exit 1; }
    sleep 1
    # The "连接" button is the first entry of the tool bar, below the menu bar.
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove "$((X + 24))" "$((Y + 45))" click 1
    close_box 10 || { echo "no result box after connecting" >&2; exit 1; }
    close_box 30 || true # the upload's box
    close_box 2 || true  # the two may come in either order
    if [[ -n "$click" ]]; then
        xdotool mousemove "$((X + ${click%,*}))" "$((Y + ${click#*,}))" click 1
        sleep 1
    fi
    sleep 2.5            # let the status bar and lamps refresh
    xwd -silent -id "$win" | xwdtopnm 2>/dev/null | pnmtopng >"$out"
    exit 0
fi

family=${FAMILY:-VQ1}
language=${LANGUAGE:-cn}
case "$family" in
    VQ1) catalogue="" ;;
    VQR) catalogue=VQ4418N_v1.0.csv ;;
    WHD) catalogue=WHD7214QE_v1.0.csv ;;
    *) echo "unknown family $family" >&2; exit 1 ;;
esac
[[ "$language" == "cn" || "$language" == "en" ]] || { echo "unknown language $language" >&2; exit 1; }
if [[ -n "${NAME:-}" ]]; then
    picture=docs/screenshot-$NAME.png
elif [[ "$family" == "VQ1" && "$language" == "cn" ]]; then
    picture=docs/screenshot.png
else
    picture=docs/screenshot-$(echo "$family" | tr A-Z a-z)-$language.png
fi

if [[ -z "${BUILD_DIR:-}" ]]; then
    bash scripts/build.sh
    BUILD_DIR=build
fi
for tool in "$BUILD_DIR/bin/drivetool" "$BUILD_DIR/bin/drivesim"; do
    [[ -x "$tool" ]] || { echo "missing $tool" >&2; exit 1; }
done

work=$(mktemp -d)
sim=""
cleanup() {
    [[ -n "$sim" ]] && kill "$sim" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The other families read the first catalogue beside the program; the
# simulator serves the same one.
simargs=()
if [[ -n "$catalogue" ]]; then
    cp "resources/csv/$catalogue" "$work/"
    simargs=(--catalogue "$work/$catalogue")
fi
"$BUILD_DIR/bin/drivesim" "${simargs[@]}" >"$work/port" 2>/dev/null &
sim=$!
for ((i = 0; i < 50; i++)); do
    [[ -s "$work/port" ]] && break
    sleep 0.1
done
port=$(head -n1 "$work/port")
[[ -n "$port" ]] || { echo "the simulator gave no port" >&2; exit 1; }

# A copy of the program in a folder of its own keeps setup.ini there.
cp "$BUILD_DIR/bin/drivetool" "$work/"
cat >"$work/setup.ini" <<INI
[SerialPort]
PortName=$port
Baudrate=115200
SlaveId=1

[Language]
Text=$language
INI

mkdir -p docs
xvfb-run -a --server-args="-screen 0 1366x768x24" \
    bash "$root/scripts/screenshot.sh" --inner "$work" "$root/$picture" "$language" "${CLICK:-}"
echo "saved $picture"
