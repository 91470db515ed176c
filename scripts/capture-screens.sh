#!/usr/bin/env bash
# Captures every kind of screen the game shows, as a player sees it, into small PNGs under
# docs/screens/ (NAME-WxH.png), at 720x1280 and 1080x2340 unless --sizes says otherwise.
#
# By default each screen is captured from a real window: the game runs on an X server of its own
# (Xvfb) whose screen is exactly the window's size, is brought to the screen by its saved entries,
# an input script or the built-in player, and the whole screen is read with imagemagick's `import`
# once the game has drawn the frame asked for (the game's own --screenshot of that frame is the
# signal; it is kept beside the capture as NAME-WxH.frame.png in the work folder). With --headless
# the PNGs are the game's --headless --screenshot frames instead: no X server needed.
#
# Usage: scripts/capture-screens.sh [--headless] [--binary PATH] [--out DIR] [--sizes "WxH ..."]
#        [--only NAME] [--keep DIR]
# Installs xvfb, imagemagick and xdotool with apt-get when a window capture needs them (as root).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
mode=window
binary=""
out="$root/docs/screens"
sizes="720x1280 1080x2340"
only=""
keep=""
while [ $# -gt 0 ]; do
    case "$1" in
        --headless) mode=headless ;;
        --binary) binary="$2"; shift ;;
        --out) out="$2"; shift ;;
        --sizes) sizes="$2"; shift ;;
        --only) only="$2"; shift ;;
        --keep) keep="$2"; shift ;;
        -h|--help) sed -n '2,15p' "$0"; exit 0 ;;
        *) echo "capture-screens.sh: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done

if [ -z "$binary" ]; then
    for candidate in "$root/build/release/src/app/cubetrail" "$root/build/debug/src/app/cubetrail"; do
        if [ -x "$candidate" ]; then binary="$candidate"; break; fi
    done
fi
if [ -z "$binary" ] || [ ! -x "$binary" ]; then
    echo "capture-screens.sh: no cubetrail built; run scripts/play.sh or pass --binary" >&2
    exit 1
fi

need=(convert)
[ "$mode" = window ] && need+=(Xvfb import xdotool)
missing=()
for tool in "${need[@]}"; do command -v "$tool" > /dev/null || missing+=("$tool"); done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "capture-screens.sh: missing ${missing[*]}; install xvfb imagemagick xdotool (as root)" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq xvfb imagemagick xdotool > /dev/null
fi

work="${keep:-$(mktemp -d)}"
mkdir -p "$work" "$out"
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2> /dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
    [ -z "$keep" ] && rm -rf "$work"
    return 0
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The quit time five hours before --now, for the offline earnings: 2025-01-01 00:00 in ticks.
quit_ticks=638712864000000000
now="2025-01-01T05:00:00"

# NAME|FRAME|SCENE|ARGS|STORE|INPUT: the frame to capture, the scene to start in ("-" for the
# splash's own start), more options, saved entries ("KEY=INT ..."), input-script lines (";"
# between them). Every data folder has the consent banner answered, so it covers nothing.
screens=(
    "splash|20|-|||"
    "level|60|HLevel1|||"
    "settings|90|HLevel1|||40 click settingsButton"
    "midrun|800|HLevel1|--autoplay||"
    "ramp|1740|HLevel1|--autoplay||"
    "success|1825|HLevel1|--autoplay||"
    "fail|560|HLevel1|||30 tap 360 900;40 down 360 900;50 move 620 900;400 up 620 900"
    "offer|2070|HLevel3|--autoplay --cohort KeepItOrlose|levelCurrent=3|"
    "offline|60|HLevel1||TimeToCheck=1|"
    "gift|60|GiftScene|||"
    "gift-after|330|GiftScene|||40 click BaloonObject0;50 click BaloonObject4;60 click BaloonObject8"
    "rainbow|60|GiftSceneAB|||"
    "shop|60|ShopScene||Gem=5000|"
    "shopdraw|140|ShopScene||Gem=5000|60 click ButtonUnlock"
    "quit|60|HLevel1|||40 key escape"
)

start_xvfb() {
    local w="$1" h="$2"
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null && wait "$xvfb_pid" 2> /dev/null || true
    display=":$((90 + RANDOM % 400))"
    Xvfb "$display" -screen 0 "${w}x${h}x24" -nolisten tcp > "$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
        DISPLAY="$display" xdotool getdisplaygeometry > /dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "capture-screens.sh: Xvfb did not start on $display" >&2
    exit 1
}

capture() {
    local name="$1" frame="$2" scene="$3" args="$4" saved="$5" input="$6" size="$7"
    local w="${size%x*}" h="${size#*x}"
    local data="$work/data-$name-$size" script="$work/input-$name.txt"
    local sync="$work/$name-$size.frame.png" shot="$work/$name-$size.png"
    rm -rf "$data" "$sync" "$shot"
    mkdir -p "$data"
    "$binary" store --data-dir "$data" set BrimvaleAnalyticsConsent 1 > /dev/null
    "$binary" store --data-dir "$data" set-string LastShutdownTime "$quit_ticks" > /dev/null
    for entry in $saved; do "$binary" store --data-dir "$data" set "${entry%%=*}" "${entry#*=}" > /dev/null; done
    tr ';' '\n' <<< "$input" > "$script"
    rm -rf "$data.start" && cp -r "$data" "$data.start"  # the headless twin starts from the same saves
    # A fixed frame time: a frame number means the same moment of play in a window as headless,
    # however fast the window draws.
    local options=(--data-dir "$data" --size "$size" --seed 1 --now "$now" --input "$script" --dt 0.0166667
                   --screenshot "$frame:$sync" --frames $((frame + 90)))
    [ "$scene" != "-" ] && options+=(--scene "$scene")
    case " $args " in *" --cohort "*) ;; *) options+=(--no-cohort) ;; esac
    # shellcheck disable=SC2206 # the options of a screen are words
    options+=($args)
    if [ "$mode" = headless ]; then
        "$binary" --headless "${options[@]}" > "$work/$name-$size.log" 2>&1
        [ -f "$sync" ] && cp "$sync" "$shot"
    else
        DISPLAY="$display" SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "$binary" "${options[@]}" \
            > "$work/$name-$size.log" 2>&1 &
        game_pid=$!
        # The game's own screenshot of the frame says it has been drawn: read the screen now.
        for _ in $(seq 1200); do
            [ -s "$sync" ] && break
            kill -0 "$game_pid" 2> /dev/null || break
            sleep 0.05
        done
        [ -s "$sync" ] && DISPLAY="$display" import -window root "$shot"
        kill "$game_pid" 2> /dev/null || true
        wait "$game_pid" 2> /dev/null || true
        game_pid=""
    fi
    if [ ! -s "$shot" ]; then
        echo "capture-screens.sh: $name at $size was not captured (see $work/$name-$size.log)" >&2
        return 1
    fi
    [ "$mode" = window ] && compare_headless "$name" "$size" "$shot" "${options[@]}"
    # Small: a quarter of the width of a 1080-wide screen, 128 colours.
    convert "$shot" -resize 270x -strip -colors 128 "PNG8:$out/$name-$size.png"
    echo "$out/$name-$size.png"
}

# How much of the window's capture differs from the headless screenshot of the same frame
# (a pixel differs when a channel is more than 10% off); said on stdout, so a reader can check.
compare_headless() {
    local name="$1" size="$2" shot="$3"
    shift 3
    local headless="$work/$name-$size.headless.png" options=("$@")
    local i
    for i in "${!options[@]}"; do
        [ "${options[$i]}" = --screenshot ] && options[$((i + 1))]="${options[$((i + 1))]%%:*}:$headless"
        [ "${options[$i]}" = --data-dir ] && options[$((i + 1))]="${options[$((i + 1))]}-headless"
    done
    # A window's house ads always have a video ready; headless, say so.
    case " ${options[*]} " in *" --ads "*) ;; *) options+=(--ads watch) ;; esac
    local data="$work/data-$name-$size-headless"
    rm -rf "$data" && cp -r "$work/data-$name-$size.start" "$data"
    "$binary" --headless "${options[@]}" > "$work/$name-$size.headless.log" 2>&1 || true
    [ -s "$headless" ] || { echo "$name $size: no headless screenshot to compare" >&2; return 0; }
    local differing total
    differing=$(compare -metric AE -fuzz 10% "$shot" "$headless" null: 2>&1 || true)
    total=$(( ${size%x*} * ${size#*x} ))
    awk -v d="${differing%% *}" -v t="$total" -v n="$name" -v s="$size" \
        'BEGIN { printf "%s %s: %.2f%% of the window differs from the headless frame\n", n, s, 100 * d / t }'
}

failed=0
for size in $sizes; do
    [ "$mode" = window ] && start_xvfb "${size%x*}" "${size#*x}"
    for entry in "${screens[@]}"; do
        IFS='|' read -r name frame scene args saved input <<< "$entry"
        [ -n "$only" ] && [ "$only" != "$name" ] && continue
        capture "$name" "$frame" "$scene" "$args" "$saved" "$input" "$size" || failed=1
    done
done
exit "$failed"
