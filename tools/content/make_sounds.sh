#!/usr/bin/env bash
# Synthesises the game's sound effects (WAV) and music (Ogg Vorbis and one MP3) with sox into the
# content folder given as the argument. Usage: make_sounds.sh <content folder>
set -euo pipefail
out="${1:?usage: make_sounds.sh <content folder>}"
sounds="$out/sounds"
music="$out/music"
mkdir -p "$sounds" "$music/menu" "$music/level"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

fx() {  # fx NAME SOX-ARGUMENTS...: one mono 22 kHz effect
  local name="$1"
  shift
  sox -V1 -q -n -r 22050 -c 1 -b 16 "$sounds/$name.wav" "$@"
}

# Knocks and hits: short noise or tone bursts with fast decay.
fx collision_ball_side    synth 0.06 sine 880 fade q 0 0.06 0.05 norm -6
fx collision_ball_board   synth 0.09 sine 520 sine 780 fade q 0 0.09 0.08 norm -4
fx collision_board_side   synth 0.08 brownnoise lowpass 800 fade q 0 0.08 0.07 norm -2
fx collision_brick_side   synth 0.07 pinknoise lowpass 1800 fade q 0 0.07 0.06 norm -6
fx collision_brick_brick  synth 0.07 brownnoise lowpass 1200 fade q 0 0.07 0.06 norm -6
fx brick_hit              synth 0.08 square 660 fade q 0 0.08 0.07 norm -12
fx brick_hit_glass        synth 0.12 sine 1760 sine 2640 fade q 0 0.12 0.11 norm -8
fx brick_hit_metal        synth 0.18 sine 1240 sine 1860 fade q 0 0.18 0.16 norm -8
fx brick_invulnerable     synth 0.15 square 180 fade q 0 0.15 0.13 norm -14
fx brick_destroy          synth 0.2 pinknoise lowpass 2500 fade q 0 0.2 0.18 norm -6
fx explosion              synth 0.7 brownnoise lowpass 600 fade q 0 0.7 0.65 norm -1
fx nuke                   synth 1.6 brownnoise lowpass 300 fade q 0.05 1.6 1.4 norm -1
fx ball_lose              synth 0.6 sine 440-110 fade q 0 0.6 0.3 norm -6
fx ball_split             synth 0.25 sine 600-1200 fade q 0 0.25 0.1 norm -8
fx bonus_catch            synth 0.25 sine 660-1320 fade q 0 0.25 0.1 norm -6
fx bonus_bad              synth 0.3 square 400-200 fade q 0 0.3 0.1 norm -12
fx bonus_appear           synth 0.15 sine 1000-1500 fade q 0 0.15 0.1 norm -12
fx gem_catch              synth 0.3 sine 1318 sine 1975 fade q 0 0.3 0.25 norm -8
fx gem_to_live            synth 0.8 sine 523-1046 fade q 0 0.8 0.4 norm -6
fx extra_life             synth 0.5 sine 784 sine 1175 fade q 0 0.5 0.3 norm -6
fx life_loss              synth 0.6 sawtooth 220-110 lowpass 1200 fade q 0 0.6 0.3 norm -10
fx level_start            synth 0.7 sine 392-784 fade q 0.02 0.7 0.4 norm -6
fx level_complete         synth 1.2 sine 523 sine 659 fade q 0.02 1.2 0.6 norm -6
fx campaign_complete      synth 2.0 sine 523 sine 784 tremolo 6 40 fade q 0.02 2.0 1.0 norm -6
fx game_over              synth 1.5 sine 330-165 fade q 0.02 1.5 0.8 norm -6
fx laser                  synth 0.15 square 1800-600 fade q 0 0.15 0.1 norm -14
fx laser_shock            synth 0.4 sawtooth 1200-300 fade q 0 0.4 0.3 norm -12
fx cannon                 synth 0.2 brownnoise lowpass 900 fade q 0 0.2 0.18 norm -2
fx rocket                 synth 0.5 pinknoise highpass 400 fade q 0.05 0.5 0.3 norm -8
fx flame                  synth 0.4 pinknoise bandpass 700 300 fade q 0.05 0.4 0.2 norm -8
fx lighting               synth 0.5 whitenoise highpass 2000 tremolo 30 80 fade q 0 0.5 0.4 norm -10
fx magnet                 synth 0.4 sine 200 tremolo 12 60 fade q 0.05 0.4 0.2 norm -8
fx mine                   synth 0.2 square 300 fade q 0 0.2 0.15 norm -14
fx droid                  synth 0.3 sine 900-1400 tremolo 20 60 fade q 0 0.3 0.2 norm -10
fx force_field            synth 0.6 sine 150 sine 300 tremolo 8 50 fade q 0.1 0.6 0.3 norm -8
fx portal                 synth 0.4 sine 300-1200 tremolo 16 50 fade q 0 0.4 0.2 norm -8
fx black_hole             synth 0.6 sine 200-60 fade q 0 0.6 0.3 norm -6
fx ball_generator         synth 0.2 sine 1000 sine 1500 fade q 0 0.2 0.15 norm -10
fx ball_transformer       synth 0.3 sine 500-900 fade q 0 0.3 0.2 norm -10
fx direction_changer      synth 0.2 sine 700-1400 fade q 0 0.2 0.1 norm -10
fx menu_click             synth 0.04 square 1400 fade q 0 0.04 0.03 norm -16
fx menu_over              synth 0.03 sine 2000 fade q 0 0.03 0.02 norm -20
fx window_open            synth 0.18 sine 500-900 fade q 0 0.18 0.1 norm -14
fx window_close           synth 0.18 sine 900-500 fade q 0 0.18 0.1 norm -14
fx text_appear            synth 0.2 sine 1200 fade q 0 0.2 0.18 norm -16
fx hint                   synth 0.25 sine 880 sine 1320 fade q 0 0.25 0.2 norm -14

# Music: a few bars of chords over a bass line, rendered per chord and joined.
track() {  # track OUTPUT TEMPO-SECONDS-PER-CHORD ROOT-NOTES...
  local output="$1" length="$2"
  shift 2
  local parts=() i=0
  for root in "$@"; do
    local part="$tmp/part_$i.wav"
    sox -V1 -q -n -r 44100 -c 2 -b 16 "$part" \
      synth "$length" pluck "%$root" pluck "%$((root + 4))" pluck "%$((root + 7))" sine "%$((root - 12))" \
      fade q 0.01 "$length" 0.3 norm -12
    parts+=("$part")
    i=$((i + 1))
  done
  sox -V1 -q "${parts[@]}" "$tmp/joined.wav" reverb 30 norm -2
  case "$output" in
    *.ogg) oggenc -Q -q 2 -o "$output" "$tmp/joined.wav" ;;
    *.mp3) sox -V1 -q "$tmp/joined.wav" -C 128 "$output" ;;
  esac
  rm -f "$tmp"/part_*.wav "$tmp/joined.wav"
}

track "$music/menu.ogg"           1.2 -9 -4 -2 -7 -9 -4 -2 -7 -9 -4 -5 -7
track "$music/menu/menu_2.ogg"    1.0 -5 -2 0 -7 -5 -2 0 -3 -5 -2 0 -7
track "$music/level/level_1.ogg"  0.6 0 -3 -7 -5 0 -3 -7 -5 0 -3 -7 -5 0 -3 -7 -5 0 -3 -7 -5 0 -3 -7 -5
track "$music/level/level_2.ogg"  0.5 -2 -5 -9 -7 -2 -5 -9 -7 -2 -5 -9 -7 -2 -5 -9 -7 -2 -5 -9 -7 -2 -5 -9 -7
track "$music/level/level_3.mp3"  0.55 2 -1 -3 -5 2 -1 -3 -5 2 -1 -3 -5 2 -1 -3 -5 2 -1 -3 -5 2 -1 -3 -5
cp "$music/menu.ogg" "$music/menu/menu.ogg"  # the menu group holds the menu theme too
echo "make_sounds: $(ls "$sounds" | wc -l) sounds, $(find "$music" -type f | wc -l) music files"
