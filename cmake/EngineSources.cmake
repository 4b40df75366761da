# The engine's sources that every platform builds: all but the platform backends and the
# HTTP transports, which each platform's list file adds (curl on the desktop, Fetch in the
# browser).
cone_glob(ENGINE_SOURCES
  engine/base/*.cpp engine/scene/*.cpp engine/actions/*.cpp engine/events/*.cpp
  engine/core/*.cpp engine/io/*.cpp engine/layout/*.cpp engine/render/*.cpp engine/audio/*.cpp engine/net/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX ".*/engine/net/Http[A-Za-z]*Transport\\.cpp$")
