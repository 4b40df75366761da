#!/usr/bin/env bash
# Builds the two small pages the browser tests drive without the game: the audio backend
# and the host, each compiled alone with Emscripten, into OUT (default build-web/probes).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="${1:-$root/build-web/probes}"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
flags=(-std=c++17 -O2 -Wall -Wextra -Werror -I"$root" -sALLOW_MEMORY_GROWTH=1)

mkdir -p "$out/audio/sound" "$out/host"
# Two sounds of known length: a short one-shot and a longer one for loops and music.
[[ -s "$out/audio/sound/short.mp3" ]] || sox -q -n -r 44100 -c 1 "$out/audio/sound/short.mp3" synth 0.2 sine 660 vol 0.3
[[ -s "$out/audio/sound/long.mp3" ]] || sox -q -n -r 44100 -c 1 "$out/audio/sound/long.mp3" synth 1.5 sine 440 vol 0.3
printf 'not an mp3\n' > "$out/audio/sound/broken.mp3"

cp "$here/fixtures/audio/index.html" "$out/audio/index.html"
em++ "${flags[@]}" -o "$out/audio/probe.js" \
  "$here/fixtures/audio/probe.cpp" "$root/engine/platform/web/WebAudioEngine.cpp" \
  "$root/engine/io/FileUtils.cpp" "$root/engine/base/Log.cpp" \
  --js-library "$root/engine/platform/web/WebAudio.js" \
  -sEXPORTED_RUNTIME_METHODS=ccall --preload-file "$out/audio/sound@/assets/sound"

cp "$here/fixtures/host/index.html" "$out/host/index.html"
em++ "${flags[@]}" -o "$out/host/probe.js" \
  "$here/fixtures/host/probe.cpp" "$root"/host/web/*.cpp "$root/host/HostBridge.cpp" "$root/host/HostMethods.cpp" "$root/host/Links.cpp" "$root/host/WrittenPicture.cpp" \
  "$root/engine/io/Image.cpp" "$root/engine/io/FileUtils.cpp" "$root/engine/base/Log.cpp" \
  -sEXPORTED_RUNTIME_METHODS=ccall,FS -sFORCE_FILESYSTEM=1
